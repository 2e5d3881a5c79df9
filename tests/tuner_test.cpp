// The tuner's pitch against the truth, over a corpus made here: every open
// string from -50 to +50 cents in steps of 10, plucked softly and hard by the
// program's own synthesis, with and without noise at -20 dB, harmonic and a
// little stiff; and plain tones. The recordings are fed as the sound engine
// hands them over, 10 ms at a time. Where Debian's aubio is there, its YIN
// and YIN-FFT read the same recordings, raw, for comparison.
#include "sound/plucked_string.h"
#include "sound/tuner.h"
#include "sound_analysis.h"

#include <QTest>

#include <cmath>
#include <numbers>
#include <random>

#ifdef GRIFFKOMPASS_WITH_AUBIO
#include <aubio/aubio.h>
#endif

using namespace griffkompass;
using griffkompass::testing::centsBetween;
using griffkompass::testing::hertz;

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = kRate / 100;
constexpr std::size_t kOnset = kRate / 10; // silence before each note
// A pluck's attack is over by then; its readings from here on must hold.
constexpr double kAttackSeconds = 0.15;

// The open strings' MIDI notes, from the test's own equal temperament.
double midiOf(GuitarString s)
{
    switch (s) {
    case GuitarString::HighE: return 64;
    case GuitarString::B: return 59;
    case GuitarString::G: return 55;
    case GuitarString::D: return 50;
    case GuitarString::A: return 45;
    case GuitarString::LowE: return 40;
    }
    return 0;
}

enum class Kind { Soft, Hard, Tone };
const char *nameOf(Kind k) { return k == Kind::Soft ? "soft" : k == Kind::Hard ? "hard" : "tone"; }

struct Recording
{
    GuitarString string;
    double cents;
    Kind kind;
    bool noisy;
    bool stiff;
    double frequency;
    std::vector<float> samples;
};

// Soft: quieter, darker, smoother; hard: loud, bright, rough. A plain tone:
// a steady sawtooth-like sum of eight partials.
Recording record(GuitarString string, double cents, Kind kind, bool noisy, bool stiff,
                 double seconds = 1.2)
{
    Recording r{string, cents, kind, noisy, stiff, hertz(midiOf(string) + cents / 100.0), {}};
    r.samples.assign(kOnset + std::size_t(seconds * kRate), 0.0f);
    std::span<float> note = std::span(r.samples).subspan(kOnset);
    const auto seed = std::uint32_t(number(string) * 1000 + int(cents) + 500);
    if (kind == Kind::Tone) {
        for (std::size_t i = 0; i < note.size(); ++i) {
            double s = 0;
            for (int k = 1; k <= 8; ++k)
                s += std::sin(2 * std::numbers::pi * k * r.frequency * double(i) / kRate) / k;
            note[i] = float(0.2 * s);
        }
    } else {
        Pluck pluck;
        pluck.inharmonicity = stiff ? 1e-4 : 0;
        pluck.brightness = kind == Kind::Hard ? 0.5 : 0.1;
        pluck.noise = kind == Kind::Hard ? 0.6 : 0.1;
        PluckedString(r.frequency, kRate, seed, pluck).addTo(note);
        const float level = kind == Kind::Hard ? 0.8f : 0.15f;
        for (float &s : note)
            s *= level;
    }
    if (noisy) {
        // White noise 20 dB below the note's level over its first second.
        double energy = 0;
        const std::size_t span = std::min<std::size_t>(note.size(), kRate);
        for (std::size_t i = 0; i < span; ++i)
            energy += double(note[i]) * note[i];
        const double level = std::sqrt(energy / double(span)) * 0.1;
        std::mt19937 random(seed);
        std::normal_distribution<double> gauss(0.0, level);
        for (float &s : r.samples)
            s += float(gauss(random));
    }
    return r;
}

// What a detector made of one recording.
struct Outcome
{
    double worstAfterAttack = 0; // largest |error| in cents once the attack is over
    int octaveErrors = 0;        // readings off by more than half an octave, or on another string
    int readings = 0;
    double firstDelayMs = -1; // from the onset; -1: never read
};

