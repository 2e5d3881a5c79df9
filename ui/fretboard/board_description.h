#pragma once

#include "ui/fretboard/board_model.h"

#include <QString>

#include <vector>

namespace griffkompass {

// What the board's elements show, in words, for screen readers: the barres
// first, then string by string from e' to E ("e': 2. Bund, Finger 2.");
// "Kein Akkord angezeigt." when the board shows no chord.
QString describeBoard(const std::vector<board::Element> &elements);

} // namespace griffkompass
