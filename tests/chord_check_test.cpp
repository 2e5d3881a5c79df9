// The chord check against a corpus the test makes: every chord of the
// tables, played right, with each kind of fault on each string it can
// happen on, and as each related chord of its list, strummed down and up at
// varied speeds and levels, detuned, stiff and noisy, from the program's own
// plucked-string synthesis, half of it through the program's guitar body.
// The verdicts are scored and printed; the targets are asserted.
#include "chords/chord_catalogue.h"
#include "chords/root_presets.h"
#include "chords/tone_change.h"
#include "sound/check_targets.h"
#include "sound/chord_check.h"
#include "sound/chord_sound.h"
#include "sound/guitar_body.h"
#include "sound/plucked_string.h"
#include "sound/strum.h"

#include <QTest>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

using namespace griffkompass;

namespace {

constexpr int kRate = 48000;        // the corpus's; the contract is checked at 44100 too
constexpr std::size_t kBlock = 480; // as a capture delivers it, 10 ms

// splitmix64: the same corpus on every platform and library.
class Dice
{
public:
    // The seed fixes the whole sequence. Each draw moves it on by one, so adding, removing or
    // reordering draws changes everything the corpus plays after that point.
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    double uniform(double low, double high)
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        // The shift by 11 leaves 53 of the 64 bits, as many as a double holds exactly. Divided by
        // 2^53 they give a fraction from 0 to just below 1, which is then stretched from low to
        // high.
        return low + (high - low) * static_cast<double>(z >> 11) / 9007199254740992.0;
    }
    bool coin() { return uniform(0, 1) < 0.5; }
    // Stays above 0 and below 2^32, so the conversion neither overflows nor gives a zero seed.
    std::uint32_t seed() { return static_cast<std::uint32_t>(uniform(1, 4e9)); }

private:
    std::uint64_t state_;
};

// What is struck: per string (by indexOf), the fret it sounds, or none.
using Frets = std::array<std::optional<int>, kStringCount>;

// On the blank board strumOf gives the open string, so there is an element for front() to return.
// Taking the pitch from the program keeps the corpus tuned as the program is.
double openHertz(GuitarString s) { return strumOf(BlankDiagram, s).front().frequency; }

// The frets a chord sounds by the program's rule; its "(X)" and unmarked
// strings struck open or left alone, as the dice say.
Frets playedAsDrawn(const ChordDiagram &d, Dice &dice)
{
    Frets frets;
    for (GuitarString s : kAllStrings) {
        // A string with a sounding fret gets that fret, and an "X" string stays empty. The dice
        // are thrown only for the strings left over: in D the A string, marked "(X)", is struck
        // open about half the time.
        if (const auto f = soundingFret(d, s))
            frets[indexOf(s)] = f;
        else if (d.at(s).mute != MuteMark::Muted && dice.coin())
            frets[indexOf(s)] = 0;
    }
    return frets;
}

// Whether the frets are the chord: its strings at their frets, its "X" silent.
bool isChord(const ChordDiagram &d, const Frets &frets)
{
    for (GuitarString s : kAllStrings) {
        const auto f = soundingFret(d, s);
        const auto &heard = frets[indexOf(s)];
        // A string the chord sounds must have exactly that fret, and an empty optional counts as
        // unequal, so a silent string fails too. An "X" string must be empty. A free string passes
        // whatever it does, just as playedAsDrawn leaves it to chance.
        if (f ? heard != f : d.at(s).mute == MuteMark::Muted && heard)
            return false;
    }
    return true;
}

// How one strum is played, apart from its frets. The defaults are a plain middling strum for the
// tests that need only one; the corpus sets each field itself.
struct Performance
{
    // Down starts at the string with the highest number and ends at number 1; up runs the other
    // way.
    bool down = true;
    double gap = 0.03;    // seconds between strings
    double level = 0.1;   // each string's peak before its own spread
    double snr = 35;      // dB of the strum's level over white noise
    double preroll = 0.2; // seconds of noise before the strum
    // Through the body the program's own strum sounds through: it lifts the
    // low strings' fundamentals and their octaves apart.
    bool body = false;
};

struct Heard
{
    // Empty when the check gave no answer in the time played; the two delays then stay 0 and mean
    // nothing.
    std::optional<ChordVerdict> verdict;
    double afterFirst = 0; // seconds from the first string's onset to the verdict
    double afterLast = 0;  // and from the last string's
};