Outcome judge(const Recording &r, const std::vector<std::pair<double, double>> &timedReadings)
{
    Outcome o;
    for (const auto &[seconds, frequency] : timedReadings) {
        const double sinceOnset = seconds - double(kOnset) / kRate;
        // Before the onset lies silence, or noise alone, which the readings
        // from the onset on are judged without.
        if (frequency <= 0 || sinceOnset < 0)
            continue;
        const double error = centsBetween(frequency, r.frequency);
        ++o.readings;
        if (o.firstDelayMs < 0)
            o.firstDelayMs = sinceOnset * 1000.0;
        if (std::abs(error) > 600)
            ++o.octaveErrors;
        else if (sinceOnset >= kAttackSeconds)
            o.worstAfterAttack = std::max(o.worstAfterAttack, std::abs(error));
    }
    return o;
}

// The program's tuner, fed in the engine's blocks; its reading after each.
Outcome ours(const Recording &r, int *wrongStrings = nullptr)
{
    Tuner tuner(kRate);
    std::vector<std::pair<double, double>> timed;
    for (std::size_t at = 0; at < r.samples.size(); at += kBlock) {
        tuner.feed(
            std::span(r.samples).subspan(at, std::min<std::size_t>(kBlock, r.samples.size() - at)));
        const auto &reading = tuner.reading();
        timed.emplace_back(double(at + kBlock) / kRate, reading ? reading->frequency : 0.0);
        if (reading && wrongStrings && reading->string != r.string)
            ++*wrongStrings;
    }
    return judge(r, timed);
}

#ifdef GRIFFKOMPASS_WITH_AUBIO
// aubio's detector as it comes, window 2048 and hop 512 as its own tools
// default to, no smoothing of ours.
Outcome theirs(const Recording &r, const char *method)
{
    constexpr uint_t kWindow = 2048, kHop = 512;
    aubio_pitch_t *pitch = new_aubio_pitch(method, kWindow, kHop, kRate);
    aubio_pitch_set_unit(pitch, "Hz");
    fvec_t *in = new_fvec(kHop);
    fvec_t *out = new_fvec(1);
    std::vector<std::pair<double, double>> timed;
    for (std::size_t at = 0; at + kHop <= r.samples.size(); at += kHop) {
        for (uint_t i = 0; i < kHop; ++i)
            in->data[i] = r.samples[at + i];
        aubio_pitch_do(pitch, in, out);
        timed.emplace_back(double(at + kHop) / kRate, double(out->data[0]));
    }
    del_fvec(out);
    del_fvec(in);
    del_aubio_pitch(pitch);
    return judge(r, timed);
}
#endif

// One row of the table: a group of recordings, summed up.
struct Row
{
    QString name;
    double worst = 0;
    int octaveErrors = 0;
    double slowestFirst = 0;
    int unread = 0;

    void add(const Outcome &o)
    {
        worst = std::max(worst, o.worstAfterAttack);
        octaveErrors += o.octaveErrors;
        if (o.firstDelayMs < 0)
            ++unread;
        else
            slowestFirst = std::max(slowestFirst, o.firstDelayMs);
    }
    QString line() const
    {
        return QStringLiteral("%1 | %2 | %3 | %4 | %5")
            .arg(name, -28)
            .arg(worst, 6, 'f', 2)
            .arg(octaveErrors, 4)
            .arg(slowestFirst, 6, 'f', 0)
            .arg(unread, 3);
    }
};

const char kHeader[] = "string kind noise stiff        | worst ct | oct | first ms | unread";

QString groupName(GuitarString s, Kind kind, bool noisy, bool stiff)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromUtf8(lookOf(s).name), -2)
        .arg(QString::fromLatin1(nameOf(kind)))
        .arg(noisy ? QStringLiteral("-20dB") : QStringLiteral("none "))
        .arg(stiff ? QStringLiteral("B=1e-4") : QStringLiteral("B=0"));
}

} // namespace

