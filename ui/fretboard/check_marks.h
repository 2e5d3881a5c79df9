#pragma once

#include "chords/guitar_string.h"
#include "ui/fretboard/fretboard_geometry.h"

#include <QColor>

#include <array>
#include <cstdint>

class QPainter;

namespace griffkompass {

// What a check found on one string: nothing to show (not checked, or a
// string the chord lets the player leave out), right, or wrong.
enum class StringMark : std::uint8_t { None, Right, Wrong };

// Indexed by indexOf(GuitarString).
using StringMarks = std::array<StringMark, kStringCount>;

namespace board {

// Beside string k's name, in the gap before the nut's marks: empty in every
// state the board was designed with.
constexpr QRect checkMark(int k) { return {51, 137 + 32 * (k - 1), 12, 15}; }

} // namespace board

// A tick for right and a cross for wrong, so that the shape tells it where
// the colour (green, red) does not. In the main window's coordinates.
void paintCheckMarks(QPainter &p, const StringMarks &marks, board::Hand hand);

} // namespace griffkompass
