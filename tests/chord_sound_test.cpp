// What a click sounds: the strum rule against chords spelled by hand, and
// the rendered strum analysed as a listener would hear it, each played
// string's fundamental found in the samples.
#include "chords/chord_catalogue.h"
#include "chords/root_presets.h"
#include "sound/chord_sound.h"
#include "sound/plucked_string.h"
#include "sound/strum.h"
#include "sound_analysis.h"

#include <QTest>

#include <cmath>

using namespace griffkompass;
using griffkompass::testing::centsBetween;
using griffkompass::testing::hertz;
using griffkompass::testing::noteName;
using griffkompass::testing::onsetOf;
using griffkompass::testing::Spectrum;

namespace {

QString stringName(GuitarString s) { return QString::fromUtf8(lookOf(s).name); }

// For diagrams written out in a test. A cell that does not parse is a mistake in the test itself,
// so qFatal ends the whole program instead of failing one row.
ChordDiagram fromCells(const DiagramCells &cells)
{
    const DiagramBuild build = buildDiagram(cells);
    if (build.error)
        qFatal("%s", describe(*build.error).c_str());
    return build.diagram;
}

// A chord of the tables, or the empty board for an empty caption.
ChordDiagram chord(int row, const QString &caption)
{
    // The result of lookup is dereferenced unchecked, so a caption that is not empty must exist in
    // the given row. With an empty caption the row plays no part.
    return caption.isEmpty() ? BlankDiagram : lookup(row, caption.toStdString())->diagram;
}

// Keeps the strum's own order, so comparing the text checks the order of the strings as well as
// their pitches. An empty strum gives an empty text.
QString notesOf(const Strum &strum)
{
    QStringList notes;
    for (const StruckString &s : strum)
        notes << QString::fromStdString(noteName(s.frequency));
    return notes.join(' ');
}

// The rendering tests run at both rates, so a pitch or a delay that depends on the sample rate
// shows up.
constexpr int kSampleRates[] = {44100, 48000};

// Carried from one data row to the next by everyChordSoundsItsStrings and printed once by
// cleanupTestCase, which QTest calls after the last test. When only some rows are run, it covers
// just those.
double largestError = 0; // cents, over every chord, for the summary line

} // namespace

Q_DECLARE_METATYPE(griffkompass::Pluck)

class ChordSoundTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        qInfo("largest pitch error of a played string: %.3f cents", largestError);
    }

    // A dot sounds its fret, a string under a barre (e' and h in fret 1; g,
    // d and A in fret 2) the barre's unless a dot lies above it, "o" the open
    // string; "X", "(X)" and an unmarked string sound nothing.
    void aClickSoundsTheChordAsDrawn_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption"); // empty: the empty board
        QTest::addColumn<int>("string");      // 0: the whole chord
        QTest::addColumn<QString>("notes");   // in strum order, lowest first
        // C is drawn as o 1/1 o 2/2 3/3 (X). From the bottom, A in fret 3 gives C3, d in fret 2
        // E3, g open G3, h in fret 1 C4 and e' open E4; the (X) on E adds nothing. Sounding notes
        // carry English names, so the open h string is B3.
        QTest::newRow("C") << 0 << "C" << 0 << "C3 E3 G3 C4 E4";
        QTest::newRow("D") << 0 << "D" << 0 << "D3 A3 D4 F#4";
        QTest::newRow("F: barre 1 on e' and h") << 0 << "F" << 0 << "F3 A3 C4 F4";
        QTest::newRow("G") << 0 << "G" << 0 << "G2 B2 D3 G3 B3 G4";
        // The barre gives A its B2 and g its A3. On d the dot in fret 4 wins over the barre in
        // fret 2: D3 plus four semitones is F#3, where the barre alone would give E3.
        QTest::newRow("H7 in row 1: barre 2 on g and A, beside a dot on d")
            << 1 << "H7" << 0 << "B2 F#3 A3 D#4";
        QTest::newRow("H7 in row 6: open") << 6 << "H7" << 0 << "B2 D#3 A3 B3 F#4";
        QTest::newRow("Fm: barre 1 beside dots on g and d") << 2 << "Fm" << 0 << "F3 G#3 C4 F4";
        QTest::newRow("empty board") << 0 << "" << 0 << "";
        QTest::newRow("C, A string") << 0 << "C" << 5 << "C3";
        QTest::newRow("G, e' string") << 0 << "G" << 1 << "G4";
        QTest::newRow("H, h string in fret 4") << 0 << "H" << 2 << "D#4";
        QTest::newRow("F, h string under barre 1") << 0 << "F" << 2 << "C4";
        QTest::newRow("H7 barre, g string under barre 2") << 1 << "H7" << 3 << "A3";
        QTest::newRow("E, E string open") << 0 << "E" << 6 << "E2";
        QTest::newRow("C, E string (X)") << 0 << "C" << 6 << "";
        QTest::newRow("D, E string X") << 0 << "D" << 6 << "";
        // An unmarked string is silent in a full strum, yet sounds open when it is struck alone.
        // everyChordSoundsItsStrings relies on this to learn the open pitch of a muted string.
        for (int k = 1; k <= kStringCount; ++k) {
            static const char *const open[] = {"E4", "B3", "G3", "D3", "A2", "E2"};
            QTest::addRow("empty board, string %d open", k) << 0 << "" << k << open[k - 1];
        }
    }
    void aClickSoundsTheChordAsDrawn()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(int, string);
        QFETCH(QString, notes);
        const ChordDiagram d = chord(row, caption);
        // String numbers run from 1 for e' to 6 for E, which leaves 0 free to mean the whole
        // chord.
        const Strum strum = string ? strumOf(d, stringWithNumber(string)) : strumOf(d);
        QCOMPARE(notesOf(strum), notes);
        // Each note is its string's: a chord from E up, a string itself.
        for (std::size_t i = 1; i < strum.size(); ++i)
            QVERIFY(number(strum[i].string) < number(strum[i - 1].string));
        // A muted string struck alone gives an empty strum, so front() may only be read after the
        // empty() test.
        if (string && !strum.empty())
            QCOMPARE(number(strum.front().string), string);
    }

    // Every chord of the tables: the strings the rule strikes sound their
    // pitch in the samples, within 5 cents; "X" and "(X)" strings are not
    // struck and cannot be heard.
    void everyChordSoundsItsStrings_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("sampleRate");
        for (int row = 0; row < kClickableRowCount; ++row) {
            for (const CatalogueEntry &entry : catalogueRow(row)) {
                // An entry without a caption is the empty board, which would strike nothing and
                // fail the check for a strum that is not empty.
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
        const ChordDiagram d = chord(row, caption);
        const Strum strum = strumOf(d);
        // The loops below need at least one string: without it weakest would stay infinite, and
        // the test of the muted strings would pass at any level.
        QVERIFY(!strum.empty());
        const std::vector<float> samples = renderStrum(strum, sampleRate);

        // The length is bounded at both ends. At 44100 Hz, 2.0 to 2.6 seconds means 88200 to
        // 114660 samples.
        const double seconds = double(samples.size()) / sampleRate;
        QVERIFY2(seconds >= 2.0 && seconds <= 2.6, qPrintable(QString::number(seconds)));
        float loudest = 0;
        for (float s : samples) {
            // This has to come before the maximum: std::max(loudest, NaN) returns loudest, so a
            // NaN would otherwise slip through unseen.
            QVERIFY(std::isfinite(s));
            loudest = std::max(loudest, std::abs(s));
        }
        // The upper bound keeps headroom below full scale, and the lower one catches a chord that
        // is rendered too quietly. The last sample must be close to zero, or the end would be a
        // jump.
        QVERIFY2(loudest <= 0.9f && loudest >= 0.5f, qPrintable(QString::number(loudest)));
        QVERIFY2(std::abs(samples.back()) < 1e-3f, "the sound stops with a click");

        const Spectrum spectrum(samples, sampleRate);
        double weakest = HUGE_VAL;
        for (const StruckString &s : strum) {
            const double f = s.frequency;
            const auto peak = spectrum.peakNear(f, 50.0);
            QVERIFY2(peak, qPrintable(QString("no peak near %1 Hz of string %2")
                                          .arg(f, 0, 'f', 2)
                                          .arg(stringName(s.string))));
            // Five cents are a twentieth of a semitone, about 0.32 Hz at 110 Hz. The error enters
            // largestError before it is judged, so a failing string counts in the summary too.
            const double error = centsBetween(peak->frequency, f);
            largestError = std::max(largestError, std::abs(error));
            QVERIFY2(std::abs(error) < 5.0,
                     qPrintable(QString("string %1 sounds %2 Hz for %3 Hz: %4 cents")
                                    .arg(stringName(s.string))
                                    .arg(peak->frequency, 0, 'f', 2)
                                    .arg(f, 0, 'f', 2)
                                    .arg(error, 0, 'f', 2)));
            weakest = std::min(weakest, peak->magnitude);
        }

        // Only strings marked X or (X) are examined here. One without a mute mark may be sounding,
        // by a dot, a barre or "o".
        for (GuitarString s : kAllStrings) {
            if (d.at(s).mute == MuteMark::None)
                continue;
            QVERIFY2(std::ranges::none_of(strum, [&](const auto &x) { return x.string == s; }),
                     qPrintable(QString("muted string %1 is struck").arg(stringName(s))));
            const double open = strumOf(BlankDiagram, s).front().frequency;
            // A muted string's open pitch can coincide with an overtone of a played one. For open
            // e' at 329.63 Hz and a string at 110 Hz, the ratio 2.997 rounds to k = 3, and 330 Hz
            // is only 2 cents away. Where the ratio is below one half, k is 0 and the test for k
            // >= 1 stops before a logarithm of zero is taken.
            const auto harmonic = std::ranges::find_if(strum, [&](const StruckString &x) {
                const double k = std::round(open / x.frequency);
                return k >= 1 && std::abs(centsBetween(open, k * x.frequency)) < 25.0;
            });
            if (harmonic != strum.end()) {
                qInfo("%s: the open %s lies on a harmonic of %.2f Hz, so its absence cannot be "
                      "heard",
                      qPrintable(caption), qPrintable(stringName(s)), harmonic->frequency);
                // Energy at that pitch would prove nothing, so for this string the check that the
                // strum does not contain it has to suffice.
                continue;
            }
            // The limit is relative to the weakest played string of the same rendering, so it does
            // not depend on how loud the whole chord came out.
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
        const Strum strum = strumOf(d);
        // The reasoning about separate bands holds for these notes only, so they are confirmed
        // before any onset is measured.
        QCOMPARE(notesOf(strum), "G2 C#3 D#3 A3 B3 F4");
        for (int rate : kSampleRates) {
            const std::vector<float> samples = renderStrum(strum, rate);
            // A negative value means that no string has been measured yet, so the first string has
            // no gap to check. Six strings leave five gaps, which together spread the strum over
            // 100 to 250 ms.
            double previous = -1;
            for (const StruckString &s : strum) {
                const double onset = onsetOf(samples, rate, s.frequency);
                if (previous >= 0) {
                    const double gap = onset - previous;
                    QVERIFY2(gap >= 0.02 && gap <= 0.05,
                             qPrintable(QString("%1 Hz: string %2 starts %3 ms after the one "
                                                "below it")
                                            .arg(rate)
                                            .arg(stringName(s.string))
                                            .arg(gap * 1000.0, 0, 'f', 1)));
                }
                previous = onset;
            }
        }
    }

    // One string alone: its fundamental is the strongest peak of the whole
    // spectrum, at its pitch.
    void singleStringSoundsItsPitch_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("string");
        QTest::addColumn<double>("note"); // MIDI
        QTest::newRow("C, A string: C3") << 0 << "C" << 5 << 48.0;
        // The open h string is MIDI note 59, and four frets up make 63.
        QTest::newRow("H, h string in fret 4: D#4") << 0 << "H" << 2 << 63.0;
        QTest::newRow("E, E string open: E2") << 0 << "E" << 6 << 40.0;
        QTest::newRow("empty board, e' string: E4") << 0 << "" << 1 << 64.0;
    }
    void singleStringSoundsItsPitch()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(int, string);
        QFETCH(double, note);
        const Strum strum = strumOf(chord(row, caption), stringWithNumber(string));
        for (int rate : kSampleRates) {
            const std::vector<float> samples = renderStrum(strum, rate);
            QVERIFY(!samples.empty());
            // Compares by absolute value, so a negative peak counts as well. The iterator may be
            // dereferenced because the samples were found not to be empty.
            const float loudest =
                std::abs(*std::max_element(samples.begin(), samples.end(), [](float a, float b) {
                    return std::abs(a) < std::abs(b);
                }));
            QVERIFY(loudest <= 0.9f);
            // The search is not centred on the expected pitch but covers the range from below half
            // of E2's 82.41 Hz up to 1990 Hz. A string sounding an octave off, or with an overtone
            // louder than its fundamental, therefore fails.
            const auto peak = Spectrum(samples, rate).peakBetween(40.0, 1990.0);
            QVERIFY(peak);
            const double error = centsBetween(peak->frequency, hertz(note));
            QVERIFY2(std::abs(error) < 5.0,
                     qPrintable(QString("%1 Hz: strongest peak %2 Hz, %3 cents off")
                                    .arg(rate)
                                    .arg(peak->frequency, 0, 'f', 2)
                                    .arg(error, 0, 'f', 1)));
        }
    }

    // However it is plucked, a string sounds its pitch; a stiff one stretches
    // its upper partials sharp as a real string of that inharmonicity does,
    // and only then.
    void everyPluckKeepsTheStringInTune_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<Pluck>("pluck");
        // Fields that are not named keep the defaults of Pluck, so each variant departs from the
        // program's own pluck only in what is written here.
        const Pluck nearTheBridge{.brightness = 0.6, .point = 0.08, .noise = 0.1};
        const Pluck damped{.ringTime = 0.8, .brightness = 0.0, .point = 0.35};
        const Pluck stiff{.inharmonicity = 1e-4};
        for (const double f : {82.41, 110.0, 329.63}) {
            const QByteArray at = QByteArray::number(f) + " Hz, ";
            QTest::newRow(at + "as the program plucks") << f << Pluck{};
            QTest::newRow(at + "near the bridge") << f << nearTheBridge;
            QTest::newRow(at + "damped") << f << damped;
            QTest::newRow(at + "stiff") << f << stiff;
        }
    }
    void everyPluckKeepsTheStringInTune()
    {
        QFETCH(double, frequency);
        QFETCH(Pluck, pluck);
        constexpr int rate = 48000;
        // One second of silence at this rate, for the string to be added to.
        std::vector<float> samples(rate);
        PluckedString(frequency, rate, 7, pluck).addTo(samples);
        const Spectrum spectrum(samples, rate);
        const auto fundamental = spectrum.peakNear(frequency, 50);
        QVERIFY(fundamental);
        QVERIFY2(std::abs(centsBetween(fundamental->frequency, frequency)) < 1.0,
                 qPrintable(QString::number(fundamental->frequency)));
        // Picks the highest partial at or below 1700 Hz, since stretch grows with the partial's
        // number: 20 for 82.41 Hz, 15 for 110 Hz and 5 for 329.63 Hz.
        const int n = int(1700.0 / frequency);
        const double b = pluck.inharmonicity;
        // Partial n of a stiff string lies at n * f * sqrt(1 + b * n * n), and the fundamental is
        // itself raised by sqrt(1 + b), hence the quotient. With b = 1e-4, partial 20 comes out
        // about 33.9 cents sharp and partial 5 about 2.1; with b = 0 the result is 0.
        const double expected = 1200.0 * std::log2(std::sqrt((1.0 + b * n * n) / (1.0 + b)));
        // The window reaches 6 percent up but only 1 percent down, because stiffness moves a
        // partial upwards.
        const auto partial = spectrum.peakBetween(n * frequency * 0.99, n * frequency * 1.06);
        QVERIFY(partial);
        const double stretch = centsBetween(partial->frequency, n * fundamental->frequency);
        // The allowance is 30 percent of the expected stretch plus one cent: about 11 cents for
        // partial 20 of the stiff 82.41 Hz string, but just one cent for a string without
        // stiffness.
        QVERIFY2(std::abs(stretch - expected) < 0.3 * expected + 1.0,
                 qPrintable(QString("partial %1: %2 cents sharp, a string of B = %3 %4")
                                .arg(n)
                                .arg(stretch, 0, 'f', 1)
                                .arg(b)
                                .arg(expected, 0, 'f', 1)));
    }

    void nothingStruckRendersNothing()
    {
        // X, (X) and a missing mark come together here, so none of the three may put a string into
        // a full strum.
        QVERIFY(strumOf(fromCells({"X", "-", "-", "-", "(X)", "X", ""})).empty());
        QVERIFY(renderStrum({}, 48000).empty());
    }

    void renderingIsRepeatable()
    {
        const Strum c = strumOf(chord(0, "C"));
        // The comparison is exact, sample for sample, so whatever noise goes into a pluck must
        // come out the same on each rendering.
        QVERIFY(renderStrum(c, 44100) == renderStrum(c, 44100));
    }
};

QTEST_GUILESS_MAIN(ChordSoundTest)
#include "chord_sound_test.moc"
