#pragma once

#include "chords/named_colour.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace griffkompass {

// Strings are numbered 1 to 6 from the top row of the board down, which is
// from the highest string (e') to the lowest (E).
enum class GuitarString : std::uint8_t { HighE = 1, B = 2, G = 3, D = 4, A = 5, LowE = 6 };

inline constexpr int kStringCount = 6;

inline constexpr std::array<GuitarString, kStringCount> kAllStrings = {
    GuitarString::HighE, GuitarString::B, GuitarString::G,
    GuitarString::D,     GuitarString::A, GuitarString::LowE,
};

constexpr int number(GuitarString s) { return static_cast<int>(s); }
constexpr std::size_t indexOf(GuitarString s) { return static_cast<std::size_t>(s) - 1; }

// Only valid for 1..6.
constexpr GuitarString stringWithNumber(int k) { return static_cast<GuitarString>(k); }

struct StringLook
{
    std::string_view name;  // German: "h" is the B string, "e'" the high E string
    NamedColour lineColour; // also the colour of its dots
    NamedColour openMarkColour;
    std::optional<NamedColour> fingerColour; // none: the window-text colour
    bool hasMuteMark;                        // only e', A and E have room for an X left of the nut
    std::string_view
        colourWord; // the line's colour in German, as the hints say it ("rot": "plus rote 3")
};

constexpr StringLook lookOf(GuitarString s)
{
    switch (s) {
    // clang-format off
    case GuitarString::HighE: return {"e'", NamedColour::Yellow, NamedColour::Yellow, {}, true, "gelb"};
    case GuitarString::B: return {"h", NamedColour::Lime, NamedColour::Lime, {}, false, "grün"};
    case GuitarString::G: return {"g", NamedColour::Red, NamedColour::Red, {}, false, "rot"};
    case GuitarString::D: return {"d", NamedColour::Blue, NamedColour::Navy, {}, false, "blau"};
    case GuitarString::A: return {"A", NamedColour::Maroon, NamedColour::Maroon, {}, true, "dunkelrot"};
    case GuitarString::LowE:
        return {"E", NamedColour::Black, NamedColour::Black, NamedColour::White, true, "schwarz"};
        // clang-format on
    }
    return {};
}

} // namespace griffkompass
