#pragma once

#include "chords/chord_diagram.h"

#include <optional>
#include <vector>

namespace griffkompass {

// Standard tuning as MIDI note numbers: E2 A2 D3 G3 B3 E4.
constexpr int openMidiNote(GuitarString s)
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

// Equal temperament with A4 = 440 Hz.
double midiNoteFrequency(int note);

// The pitch a string sounds in a diagram as drawn, in hertz, or nothing when
// it is not played: "X" and "(X)", and a string without any mark.
std::optional<double> stringFrequency(const ChordDiagram &d, GuitarString s);

struct StrummedString
{
    GuitarString string;
    double frequency;
};

// The played strings in the order a downward strum reaches them, the lowest
// string (E) first.
std::vector<StrummedString> strum(const ChordDiagram &d);

} // namespace griffkompass
