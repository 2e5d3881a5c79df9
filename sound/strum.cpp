/*
 * Turns a chord diagram, whole or one string of it, into struck strings with their frequencies.
 * Apart from a blank diagram in the one-string form, a string without a sounding fret is left out.
 */
#include "sound/strum.h"

#include "chords/tone_change.h"

#include <cmath>

namespace griffkompass {

namespace {

// Standard tuning as MIDI note numbers: E2 A2 D3 G3 B3 E4.
constexpr int openNote(GuitarString s)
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
StruckString struck(GuitarString s, int fret)
{
    // The A string at fret 2 lies 45 + 2 - 69 = -22 semitones from A4, about 123.5 Hz.
    return {s, 440.0 * std::exp2((openNote(s) + fret - 69) / 12.0)};
}

} // namespace

Strum strumOf(const ChordDiagram &d)
{
    Strum strum;
    for (int k = kStringCount; k >= 1; --k) {
        const GuitarString s = stringWithNumber(k);
        if (const auto fret = soundingFret(d, s))
            strum.push_back(struck(s, *fret));
    }
    return strum;
}

Strum strumOf(const ChordDiagram &d, GuitarString s)
{
    // Tested before soundingFret, so a blank diagram sounds the open string.
    if (d == BlankDiagram)
        return {struck(s, 0)};
    if (const auto fret = soundingFret(d, s))
        return {struck(s, *fret)};
    return {};
}

} // namespace griffkompass
