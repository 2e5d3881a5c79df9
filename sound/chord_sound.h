#pragma once

#include "chords/chord_diagram.h"

#include <span>
#include <vector>

namespace griffkompass {

// Mono samples from -1 to 1, rendered once per sound: a strum rings about
// 2.4 s and fades out at its end, and its loudest sample is at 0.8, so that it
// never clips. The sample rate is an audio device's, such as 44100 or 48000.

// The notes strummed in the order given, 35 ms apart; nothing for no notes.
std::vector<float> renderStrum(std::span<const double> frequencies, int sampleRate);

// The chord as drawn, strummed from its lowest played string up; nothing
// when no string is played, as on the empty board.
std::vector<float> renderChord(const ChordDiagram &d, int sampleRate);

// One string as the chord has it; nothing when the chord does not play it.
std::vector<float> renderString(const ChordDiagram &d, GuitarString s, int sampleRate);

} // namespace griffkompass
