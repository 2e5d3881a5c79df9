#pragma once

#include "chords/chord_diagram.h"
#include "chords/named_colour.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace griffkompass {

// In the order of the root buttons, left to right. H is the German name of B.
enum class RootNote : std::uint8_t { C, D, E, F, G, A, H };

inline constexpr std::array<RootNote, 7> kAllRoots = {
    RootNote::C, RootNote::D, RootNote::E, RootNote::F, RootNote::G, RootNote::A, RootNote::H,
};

// Rows 0 to 5 stand under the first list heading, 6 to 9 under the second;
// only 0 to 6 take clicks.
inline constexpr int kListRowCount = 10;
inline constexpr int kClickableRowCount = 7;

struct BasePreset
{
    std::string_view letter; // the button text and the base chord's name
    NamedColour nameColour;  // chord-name box and every list caption
    std::string_view spoken;
    ChordDiagram diagram;
};

// A hint such as "plus rote 3" names, by its colour word, the one string on
// which a related chord differs from the base chord, and the new fret there
// (0: the open string).
struct Hint
{
    GuitarString string;
    int fret;
    NamedColour colour; // the colour the hint is written in
};

constexpr std::optional<Hint> parseHint(std::string_view hint)
{
    constexpr std::string_view prefix = "plus ";
    if (!hint.starts_with(prefix))
        return std::nullopt;
    hint.remove_prefix(prefix.size());

    struct Word
    {
        std::string_view word;
        GuitarString string;
        NamedColour colour;
    };
    // "grüne" is drawn green, not the lime of the h string's line.
    constexpr std::array<Word, 3> words = {{
        {"gelbe", GuitarString::HighE, NamedColour::Yellow},
        {"grüne", GuitarString::B, NamedColour::Green},
        {"rote", GuitarString::G, NamedColour::Red},
    }};
    for (const Word &w : words) {
        if (!hint.starts_with(w.word))
            continue;
        std::string_view rest = hint.substr(w.word.size());
        if (rest.starts_with(' ')) // one hint is written without the blank
            rest.remove_prefix(1);
        if (rest.size() != 1 || rest[0] < '0' || rest[0] > '4')
            return std::nullopt;
        return Hint{w.string, rest[0] - '0', w.colour};
    }
    return std::nullopt;
}

struct ListRowPreset
{
    std::string_view caption;
    std::string_view hint;
    std::optional<NamedColour> hintColour; // none when there is no hint
};

using RootPreset = std::array<ListRowPreset, kListRowCount>;

// Rows of the compile-time table; the catalogue's row 0 is built from it.
inline constexpr std::array<BasePreset, 7> kBasePresets = {{
    {"C", NamedColour::Maroon, "sprich: C Dur", diagram("o", "1/1", "o", "2/2", "3/3", "(X)", "")},
    {"D", NamedColour::Blue, "sprich: D Dur", diagram("2/2", "3/3", "2/1", "o", "(X)", "X", "")},
    {"E", NamedColour::Black, "sprich: E Dur", diagram("o", "o", "1/1", "2/3", "2/2", "o", "")},
    {"F", NamedColour::Blue, "sprich: F Dur", diagram("-", "-", "2/2", "3/3", "(X)", "X", "B1")},
    {"G", NamedColour::Black, "sprich: G Dur", diagram("3/4", "o", "o", "o", "2/2", "3/3", "")},
    {"A", NamedColour::Maroon, "sprich: A Dur", diagram("o", "2/3", "2/2", "2/1", "o", "(X)", "")},
    {"H", NamedColour::Maroon, "sprich: H Dur", diagram("X", "4/4", "4/3", "4/2", "2/1", "X", "")},
}};

constexpr const BasePreset &basePreset(RootNote root)
{
    return kBasePresets[static_cast<std::size_t>(root)];
}

const RootPreset &listPreset(RootNote root);

} // namespace griffkompass
