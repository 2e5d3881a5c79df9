/*
 * Turns diagrams and cell errors back into text, the reverse of the parsing in the header.
 * describe() words an error that buildDiagram() reported, and toCells() writes a finished diagram
 * string by string from e' to E, with any barre last.
 */
#include "chords/chord_diagram.h"

#include <cstdlib>

namespace griffkompass {

namespace detail {
// Only reachable from the compile-time builder, where calling them is the error.
void cellIsNotInCellNotation() { std::abort(); }
void muteMarkOnStringWithoutRoomForIt() { std::abort(); }
void openOrMuteMarkOnStringUnderBarre() { std::abort(); }
void dotInFretOfBarre() { std::abort(); }
} // namespace detail

std::string describe(const CellError &error)
{
    std::string where;
    // Cells count from 0 but strings from 1, so cell 2 reads as "cell 3 (string g)"; index 6, one
    // past the strings, is the barre.
    if (error.cell < kStringCount) {
        where = "cell " + std::to_string(error.cell + 1) + " (string " +
                std::string(lookOf(stringWithNumber(error.cell + 1)).name) + ")";
    } else {
        where = "cell 7 (barre)";
    }
    std::string why;
    switch (error.fault) {
    case CellFault::UnknownNotation:
        why = error.cell < kStringCount ? "is not one of o, X, (X), f/n with f and n 1 to 4, -"
                                        : "is not one of B1, B2 or empty";
        break;
    case CellFault::MuteOnInnerString:
        why = "puts a mute mark on a string that has no place for one (h, g, d)";
        break;
    case CellFault::MarkUnderBarre:
        why = "puts an open or mute mark on a string the barre holds down";
        break;
    case CellFault::DotInBarreFret: why = "puts a dot in the fret the barre already presses"; break;
    }
    return where + " \"" + std::string(error.text) + "\" " + why;
}

std::string toCells(const ChordDiagram &d)
{
    std::string out;
    for (GuitarString s : kAllStrings) {
        const StringEntry &e = d.at(s);
        if (!out.empty())
            out += ' ';
        // Parsed entries carry a dot, an open mark or a mute mark, never two. In an entry filled
        // by hand with several, the dot wins, then the open mark. One character per number is
        // enough for 1 to 4.
        if (e.fret != 0) {
            out += static_cast<char>('0' + e.fret);
            out += '/';
            out += static_cast<char>('0' + e.finger);
        } else if (e.open) {
            out += 'o';
        } else if (e.mute == MuteMark::Muted) {
            out += 'X';
        } else if (e.mute == MuteMark::Optional) {
            out += "(X)";
        } else {
            out += '-';
        }
    }
    if (d.barre1)
        out += " B1";
    if (d.barre2)
        out += " B2";
    return out;
}

} // namespace griffkompass
