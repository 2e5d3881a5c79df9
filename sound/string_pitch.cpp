/*
 * Turns a diagram into frequencies by adding each string's sounding fret to its open note number;
 * strings without one are skipped.
 */
#include "sound/string_pitch.h"

#include "chords/tone_change.h"

#include <cmath>

namespace griffkompass {

double midiNoteFrequency(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

std::optional<double> stringFrequency(const ChordDiagram &d, GuitarString s)
{
    const auto fret = soundingFret(d, s);
    if (!fret)
        return std::nullopt;
    // One fret is one semitone: the A string at fret 12 gives 45 + 12 = 57, 220 Hz.
    return midiNoteFrequency(openMidiNote(s) + *fret);
}

std::vector<StrummedString> strum(const ChordDiagram &d)
{
    std::vector<StrummedString> strings;
    for (int k = kStringCount; k >= 1; --k) {
        const GuitarString s = stringWithNumber(k);
        if (const auto f = stringFrequency(d, s))
            strings.push_back({s, *f});
    }
    return strings;
}

} // namespace griffkompass
