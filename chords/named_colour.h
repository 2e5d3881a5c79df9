#pragma once

#include <cstdint>
#include <string_view>

namespace griffkompass {

// The fixed colours the program draws with. Colours taken from the desktop's
// scheme (the windows' grey, the headings' lighter grey, the text colour) are
// not among them.
enum class NamedColour : std::uint8_t {
    Black,
    White,
    Maroon,
    Red,
    Green,
    Lime,
    Navy,
    Blue,
    Olive,
    Yellow,
    Gray,
    Silver,
    MediumGray,
    Cream,
};

// 0xRRGGBB
constexpr std::uint32_t rgb(NamedColour colour)
{
    switch (colour) {
    case NamedColour::Black: return 0x000000;
    case NamedColour::White: return 0xFFFFFF;
    case NamedColour::Maroon: return 0x800000;
    case NamedColour::Red: return 0xFF0000;
    case NamedColour::Green: return 0x008000;
    case NamedColour::Lime: return 0x00FF00;
    case NamedColour::Navy: return 0x000080;
    case NamedColour::Blue: return 0x0000FF;
    case NamedColour::Olive: return 0x808000;
    case NamedColour::Yellow: return 0xFFFF00;
    case NamedColour::Gray: return 0x808080;
    case NamedColour::Silver: return 0xC0C0C0;
    case NamedColour::MediumGray: return 0xA0A0A4;
    case NamedColour::Cream: return 0xFFFBF0;
    }
    return 0x000000;
}

// The colour's English name, as tests and diagnostics print it.
constexpr std::string_view nameOf(NamedColour colour)
{
    switch (colour) {
    case NamedColour::Black: return "black";
    case NamedColour::White: return "white";
    case NamedColour::Maroon: return "maroon";
    case NamedColour::Red: return "red";
    case NamedColour::Green: return "green";
    case NamedColour::Lime: return "lime";
    case NamedColour::Navy: return "navy";
    case NamedColour::Blue: return "blue";
    case NamedColour::Olive: return "olive";
    case NamedColour::Yellow: return "yellow";
    case NamedColour::Gray: return "gray";
    case NamedColour::Silver: return "silver";
    case NamedColour::MediumGray: return "medium gray";
    case NamedColour::Cream: return "cream";
    }
    return {};
}

} // namespace griffkompass