// Plays the frets into a check, block by block as a capture would, until it
// answers or the seconds have passed.
Heard play(ChordCheck &check, const Frets &frets, const Performance &how, Dice &dice,
           int rate = kRate, double seconds = 2.0)
{
    // One struck string: its synthesis, the sample at which it starts counted from the beginning
    // of the performance, and its loudness.
    struct Voice
    {
        std::unique_ptr<PluckedString> string;
        std::size_t onset;
        float level;
    };
    std::vector<Voice> voices;
    std::size_t onset = static_cast<std::size_t>(how.preroll * rate);
    // With no string struck, both stay at the end of the preroll and the check hears noise alone.
    std::size_t firstOnset = onset, lastOnset = onset;
    for (int i = 0; i < kStringCount; ++i) {
        const GuitarString s =
            how.down ? stringWithNumber(kStringCount - i) : stringWithNumber(i + 1);
        const auto fret = frets[indexOf(s)];
        // A string left out takes no time either: the onset is not moved on, so the gap lies
        // between strings that are really struck.
        if (!fret)
            continue;
        const double cents = dice.uniform(-10, 10);
        // 100 cents a fret and 1200 an octave: fret 2 without detuning is 2^(200/1200), about
        // 1.122 times the open string. The detuning of up to 10 cents either way is drawn for each
        // string on its own, so the chord is slightly out with itself as well.
        const double hertz = openHertz(s) * std::exp2((*fret * 100 + cents) / 1200.0);
        // Values in braces are evaluated from left to right, so these draws come in the same order
        // with each compiler. As plain function arguments they could come in a different order and
        // give a different corpus.
        const Pluck pluck{.ringTime = dice.uniform(1.5, 5.0),
                          .brightness = dice.uniform(0.05, 0.6),
                          .point = dice.uniform(0.1, 0.35),
                          .noise = dice.uniform(0.1, 0.5),
                          .inharmonicity = dice.uniform(0, 1e-4)};
        voices.push_back({std::make_unique<PluckedString>(hertz, rate, dice.seed(), pluck), onset,
                          static_cast<float>(how.level * dice.uniform(0.6, 1.4))});
        // Taken before the onset moves on, because the step after the last struck string leads to
        // no string. At 48000 Hz a gap of 0.03 s is 1440 samples, spread from 1008 to 1872.
        lastOnset = onset;
        onset += static_cast<std::size_t>(how.gap * dice.uniform(0.7, 1.3) * rate);
    }
    // Decibels to a factor: at level 0.1 and 35 dB the noise is 0.1 * 10^(-35/20), about 0.0018.
    const double noise = how.level * std::pow(10.0, -how.snr / 20.0);
    GuitarBody body(rate);
    Heard heard;
    std::vector<float> block(kBlock), strings(kBlock), voice(kBlock);
    for (std::size_t at = 0; at < static_cast<std::size_t>(seconds * rate); at += kBlock) {
        std::fill(strings.begin(), strings.end(), 0.0f);
        for (Voice &v : voices) {
            // The string starts in a later block. Its synthesis is not run yet, so it begins with
            // its pluck when its turn comes.
            if (v.onset >= at + kBlock)
                continue;
            // Where in this block the string begins. An onset at sample 9700 falls into the block
            // at 9600, so it starts at 100 and fills the remaining 380 samples; from the next
            // block on it is 0.
            const std::size_t from = v.onset > at ? v.onset - at : 0;
            // addTo adds to what is there, so the buffer is cleared for each string. Rendering
            // every string by itself lets its own level be applied before it joins the others.
            std::fill(voice.begin(), voice.end(), 0.0f);
            v.string->addTo(std::span(voice).subspan(from));
            for (std::size_t i = from; i < kBlock; ++i)
                strings[i] += v.level * voice[i];
        }
        // The body acts on the sum of the strings; the noise comes after it, so its level is the
        // same with and without the body.
        if (how.body)
            body.apply(strings);
        // A uniform draw between -1 and 1 has an RMS of 1/sqrt(3); the factor sqrt(3) undoes that,
        // so "noise" is the RMS of what is added.
        for (std::size_t i = 0; i < kBlock; ++i)
            block[i] =
                strings[i] + static_cast<float>(noise * std::sqrt(3.0) * dice.uniform(-1, 1));
        if ((heard.verdict = check.feed(block))) {
            // The verdict is timed at the end of the block that brought it, since a capture could
            // not have delivered it sooner. The positions are turned into doubles before
            // subtracting: a verdict ahead of the last string gives a negative delay, where
            // unsigned numbers would wrap round.
            const double end = static_cast<double>(at + kBlock);
            heard.afterFirst = (end - static_cast<double>(firstOnset)) / rate;
            heard.afterLast = (end - static_cast<double>(lastOnset)) / rate;
            break;
        }
    }
    return heard;
}

