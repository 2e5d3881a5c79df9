#pragma once

#include "chords/chord_diagram.h"

#include <optional>

namespace griffkompass {

// Where a related chord differs from its base chord: the one string that
// sounds another fret, and that fret (0: the open string). The list's hints
// ("plus rote 3") name it by the string's colour.
struct ToneChange
{
    GuitarString string;
    int fret;

    constexpr bool operator==(const ToneChange &) const = default;
};

// The fret string s sounds at in d, or none where it is not played for sure
// (muted, left to the player's ear, or not marked). A dot under a barre
// always lies above it.
constexpr std::optional<int> soundingFret(const ChordDiagram &d, GuitarString s)
{
    const StringEntry &e = d.at(s);
    if (e.fret != 0)
        return e.fret;
    if (const int barre = barreFretOn(d, s))
        return barre;
    if (e.open)
        return 0;
    return std::nullopt;
}

// The change from `from` to `to`, where exactly one string sounds otherwise
// and still sounds; none for any other difference.
constexpr std::optional<ToneChange> toneChange(const ChordDiagram &from, const ChordDiagram &to)
{
    std::optional<ToneChange> change;
    for (GuitarString s : kAllStrings) {
        const auto before = soundingFret(from, s);
        const auto after = soundingFret(to, s);
        if (before == after)
            continue;
        if (change || !after)
            return std::nullopt;
        change = ToneChange{s, *after};
    }
    return change;
}

} // namespace griffkompass