class TunerTest : public QObject
{
    Q_OBJECT

private slots:
    // Strings and deviations from a frequency, against the test's own
    // equal temperament with A4 at 440 Hz.
    void readingFor_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<GuitarString>("string");
        QTest::addColumn<double>("cents");
        QTest::addColumn<int>("semitones");
        QTest::newRow("E exact") << hertz(40) << GuitarString::LowE << 0.0 << -29;
        QTest::newRow("A 12 flat") << hertz(45 - 0.12) << GuitarString::A << -12.0 << -24;
        QTest::newRow("e' 30 sharp") << hertz(64.3) << GuitarString::HighE << 30.0 << -5;
        // B-flat: between A and d, nearer A; shown as its own note.
        QTest::newRow("B-flat") << hertz(46) << GuitarString::A << 100.0 << -23;
        QTest::newRow("nearer d than A") << hertz(47.6) << GuitarString::D << -240.0 << -21;
    }
    void readingFor()
    {
        QFETCH(double, frequency);
        QFETCH(GuitarString, string);
        QFETCH(double, cents);
        QFETCH(int, semitones);
        const TunerReading r = Tuner::readingFor(frequency);
        QCOMPARE(r.string, string);
        QVERIFY2(std::abs(r.cents - cents) < 0.01, qPrintable(QString::number(r.cents)));
        QCOMPARE(r.semitonesFromA4, semitones);
    }

    // The whole corpus against the targets: after the attack, plucked notes
    // within 2 cents, plain tones within 1, with noise within 3; no octave
    // errors and no reading on the wrong string at all; the first reading
    // within 150 ms of the onset.
    void corpus()
    {
        QStringList table{QString::fromLatin1(kHeader)};
        Row plucked{QStringLiteral("all plucks, no noise")};
        Row pluckedNoisy{QStringLiteral("all plucks, -20 dB noise")};
        Row tones{QStringLiteral("all plain tones, no noise")};
        Row tonesNoisy{QStringLiteral("all plain tones, -20 dB noise")};
        int wrongStrings = 0;
#ifdef GRIFFKOMPASS_WITH_AUBIO
        QStringList theirTable{QString::fromLatin1(kHeader)};
        Row yin{QStringLiteral("aubio yin, all")}, yinfft{QStringLiteral("aubio yinfft, all")};
#endif
        for (GuitarString s : kAllStrings) {
            for (Kind kind : {Kind::Soft, Kind::Hard, Kind::Tone}) {
                for (bool noisy : {false, true}) {
                    for (bool stiff : {false, true}) {
                        if (kind == Kind::Tone && stiff)
                            continue;
                        Row row{groupName(s, kind, noisy, stiff)};
#ifdef GRIFFKOMPASS_WITH_AUBIO
                        Row y{row.name + " yin"}, yf{row.name + " yinfft"};
#endif
                        for (int cents = -50; cents <= 50; cents += 10) {
                            const Recording r = record(s, cents, kind, noisy, stiff);
                            const Outcome o = ours(r, &wrongStrings);
                            row.add(o);
                            Row &total = kind == Kind::Tone ? (noisy ? tonesNoisy : tones)
                                                            : (noisy ? pluckedNoisy : plucked);
                            total.add(o);
#ifdef GRIFFKOMPASS_WITH_AUBIO
                            const Outcome a = theirs(r, "yin"), b = theirs(r, "yinfft");
                            y.add(a);
                            yf.add(b);
                            yin.add(a);
                            yinfft.add(b);
#endif
                        }
                        table << row.line();
#ifdef GRIFFKOMPASS_WITH_AUBIO
                        theirTable << y.line() << yf.line();
#endif
                    }
                }
            }
        }
        table << plucked.line() << pluckedNoisy.line() << tones.line() << tonesNoisy.line();
        qInfo().noquote() << "\nThe tuner over the corpus (worst error after the attack, octave "
                             "errors, slowest first reading, recordings never read):\n"
                          << table.join('\n');
#ifdef GRIFFKOMPASS_WITH_AUBIO
        theirTable << yin.line() << yinfft.line();
        qInfo().noquote() << "\naubio 0.4.9 on the same recordings, raw (window 2048, hop 512):\n"
                          << theirTable.join('\n');
#endif
        QCOMPARE(plucked.octaveErrors + pluckedNoisy.octaveErrors + tones.octaveErrors +
                     tonesNoisy.octaveErrors,
                 0);
        QCOMPARE(wrongStrings, 0);
        QCOMPARE(plucked.unread + pluckedNoisy.unread + tones.unread + tonesNoisy.unread, 0);
        QVERIFY2(plucked.worst <= 2.0, qPrintable(plucked.line()));
        QVERIFY2(tones.worst <= 1.0, qPrintable(tones.line()));
        QVERIFY2(pluckedNoisy.worst <= 3.0, qPrintable(pluckedNoisy.line()));
        QVERIFY2(tonesNoisy.worst <= 3.0, qPrintable(tonesNoisy.line()));
        for (const Row *row : {&plucked, &pluckedNoisy, &tones, &tonesNoisy})
            QVERIFY2(row->slowestFirst <= 150.0, qPrintable(row->line()));
    }

    // Silence and noise alone show nothing, not a wandering number; a note
    // that ends leaves no reading behind.
    void nothingHeardShowsNothing()
    {
        Tuner tuner(kRate);
        std::vector<float> quiet(kRate, 0.0f);
        tuner.feed(quiet);
        QVERIFY(!tuner.reading());
        std::mt19937 random(7);
        std::normal_distribution<double> gauss(0.0, 0.1);
        std::vector<float> noise(kRate);
        for (std::size_t block = 0; block < noise.size(); block += kBlock) {
            for (std::size_t i = block; i < block + kBlock; ++i)
                noise[i] = float(gauss(random));
            tuner.feed(std::span(noise).subspan(block, kBlock));
            QVERIFY2(!tuner.reading(), qPrintable(QString::number(tuner.reading()->frequency)));
        }
        const Recording a = record(GuitarString::A, 0, Kind::Tone, false, false, 0.5);
        tuner.feed(a.samples);
        QVERIFY(tuner.reading());
        tuner.feed(quiet);
        QVERIFY(!tuner.reading());
    }

    // From one string to another the reading jumps within a few windows, not
    // gliding through the notes between; on a steady tone it stays still.
    void followsAChangeAtOnceAndHoldsStill()
    {
        Tuner tuner(kRate);
        const Recording a = record(GuitarString::A, -12, Kind::Tone, false, false, 1.0);
        const Recording d = record(GuitarString::D, 20, Kind::Tone, false, false, 1.0);
        double lowest = 1e9, highest = -1e9;
        for (std::size_t at = kOnset; at < a.samples.size(); at += kBlock) {
            tuner.feed(std::span(a.samples).subspan(at, kBlock));
            if (at >= kOnset + kRate / 5) {
                QVERIFY(tuner.reading());
                lowest = std::min(lowest, tuner.reading()->cents);
                highest = std::max(highest, tuner.reading()->cents);
            }
        }
        QVERIFY2(highest - lowest < 0.5,
                 qPrintable(QStringLiteral("%1 .. %2").arg(lowest).arg(highest)));
        int blocks = 0;
        for (std::size_t at = kOnset; at < d.samples.size(); at += kBlock) {
            tuner.feed(std::span(d.samples).subspan(at, kBlock));
            ++blocks;
            QVERIFY(tuner.reading());
            if (tuner.reading()->string == GuitarString::D)
                break;
            QCOMPARE(tuner.reading()->string, GuitarString::A);
        }
        // As fast as a first reading after a pluck must come.
        QVERIFY2(blocks <= 15, qPrintable(QString::number(blocks)));
        tuner.feed(std::span(d.samples).subspan(kOnset + std::size_t(blocks) * kBlock, kRate / 10));
        QVERIFY2(std::abs(tuner.reading()->cents - 20) < 1,
                 qPrintable(QString::number(tuner.reading()->cents)));
    }
};

QTEST_GUILESS_MAIN(TunerTest)
#include "tuner_test.moc"