// expectedVerdict uses the first five as an index into its list of calls, so their order must
// match that list. Related has no place there, as no single string is at fault. The order also
// sorts the printed table.
enum class Kind { Right, Silent, MustNotSound, FretHigh, FretLow, Related };

const char *kindName(Kind k)
{
    switch (k) {
    case Kind::Right: return "richtig";
    case Kind::Silent: return "klingt nicht";
    case Kind::MustNotSound: return "soll nicht klingen";
    case Kind::FretHigh: return "Bund zu hoch";
    case Kind::FretLow: return "Bund zu tief";
    case Kind::Related: return "verwandter Akkord";
    }
    return "";
}

// One thing the corpus plays on a chord, and the verdict it should get.
struct Case
{
    Kind kind;
    // What is really struck, including the free strings as the dice left them.
    Frets frets;
    ChordVerdict expected;
    bool indistinguishable = false; // the same pitches as the chord asked for
};

ChordVerdict expectedVerdict(const CheckTargets &t, const Frets &frets, Kind kind,
                             std::optional<GuitarString> faulty)
{
    // Builds the expected answer in three steps: first every string as if played right, then the
    // faulty string's call written over that, and last a related chord if the frets happen to be
    // one.
    ChordVerdict v;
    for (GuitarString s : kAllStrings) {
        const StringEntry &e = t.asked.diagram.at(s);
        // The chord says something about a string if it sounds it or forbids it with "X". The
        // others are free, and the check must not judge them.
        const bool judged = soundingFret(t.asked.diagram, s) || e.mute == MuteMark::Muted;
        v.strings[indexOf(s)] = judged ? StringCall::Right : StringCall::NotJudged;
    }
    if (faulty) {
        // In the order of Kind, so the kind of the fault picks the call. A faulty string is passed
        // only for these kinds, never for Related.
        const StringCall calls[] = {StringCall::Right, StringCall::Silent, StringCall::MustNotSound,
                                    StringCall::FretHigh, StringCall::FretLow};
        v.strings[indexOf(*faulty)] = calls[static_cast<int>(kind)];
    }
    // A single fault can turn the chord into a relative from its list, and then that chord is
    // expected to be named. If several fit, the first in the list counts, as in the list the check
    // itself is given.
    if (kind != Kind::Right) {
        for (std::size_t r = 0; r < t.related.size(); ++r)
            if (isChord(t.related[r].diagram, frets)) {
                v.heardInstead = r;
                break;
            }
    }
    return v;
}

// The pitches struck, sorted, in cents: two plays with the same are the same sound.
std::vector<int> pitchesOf(const Frets &frets)
{
    // Whole cents above 55 Hz. Rounding makes the numbers comparable with ==, and sorting drops
    // which string sounded which pitch. In standard tuning the A string is 1200 open and 1700 at
    // fret 5, the same as the open d string.
    std::vector<int> cents;
    for (GuitarString s : kAllStrings)
        if (const auto &f = frets[indexOf(s)])
            cents.push_back(
                static_cast<int>(std::lround(1200 * std::log2(openHertz(s) / 55.0)) + 100 * *f));
    std::sort(cents.begin(), cents.end());
    return cents;
}

