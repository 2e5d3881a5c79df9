#pragma once

#include "chords/chord_diagram.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace griffkompass {

// What the learner's strum did on one string, against the chord asked for.
enum class StringCall : std::uint8_t {
    Right,        // sounds as asked, or silent as asked
    NotJudged,    // "(X)" or a string the chord leaves unmarked: never counted wrong
    Silent,       // should sound and does not
    MustNotSound, // "X" and sounds
    FretHigh,     // sounds above the fret asked for (one fret, or a related chord's fret)
    FretLow,      // sounds below it
};

struct CheckTarget
{
    std::string name; // as the program shows it: "D7"
    ChordDiagram diagram;
};

struct ChordVerdict
{
    std::array<StringCall, kStringCount> strings{}; // indexed by indexOf(GuitarString)
    // Index into the related chords: the strum was that chord, not the one asked for.
    std::optional<std::size_t> heardInstead;

    bool right() const;
};

// Listens for one strum of the chord asked for and judges it string by
// string. Each string should sound at the fret the program's strum rule
// gives it (soundingFret), "X" must stay silent, and "(X)" or an unmarked
// string may do either.
//
// The strum begins where the level leaves the noise; a string sets in where
// the spectrum rises above the loudest it has been. After the last string,
// and no sooner than 0.26 s after the first, a frame of the strum is fitted,
// by non-negative least squares, with the harmonic templates of every pitch
// each string may plausibly make: the fret asked for, one fret either side,
// the related chords' frets there, or the open string where the chord mutes
// it. A second frame from the first string keeps those an upward strum
// struck first from dying away under the rest. A pitch two strings can make
// goes to the string that should make it.
//
// Not for the GUI thread: feed() does the signal work. One instance per
// check; it may be made on one thread and fed on another. The sample rate
// must be 16000 Hz or more (std::invalid_argument otherwise).
class ChordCheck
{
public:
    ChordCheck(CheckTarget asked, std::vector<CheckTarget> related, int sampleRate);
    ~ChordCheck();
    ChordCheck(const ChordCheck &) = delete;
    ChordCheck &operator=(const ChordCheck &) = delete;

    // The next captured samples, in order. Returns the verdict once, when the
    // first strum's attack has passed; nothing before it, and nothing after it.
    std::optional<ChordVerdict> feed(std::span<const float> block);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The spoken line: "Richtig!", "Das war D7, nicht D", or the first wrong
// string from the lowest up ("d-Saite klingt nicht").
std::string verdictLine(const ChordVerdict &verdict, const CheckTarget &asked,
                        std::span<const CheckTarget> related);

// All of it, for a screen reader, once: every wrong string from the lowest
// up, "Das war D7, nicht D", or "Richtig!".
std::string verdictInWords(const ChordVerdict &verdict, const CheckTarget &asked,
                           std::span<const CheckTarget> related);

} // namespace griffkompass
