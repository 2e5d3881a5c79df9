// The rendered sound analysed as a listener would hear it: each played
// string's fundamental found in the samples, against pitches worked out here
// from the diagram as drawn, not by the code under test.
#include "chords/chord_catalogue.h"
#include "chords/root_presets.h"
#include "sound/chord_sound.h"
#include "sound/string_pitch.h"
#include "sound_analysis.h"

#include <QTest>

#include <cmath>
#include <optional>

using namespace griffkompass;
using griffkompass::testing::centsBetween;
using griffkompass::testing::hertz;
using griffkompass::testing::onsetOf;
using griffkompass::testing::Spectrum;

namespace {

// Standard tuning, strings e' to E, as MIDI note numbers.
constexpr int kOpenNote[kStringCount] = {64, 59, 55, 50, 45, 40};

// The note a string sounds as the board draws it, or nothing: a dot sounds
// its fret, a string under a barre (e' and h in fret 1, g, d and A in fret 2)
// the barre's, "o" the open string; "X", "(X)" and an unmarked string nothing.
std::optional<int> expectedNote(const ChordDiagram &d, GuitarString s)
{
    const StringEntry &e = d.at(s);
    const int k = number(s);
    const int open = kOpenNote[k - 1];
    if (e.fret != 0)
        return open + e.fret;
    if (d.barre1 && k <= 2)
        return open + 1;
    if (d.barre2 && k >= 3 && k <= 5)
        return open + 2;
    if (e.open)
        return open;
    return std::nullopt;
}

// "C3", "F#4": English letters, sharps only.
int noteNumber(const QString &name)
{
    static const QString letters = "C D EF G A B";
    const int pitchClass = int(letters.indexOf(name[0])) + (name[1] == '#' ? 1 : 0);
    return 12 * (name.back().digitValue() + 1) + pitchClass;
}

QString noteName(int note)
{
    static const char *names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return QString("%1%2").arg(names[note % 12]).arg(note / 12 - 1);
}

QString stringName(GuitarString s) { return QString::fromUtf8(lookOf(s).name); }

ChordDiagram fromCells(const DiagramCells &cells)
{
    const DiagramBuild build = buildDiagram(cells);
    if (build.error)
        qFatal("%s", describe(*build.error).c_str());
    return build.diagram;
}

constexpr int kSampleRates[] = {44100, 48000};

double largestError = 0; // cents, over every chord, for the summary line

} // namespace

class ChordSoundTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        qInfo("largest pitch error of a played string: %.3f cents", largestError);
    }

    // The rule above, and the pitch functions, against chords spelled by hand.
    void handSpelledChordsFollowTheRule_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("notes"); // in strum order, lowest first
        QTest::newRow("C") << 0 << "C"
                           << "C3 E3 G3 C4 E4";
        QTest::newRow("D") << 0 << "D"
                           << "D3 A3 D4 F#4";
        QTest::newRow("F: barre 1 on e' and h") << 0 << "F"
                                                << "F3 A3 C4 F4";
        QTest::newRow("G") << 0 << "G"
                           << "G2 B2 D3 G3 B3 G4";
        QTest::newRow("H7 in row 1: barre 2 on g and A, beside a dot on d") << 1 << "H7"
                                                                            << "B2 F#3 A3 D#4";
        QTest::newRow("H7 in row 6: open") << 6 << "H7"
                                           << "B2 D#3 A3 B3 F#4";
        QTest::newRow("Fm: barre 1 beside dots on g and d") << 2 << "Fm"
                                                            << "F3 G#3 C4 F4";
    }
    void handSpelledChordsFollowTheRule()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, notes);
        const ChordDiagram d = lookup(row, caption.toStdString())->diagram;
        QStringList byRule;
        for (int k = kStringCount; k >= 1; --k) {
            if (const auto note = expectedNote(d, stringWithNumber(k)))
                byRule << noteName(*note);
        }
        QCOMPARE(byRule.join(' '), notes);

        QStringList fromLibrary;
        for (const StrummedString &s : strum(d)) {
            const int note = int(std::lround(69.0 + 12.0 * std::log2(s.frequency / 440.0)));
            QVERIFY2(std::abs(centsBetween(s.frequency, hertz(note))) < 0.01,
                     qPrintable(stringName(s.string)));
            fromLibrary << noteName(note);
        }
        QCOMPARE(fromLibrary.join(' '), notes);
    }

    void everyChordSoundsItsStrings_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("sampleRate");
        for (int row = 0; row < kClickableRowCount; ++row) {
            for (const CatalogueEntry &entry : catalogueRow(row)) {
                if (entry.caption.empty())
                    continue;
                for (int rate : kSampleRates)
                    QTest::addRow("row %d: %s at %d Hz", row, entry.caption.data(), rate)
                        << row << QString::fromUtf8(entry.caption) << rate;
            }
        }
    }
    void everyChordSoundsItsStrings()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(int, sampleRate);
        const ChordDiagram d = lookup(row, caption.toStdString())->diagram;
        const std::vector<float> samples = renderChord(d, sampleRate);

        const double seconds = double(samples.size()) / sampleRate;
        QVERIFY2(seconds >= 2.0 && seconds <= 2.6, qPrintable(QString::number(seconds)));
        float loudest = 0;
        for (float s : samples) {
            QVERIFY(std::isfinite(s));
            loudest = std::max(loudest, std::abs(s));
        }
        QVERIFY2(loudest <= 0.9f && loudest >= 0.5f, qPrintable(QString::number(loudest)));
        QVERIFY2(std::abs(samples.back()) < 1e-3f, "the sound stops with a click");

        const Spectrum spectrum(samples, sampleRate);
        std::vector<double> played;
        double weakest = HUGE_VAL;
        for (GuitarString s : kAllStrings) {
            const auto note = expectedNote(d, s);
            if (!note)
                continue;
            const double f = hertz(*note);
            const auto peak = spectrum.peakNear(f, 50.0);
            QVERIFY2(peak, qPrintable(QString("no peak near %1 (%2 Hz) of string %3")
                                          .arg(noteName(*note))
                                          .arg(f, 0, 'f', 2)
                                          .arg(stringName(s))));
            const double error = centsBetween(peak->frequency, f);
            largestError = std::max(largestError, std::abs(error));
            QVERIFY2(std::abs(error) < 5.0,
                     qPrintable(QString("string %1 sounds %2 Hz for %3 (%4 Hz): %5 cents")
                                    .arg(stringName(s))
                                    .arg(peak->frequency, 0, 'f', 2)
                                    .arg(noteName(*note))
                                    .arg(f, 0, 'f', 2)
                                    .arg(error, 0, 'f', 2)));
            played.push_back(f);
            weakest = std::min(weakest, peak->magnitude);
        }

        for (GuitarString s : kAllStrings) {
            if (d.at(s).mute == MuteMark::None)
                continue;
            const double open = hertz(kOpenNote[indexOf(s)]);
            const auto harmonic = std::find_if(played.begin(), played.end(), [&](double f) {
                const double k = std::round(open / f);
                return k >= 1 && std::abs(centsBetween(open, k * f)) < 25.0;
            });
            if (harmonic != played.end()) {
                qInfo("%s: the open %s lies on a harmonic of %.2f Hz, so its absence cannot be "
                      "heard",
                      qPrintable(caption), qPrintable(stringName(s)), *harmonic);
                continue;
            }
            const double level = spectrum.levelNear(open, 15.0);
            QVERIFY2(level < 0.1 * weakest,
                     qPrintable(QString("muted string %1 sounds at %2 Hz: %3 of the weakest "
                                        "played string")
                                    .arg(stringName(s))
                                    .arg(open, 0, 'f', 2)
                                    .arg(level / weakest, 0, 'f', 3)));
        }
    }

    void strumRunsFromTheLowestStringUp()
    {
        // A chord whose notes lie on no harmonic of one another, so each
        // string's band holds that string alone: G2 C#3 D#3 A3 B3 F4.
        const ChordDiagram d = fromCells({"1/1", "o", "2/2", "1/1", "4/4", "3/3", ""});
        for (int rate : kSampleRates) {
            const std::vector<float> samples = renderChord(d, rate);
            double previous = -1;
            for (int k = kStringCount; k >= 1; --k) {
                const GuitarString s = stringWithNumber(k);
                const double onset = onsetOf(samples, rate, hertz(*expectedNote(d, s)));
                if (previous >= 0) {
                    const double gap = onset - previous;
                    QVERIFY2(gap >= 0.02 && gap <= 0.05,
                             qPrintable(QString("%1 Hz: string %2 starts %3 ms after the one "
                                                "below it")
                                            .arg(rate)
                                            .arg(stringName(s))
                                            .arg(gap * 1000.0, 0, 'f', 1)));
                }
                previous = onset;
            }
        }
    }

    void singleStringSoundsItsPitch_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("string");
        QTest::addColumn<QString>("note"); // empty: silence
        QTest::newRow("C, A string") << 0 << "C" << 5 << "C3";
        QTest::newRow("G, e' string") << 0 << "G" << 1 << "G4";
        QTest::newRow("H, h string in fret 4") << 0 << "H" << 2 << "D#4";
        QTest::newRow("F, h string under barre 1") << 0 << "F" << 2 << "C4";
        QTest::newRow("H7 barre, g string under barre 2") << 1 << "H7" << 3 << "A3";
        QTest::newRow("E, E string open") << 0 << "E" << 6 << "E2";
        QTest::newRow("C, E string (X)") << 0 << "C" << 6 << "";
        QTest::newRow("D, E string X") << 0 << "D" << 6 << "";
        QTest::newRow("empty board, g string") << 0 << "" << 3 << "";
    }
    void singleStringSoundsItsPitch()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(int, string);
        QFETCH(QString, note);
        const ChordDiagram d = lookup(row, caption.toStdString())->diagram;
        for (int rate : kSampleRates) {
            const std::vector<float> samples = renderString(d, stringWithNumber(string), rate);
            if (note.isEmpty()) {
                QVERIFY(samples.empty());
                continue;
            }
            const float loudest =
                std::abs(*std::max_element(samples.begin(), samples.end(), [](float a, float b) {
                    return std::abs(a) < std::abs(b);
                }));
            QVERIFY(loudest <= 0.9f);
            // The fundamental is the strongest peak of the whole spectrum.
            const auto peak = Spectrum(samples, rate).peakBetween(40.0, 1990.0);
            QVERIFY(peak);
            const double error = centsBetween(peak->frequency, hertz(noteNumber(note)));
            QVERIFY2(std::abs(error) < 5.0,
                     qPrintable(QString("%1 Hz: strongest peak %2 Hz, %3 cents from %4")
                                    .arg(rate)
                                    .arg(peak->frequency, 0, 'f', 2)
                                    .arg(error, 0, 'f', 1)
                                    .arg(note)));
        }
    }

    void nothingPlayedRendersNothing()
    {
        QVERIFY(renderChord(BlankDiagram, 44100).empty());
        QVERIFY(renderChord(fromCells({"X", "-", "-", "-", "(X)", "X", ""}), 44100).empty());
        QVERIFY(renderStrum({}, 48000).empty());
    }

    void renderingIsRepeatable()
    {
        const ChordDiagram c = lookup(0, "C")->diagram;
        QVERIFY(renderChord(c, 44100) == renderChord(c, 44100));
    }
};

QTEST_GUILESS_MAIN(ChordSoundTest)
#include "chord_sound_test.moc"
