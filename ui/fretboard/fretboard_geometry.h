#pragma once

#include "chords/guitar_string.h"

#include <QRect>

#include <cstdint>

// Where each element of the board stands, in the main window's pixels.
// k is the string (1 = e' at the top, 6 = E at the bottom), f the fret column
// (1 to 4, left of fret wire f; the nut stands left of column 1).
namespace griffkompass::board {

// The smallest rectangle that holds every element below.
inline constexpr QRect kBounds{16, 128, 481, 217};

// Corner arcs a quarter of the 25-pixel width wide, i.e. a radius of 3.
inline constexpr qreal kCornerRadius = 3.0;

inline constexpr QRect kNut{120, 128, 25, 201};

constexpr QRect fretWire(int j) { return {216 + 80 * (j - 1), 136, 9, 185}; }
constexpr QRect stringLine(int k) { return {128, 144 + 32 * (k - 1), 345, 9}; }
constexpr QRect stringName(int k) { return {16, 128 + 32 * (k - 1), 33, 33}; }

// The dot is a circle as wide as this box, centred in it.
constexpr QRect dotBox(int k, int f) { return {183 + 80 * (f - 1), 131 + 32 * (k - 1), 26, 30}; }
constexpr QRect fingerNumber(int k, int f)
{
    return {187 + 80 * (f - 1), 138 + 32 * (k - 1), 17, 17};
}

constexpr QRect openMark(int k)
{
    // Not evenly spaced: the "o" marks sit where the original drawing put them.
    constexpr int tops[] = {128, 160, 192, 226, 256, 290};
    return {88, tops[k - 1], 28, 33};
}

// Only strings 1, 5 and 6 have one; all end at x = 113.
constexpr QRect muteMark(int k)
{
    switch (k) {
    case 1: return {72, 128, 41, 33};
    case 5: return {72, 256, 41, 33};
    case 6: return {64, 288, 49, 57};
    }
    return {};
}

inline constexpr QRect kBarre1{184, 136, 25, 57};
inline constexpr QRect kBarre1Label{184, 144, 25, 41};
inline constexpr QRect kBarre2{264, 200, 25, 89};
inline constexpr QRect kBarre2Label{264, 224, 25, 41};

// Reaches 24 pixels right of the string line.
constexpr QRect clickArea(int k) { return {128, 144 + 32 * (k - 1), 369, 9}; }

// The board as designed, or its mirror image for a left-handed player: the
// nut on the right, the frets counting leftwards, the strings in the same
// order from top to bottom.
enum class Hand : std::uint8_t { Right, Left };

// Where a box of the designed board stands for `hand`: mirrored about the
// board's vertical centre line for the left hand. Texts in a mirrored box
// are drawn as they read, never mirrored.
constexpr QRect placed(const QRect &box, Hand hand)
{
    if (hand == Hand::Right)
        return box;
    return {kBounds.left() + kBounds.right() - box.right(), box.top(), box.width(), box.height()};
}

// A text's horizontal anchor in its box for `hand`: a text that ends at the
// nut's side starts there on the mirrored board.
constexpr Qt::Alignment placed(Qt::Alignment alignment, Hand hand)
{
    if (hand == Hand::Right || (alignment & (Qt::AlignLeft | Qt::AlignRight)) == 0)
        return alignment;
    return (alignment & ~Qt::Alignment(Qt::AlignLeft | Qt::AlignRight)) |
           (alignment & Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft);
}

} // namespace griffkompass::board
