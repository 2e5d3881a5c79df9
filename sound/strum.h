#pragma once

#include "chords/chord_diagram.h"

#include <vector>

namespace griffkompass {

// What a click sounds, worked out here and nowhere else: the strings struck,
// in the order they are struck, each at the pitch it sounds.
struct StruckString
{
    GuitarString string;
    double frequency; // hertz

    bool operator==(const StruckString &) const = default;
};
using Strum = std::vector<StruckString>;

// The time from one struck string to the next, in seconds.
inline constexpr double kStrumGap = 0.035;

// The chord as drawn, struck from its lowest played string (E) up. A dot
// sounds its fret, a string under a barre the barre's, "o" the open string;
// "X", "(X)" and an unmarked string sound nothing, so the empty board sounds
// nothing.
Strum strumOf(const ChordDiagram &d);

// One string as the chord has it, or nothing where the chord does not play
// it; on the empty board, the open string.
Strum strumOf(const ChordDiagram &d, GuitarString s);

} // namespace griffkompass