// Lists what is played for one chord: the chord itself, each fault on each string it can happen
// on, and each related chord. Every entry already carries the verdict it should get, so the corpus
// test only has to play and compare.
std::vector<Case> casesFor(const CheckTargets &t, Dice &dice)
{
    std::vector<Case> cases;
    const Frets right = playedAsDrawn(t.asked.diagram, dice);
    cases.push_back({Kind::Right, right, expectedVerdict(t, right, Kind::Right, {})});
    auto fault = [&](GuitarString s, Kind kind, std::optional<int> fret) {
        // Drawn afresh for each fault, so the free strings vary from case to case.
        Frets frets = playedAsDrawn(t.asked.diagram, dice);
        frets[indexOf(s)] = fret;
        Case c{kind, frets, expectedVerdict(t, frets, kind, s)};
        Frets same = frets;
        same[indexOf(s)] = right[indexOf(s)];
        c.indistinguishable = pitchesOf(frets) == pitchesOf(same);
        cases.push_back(c);
    };
    // The diagram decides which faults exist. In D the strings e', h and g are stopped and get
    // three each; the open d cannot be a fret low and gets two; E, marked "X", can only sound when
    // it should not. The free A gets none. That makes 3 * 3 + 2 + 1 = 12.
    for (GuitarString s : kAllStrings) {
        const ChordDiagram &d = t.asked.diagram;
        if (const auto f = soundingFret(d, s)) {
            fault(s, Kind::Silent, std::nullopt);
            fault(s, Kind::FretHigh, *f + 1);
            if (*f > 0)
                fault(s, Kind::FretLow, *f - 1);
        } else if (d.at(s).mute == MuteMark::Muted) {
            fault(s, Kind::MustNotSound, 0);
        }
    }
    for (const CheckTarget &r : t.related) {
        const Frets frets = playedAsDrawn(r.diagram, dice);
        // The free strings may fall so that the relative's frets also satisfy the chord asked for;
        // expecting another chord's name would then be wrong.
        if (isChord(t.asked.diagram, frets))
            continue; // nothing tells it from the chord asked for
        // No string is named as faulty: the expected verdict differs from a right one only by the
        // related chord it names.
        cases.push_back({Kind::Related, frets, expectedVerdict(t, frets, Kind::Related, {})});
    }
    return cases;
}

// Running totals for one line of the printed table, or for the whole corpus. Sums and maxima are
// kept instead of the single delays, which is enough for the mean and the worst case.
struct Score
{
    int strums = 0;
    // Strums where the check and the expectation agree on right or wrong, whichever string is
    // named.
    int verdictsRight = 0;
    int faulty = 0;
    // Of the faulty strums, those whose verdict line was exactly the expected one.
    int named = 0;
    // Seconds from the last string's onset, as is delayMost; firstDelayMost counts from the first
    // string's.
    double delaySum = 0;
    double delayMost = 0;
    double firstDelayMost = 0;

    void add(bool verdictRight, bool isFaulty, bool namedRight, double delay, double firstDelay)
    {
        ++strums;
        // The flags count as 0 or 1. A correct line on a strum without a fault is not added to
        // "named", so that share stays one of faulty strums alone.
        verdictsRight += verdictRight;
        faulty += isFaulty;
        named += isFaulty && namedRight;
        delaySum += delay;
        delayMost = std::max(delayMost, delay);
        firstDelayMost = std::max(firstDelayMost, firstDelay);
    }
};

QString percent(int part, int whole)
{
    // A dash where nothing was counted: the lines for chords played right have no faulty strums,
    // so their share of named strings would divide by zero.
    return whole ? QString::number(100.0 * part / whole, 'f', 1) : QStringLiteral("-");
}

QString rootName(RootNote r) { return QString::fromUtf8(basePreset(r).letter); }

} // namespace

// Lets RootNote be the type of a test column in theListGivesTheChordAndItsRelatives. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(griffkompass::RootNote)

