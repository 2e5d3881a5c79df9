#pragma once

#include "ui/fretboard/board_model.h"

#include <QString>

#include <vector>

namespace griffkompass {

// What the board's elements show, in words, for screen readers: the barres
// first, then string by string from e' to E ("e': 2. Bund, Finger 2.");
// "Kein Akkord angezeigt." when the board shows no chord. The mirrored board
// for the left hand says so first.
QString describeBoard(const std::vector<board::Element> &elements,
                      board::Hand hand = board::Hand::Right);

// A string in words: "g-Saite".
QString stringInWords(GuitarString s);
// The string with its line's colour, for a reader who tells the colours
// apart badly or not at all: "g-Saite, rot".
QString stringWithColour(GuitarString s);
// A tone on a string: "g-Saite, 3. Bund"; fret 0 is the open string,
// "h-Saite leer".
QString toneInWords(GuitarString s, int fret);

} // namespace griffkompass
