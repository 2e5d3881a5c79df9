#pragma once

#include "chords/chord_diagram.h"
#include "chords/named_colour.h"
#include "ui/design_colours.h"
#include "ui/fretboard/fretboard_geometry.h"

#include <QRect>

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

// What the board shows, worked out apart from drawing it: a list of elements
// in the order they are painted. The painter, the hit-testing and the spoken
// description all read this list, so they cannot disagree.
namespace griffkompass::board {

enum class ElementKind : std::uint8_t {
    Nut,
    Fret,
    StringLine,
    NameCell,     // the string's name on its cell, left of the board
    Dot,          // a circle on a string in a fret column
    FingerNumber, // the finger to press the dot with
    OpenMark,     // "o"
    MuteMark,     // "X" or "(X)"
    Barre,
    BarreFinger, // the "1" on a barre
    ClickArea,   // where a click names the string; not drawn
};

using griffkompass::DesktopColour;
using Colour = DesignColour;

struct Element
{
    ElementKind kind;
    QRect box;                               // in the main window's pixels
    std::string_view text = {};              // UTF-8; empty for shapes
    std::optional<Colour> fill = {};         // shapes, dots and name cells
    std::optional<Colour> ink = {};          // the text's colour, or a shape's 1-pixel outline
    std::optional<GuitarString> string = {}; // none for the nut, frets and barres
    int fret = 0;                            // dots, finger numbers and barres: the fret column

    bool operator==(const Element &) const = default;
};

// The fixed drawing (nut, frets, strings, names, click areas) and the
// diagram over it, bottom to top, on the board for `hand`.
std::vector<Element> elementsOf(const ChordDiagram &diagram, Hand hand = Hand::Right);

// The strings a barre in this fret column holds down.
std::vector<GuitarString> stringsUnderBarre(int fret);

using griffkompass::nameOf;

} // namespace griffkompass::board