class ChordCheckTest : public QObject
{
    Q_OBJECT

private slots:
    // The program's own strum of each chord of the tables, as it plays it
    // from a click, is that chord: out of digital silence, which no noise
    // masks, its strings evenly slow and as loud as each other.
    void theProgramsOwnStrumIsJudgedRight_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rate");
        // Places in the tables without a chord give no targets and so no test row. Each chord that
        // is there gets one row per rate, named after both.
        for (const RootNote root : kAllRoots)
            for (int row = 0; row < 7; ++row)
                if (const auto targets = checkTargetsFor(root, row))
                    for (const int rate : {44100, 48000})
                        QTest::addRow("%s at %d", targets->asked.name.c_str(), rate)
                            << static_cast<int>(root) << row << rate;
    }
    void theProgramsOwnStrumIsJudgedRight()
    {
        QFETCH(int, root);
        QFETCH(int, row);
        QFETCH(int, rate);
        const auto targets = checkTargetsFor(static_cast<RootNote>(root), row);
        QVERIFY(targets);
        std::vector<float> samples(static_cast<std::size_t>(rate / 5)); // silence first
        // Rendered by the program itself rather than by play(): no dice, no detuning and no added
        // noise.
        const std::vector<float> strum = renderStrum(strumOf(targets->asked.diagram), rate);
        samples.insert(samples.end(), strum.begin(), strum.end());
        ChordCheck check(targets->asked, targets->related, rate);
        std::optional<ChordVerdict> verdict;
        // 10 ms at either rate: 441 samples at 44100 Hz, 480 at 48000 Hz.
        const std::size_t block = static_cast<std::size_t>(rate / 100);
        // Stops at the first verdict. The last block is cut to what is left, as subspan must not
        // reach past the end.
        for (std::size_t at = 0; at < samples.size() && !verdict; at += block)
            verdict = check.feed(
                std::span<const float>(samples).subspan(at, std::min(block, samples.size() - at)));
        // The verdict has to come before the rendered strum ends; nothing is fed after it.
        QVERIFY(verdict);
        QCOMPARE(verdictLine(*verdict, targets->asked, targets->related), std::string("Richtig!"));
    }

    void theVerdictIsSaidFromTheLowestWrongStringUp_data()
    {
        QTest::addColumn<QList<int>>("calls"); // per string, e' to E, as StringCall
        QTest::addColumn<int>("heardInstead"); // -1: none
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("words");
        using C = StringCall;
        // Writes one row from calls given as enumerators. They are stored as plain ints, which
        // need no type registration for a test column, and are turned back in the test.
        auto row = [](const char *name, std::array<StringCall, kStringCount> calls, int instead,
                      const char *line, const char *words) {
            QList<int> list;
            for (StringCall c : calls)
                list << static_cast<int>(c);
            QTest::newRow(name) << list << instead << QString::fromUtf8(line)
                                << QString::fromUtf8(words);
        };
        // D: e' h g d sound, A "(X)", E "X".
        row("right, free string aside",
            {C::Right, C::Right, C::Right, C::Right, C::NotJudged, C::Right}, -1, "Richtig!",
            "Richtig!");
        row("d silent", {C::Right, C::Right, C::Right, C::Silent, C::NotJudged, C::Right}, -1,
            "d-Saite klingt nicht", "d-Saite klingt nicht");
        row("E sounds", {C::Right, C::Right, C::Right, C::Right, C::NotJudged, C::MustNotSound}, -1,
            "E-Saite soll nicht klingen", "E-Saite soll nicht klingen");
        row("g a fret high", {C::Right, C::Right, C::FretHigh, C::Right, C::NotJudged, C::Right},
            -1, "g-Saite einen Bund zu hoch", "g-Saite einen Bund zu hoch");
        row("e' a fret low", {C::FretLow, C::Right, C::Right, C::Right, C::NotJudged, C::Right}, -1,
            "e'-Saite einen Bund zu tief", "e'-Saite einen Bund zu tief");
        // Tells the two texts apart: the line names only the lowest wrong string, d, while the
        // words go on upwards through g to e'.
        row("three wrong", {C::FretLow, C::Right, C::FretHigh, C::Silent, C::NotJudged, C::Right},
            -1, "d-Saite klingt nicht",
            "d-Saite klingt nicht, g-Saite einen Bund zu hoch, e'-Saite einen Bund zu tief");
        // 1 is the place of D7 in D's list of relatives, after Dm. The chord takes precedence:
        // although h is marked a fret low, neither text mentions that string.
        row("D7 instead", {C::Right, C::FretLow, C::Right, C::Right, C::NotJudged, C::Right}, 1,
            "Das war D7, nicht D", "Das war D7, nicht D");
    }

    void theVerdictIsSaidFromTheLowestWrongStringUp()
    {
        QFETCH(QList<int>, calls);
        QFETCH(int, heardInstead);
        QFETCH(QString, line);
        QFETCH(QString, words);
        // The base chord of D, which the calls in the table are written for.
        const auto targets = checkTargetsFor(RootNote::D, 0);
        QVERIFY(targets);
        ChordVerdict v;
        for (int i = 0; i < kStringCount; ++i)
            v.strings[static_cast<std::size_t>(i)] = static_cast<StringCall>(calls[i]);
        if (heardInstead >= 0)
            v.heardInstead = static_cast<std::size_t>(heardInstead);
        // right() must agree with the text, so a verdict cannot count as right and still name a
        // fault.
        QCOMPARE(v.right(), line == QStringLiteral("Richtig!"));
        QCOMPARE(QString::fromStdString(verdictLine(v, targets->asked, targets->related)), line);
        QCOMPARE(QString::fromStdString(verdictInWords(v, targets->asked, targets->related)),
                 words);
    }

    void theListGivesTheChordAndItsRelatives_data()
    {
        QTest::addColumn<RootNote>("root");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("asked"); // empty: no check
        QTest::addColumn<QStringList>("related");
        QTest::newRow("D, base chord")
            << RootNote::D << 0 << "D" << QStringList{"Dm", "D7", "D7j", "D4", "D9"};
        // With D7 asked for, the plain D moves into the list of relatives, ahead of the others,
        // and D7 itself drops out.
        QTest::newRow("D, row 2") << RootNote::D << 2 << "D7"
                                  << QStringList{"D", "Dm", "D7j", "D4", "D9"};
        // The open H7 of row 6 is the same chord in another shape, not a relative.
        QTest::newRow("H, barre H7") << RootNote::H << 1 << "H7" << QStringList{"H", "Hm"};
        QTest::newRow("H, open H7") << RootNote::H << 6 << "H7" << QStringList{"H", "Hm"};
        // Three ways to have no chord: an empty place in the list, a row past the end and a
        // negative row. Each must give an empty result.
        QTest::newRow("G, empty row") << RootNote::G << 4 << "" << QStringList{};
        QTest::newRow("C, row past the clickable") << RootNote::C << 7 << "" << QStringList{};
        QTest::newRow("C, negative row") << RootNote::C << -1 << "" << QStringList{};
    }

    void theListGivesTheChordAndItsRelatives()
    {
        QFETCH(RootNote, root);
        QFETCH(int, row);
        QFETCH(QString, asked);
        QFETCH(QStringList, related);
        const auto targets = checkTargetsFor(root, row);
        QCOMPARE(bool(targets), !asked.isEmpty());
        if (!targets)
            return;
        QCOMPARE(QString::fromStdString(targets->asked.name), asked);
        // The name alone would not do, as H7 has two shapes: the diagram must be the one from the
        // row asked for.
        QCOMPARE(targets->asked.diagram, lookup(row, asked.toStdString())->diagram);
        QStringList names;
        for (const CheckTarget &t : targets->related)
            names << QString::fromStdString(t.name);
        QCOMPARE(names, related);
    }

    // Nothing for noise alone; one verdict for the first strum, then nothing,
    // even for a second strum; and the verdict hears a muted d string in C.
    void oneVerdictForTheFirstStrum_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("44100 Hz") << 44100;
        QTest::newRow("48000 Hz") << 48000;
    }

    void oneVerdictForTheFirstStrum()
    {
        QFETCH(int, rate);
        const auto targets = checkTargetsFor(RootNote::C, 0);
        QVERIFY(targets);
        // A fixed seed, so both strums and their noise are the same on each run.
        Dice dice(7);
        Frets c = playedAsDrawn(targets->asked.diagram, dice);
        // The low E is "(X)" in C and could have been struck by chance; silencing it leaves just
        // the five strings the chord sounds.
        c[indexOf(GuitarString::LowE)].reset();

        // A sample rate of 0 must be refused when the check is made.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 ChordCheck(targets->asked, targets->related, 0));

        ChordCheck quiet(targets->asked, targets->related, rate);
        // No frets at all means two seconds of noise, which must not be taken for a strum.
        QVERIFY(!play(quiet, Frets{}, Performance{}, dice, rate).verdict);

        ChordCheck check(targets->asked, targets->related, rate);
        const Heard first = play(check, c, Performance{}, dice, rate, 1.0);
        QVERIFY(first.verdict);
        QCOMPARE(
            QString::fromStdString(verdictLine(*first.verdict, targets->asked, targets->related)),
            QStringLiteral("Richtig!"));
        // Goes into the check that has already answered: the same strum once more must bring no
        // second verdict.
        QVERIFY(!play(check, c, Performance{}, dice, rate).verdict);

        Frets muted = c;
        muted[indexOf(GuitarString::D)].reset();
        // A new check is needed, because the first one has spent its verdict.
        ChordCheck again(targets->asked, targets->related, rate);
        const Heard second = play(again, muted, Performance{}, dice, rate);
        QVERIFY(second.verdict);
        QCOMPARE(
            QString::fromStdString(verdictLine(*second.verdict, targets->asked, targets->related)),
            QStringLiteral("d-Saite klingt nicht"));
    }

    // Plays every case of every chord several times, scores the verdicts by kind of fault, by list
    // and by pair of chords, prints the scores and only then asserts the targets.
    void theCorpusIsJudgedWithinTheTargets()
    {
        Dice dice(20261216);
        // The kind comes first in the key, so the printed table is grouped by fault and then by
        // list.
        std::map<std::pair<Kind, RootNote>, Score> table;
        Score all;
        // Per pair of chord asked for and related chord: strums of either
        // taken for the other, of strums of either.
        std::map<QString, std::pair<int, int>> pairs;
        std::map<RootNote, std::pair<int, int>> pairsOfList; // the same, summed per list
        int indistinguishable = 0, indistinguishableRight = 0;
        QStringList misses;

        for (RootNote root : kAllRoots) {
            for (int row = 0; row < kClickableRowCount; ++row) {
                // Drawn from the same call the program's tables go through, so a chord added to
                // them joins the corpus by itself.
                const auto targets = checkTargetsFor(root, row);
                if (!targets)
                    continue;
                for (const Case &c : casesFor(*targets, dice)) {
                    // More strums of the chord and its relatives, so that one
                    // confusion in a pair weighs 5 %, not 12.
                    const int variants = c.kind == Kind::Right || c.kind == Kind::Related ? 10 : 4;
                    for (int variant = 0; variant < variants; ++variant) {
                        Performance how;
                        // Direction, speed and body follow from the variant's number: 0 is down,
                        // fast, without the body; 1 up, fast, with it; 2 down, slow, with it; 3
                        // up, slow, without it; then it starts again. Four variants are thus
                        // enough for each direction at each speed.
                        how.down = variant % 2 == 0;
                        how.gap = variant % 4 < 2 ? dice.uniform(0.008, 0.025)
                                                  : dice.uniform(0.025, 0.045);
                        // Even steps in the exponent spread the strums evenly in decibels: from
                        // 10^-1.5, about 0.03, to 10^-0.7, about 0.2.
                        how.level = std::pow(10.0, dice.uniform(-1.5, -0.7));
                        how.snr = dice.uniform(30, 45);
                        how.preroll = dice.uniform(0.05, 0.3);
                        // Half through the body, each way and each speed.
                        how.body = variant % 4 == 1 || variant % 4 == 2;
                        // One check per strum, since a check gives a single verdict.
                        ChordCheck check(targets->asked, targets->related, kRate);
                        const Heard heard = play(check, c.frets, how, dice);
                        QVERIFY2(heard.verdict,
                                 qPrintable(QString::fromStdString(targets->asked.name) +
                                            " gave no verdict"));
                        const ChordVerdict &v = *heard.verdict;
                        // Verdicts are compared by the line the player reads. With several strings
                        // called wrong, only the lowest one has to match.
                        const std::string line = verdictLine(v, targets->asked, targets->related);
                        const std::string wanted =
                            verdictLine(c.expected, targets->asked, targets->related);
                        if (c.indistinguishable) {
                            // The same pitches as the chord asked for: "Richtig!" is as
                            // right as naming the fault, and neither is scored.
                            ++indistinguishable;
                            indistinguishableRight += v.right() || line == wanted;
                            continue;
                        }
                        // Looser than "named": calling the wrong string faulty still counts here,
                        // since the strum was rightly turned down.
                        const bool verdictRight = v.right() == c.expected.right();
                        const bool faulty = !c.expected.right();
                        const bool named = line == wanted;
                        table[{c.kind, root}].add(verdictRight, faulty, named, heard.afterLast,
                                                  heard.afterFirst);
                        all.add(verdictRight, faulty, named, heard.afterLast, heard.afterFirst);
                        if (!named && misses.size() < 40)
                            misses << QStringLiteral("%1 (%2, %3): \"%4\", wanted \"%5\"")
                                          .arg(QString::fromStdString(targets->asked.name),
                                               kindName(c.kind), how.down ? "ab" : "auf",
                                               QString::fromStdString(line),
                                               QString::fromStdString(wanted));
                        // A strum of the chord itself counts for each of its relatives, as it
                        // could be mistaken for any of them. A strum of a relative counts only for
                        // the one it is expected to be heard as. Strums with a single fault are
                        // left out of the pairs.
                        for (std::size_t r = 0; r < targets->related.size(); ++r) {
                            const bool playedRelated =
                                c.expected.heardInstead == r && c.kind == Kind::Related;
                            if (!playedRelated && c.kind != Kind::Right)
                                continue;
                            const QString pair = QString::fromStdString(
                                targets->asked.name + " / " + targets->related[r].name);
                            // Either way round: the relative passed as the chord asked for, or the
                            // chord asked for heard as this relative.
                            const bool confused = playedRelated ? v.right() : v.heardInstead == r;
                            // Both tallies are updated from the same decision, so the sums per
                            // list match their pairs.
                            for (auto *counts : {&pairs[pair], &pairsOfList[root]}) {
                                counts->first += confused;
                                ++counts->second;
                            }
                        }
                    }
                }
            }
        }

        qInfo("%-20s %-5s %6s %10s %9s %8s %12s", "Fehler", "Liste", "Anschl.", "Urteil %",
              "Saite %", "ms mittel", "ms hoechst");
        // An entry exists only once a strum was added to it, so the division by strums has at
        // least 1 below it. Delays are kept in seconds and printed in milliseconds.
        for (const auto &[key, s] : table)
            qInfo("%-20s %-5s %6d %10s %9s %8.0f %7.0f (%3.0f)", kindName(key.first),
                  qPrintable(rootName(key.second)), s.strums,
                  qPrintable(percent(s.verdictsRight, s.strums)),
                  qPrintable(percent(s.named, s.faulty)), 1000 * s.delaySum / s.strums,
                  1000 * s.delayMost, 1000 * s.firstDelayMost);
        qInfo("all: %d strums, verdicts right %s %%, faulty string named %s %% of %d, delay after "
              "the last string %.0f ms mean, %.0f ms most (after the first %.0f ms most)",
              all.strums, qPrintable(percent(all.verdictsRight, all.strums)),
              qPrintable(percent(all.named, all.faulty)), all.faulty,
              1000 * all.delaySum / all.strums, 1000 * all.delayMost, 1000 * all.firstDelayMost);
        qInfo("the same pitches as the chord asked for, not scored: %d strums, %d of them "
              "\"Richtig!\" or the fault named",
              indistinguishable, indistinguishableRight);
        QString worstPair;
        double worst = 0;
        for (const auto &[pair, counts] : pairs) {
            const double rate = double(counts.first) / counts.second;
            // With >= a pair is named even if none was ever confused; among equals the last in the
            // order of names stays.
            if (rate >= worst) {
                worst = rate;
                worstPair = pair;
            }
            if (counts.first)
                qInfo("confused: %s %d of %d", qPrintable(pair), counts.first, counts.second);
        }
        for (const auto &[root, counts] : pairsOfList)
            qInfo("list %s: a related chord and the one asked for taken for each other in %d "
                  "of %d strums",
                  qPrintable(rootName(root)), counts.first, counts.second);
        qInfo("most confused pair: %s, %.1f %%", qPrintable(worstPair), 100 * worst);
        // The first 40 verdict lines that differed from the wanted ones, to see what went wrong
        // without flooding the log.
        for (const QString &m : misses)
            qInfo("%s", qPrintable(m));

        // The targets come after the printing, so the figures are in the log even when one is
        // missed. Multiplying the total avoids a whole-number division: of 1000 strums, 950 must
        // be judged right.
        QVERIFY2(all.verdictsRight >= 0.95 * all.strums, "verdicts right below 95 %");
        QVERIFY2(all.named >= 0.90 * all.faulty, "faulty string named below 90 %");
        // With ten strums of either chord a pair has 20, so one confusion is exactly 5 % and still
        // passes; a second makes 10 % and fails.
        QVERIFY2(worst <= 0.05, qPrintable(worstPair + " confused above 5 %"));
        // Counted from the last string's onset to the end of the block that brought the verdict,
        // so up to 10 ms of it can be the wait for that block to fill.
        QVERIFY2(all.delayMost <= 0.3, "a verdict came later than 300 ms after the strum");
    }
};

QTEST_GUILESS_MAIN(ChordCheckTest)
#include "chord_check_test.moc"
