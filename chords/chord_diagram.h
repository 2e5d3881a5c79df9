#pragma once

#include "chords/guitar_string.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace griffkompass {

enum class MuteMark : std::uint8_t {
    None,
    Muted,    // "X": must not be played
    Optional, // "(X)": the player decides by ear
};

struct StringEntry
{
    std::uint8_t fret = 0;   // 0: no dot; 1 to 4: a dot in that fret column
    std::uint8_t finger = 0; // 1 to 4 exactly when fret is not 0, else 0
    bool open = false;       // an "o" left of the nut
    MuteMark mute = MuteMark::None;

    constexpr bool operator==(const StringEntry &) const = default;
};

inline constexpr int kFretCount = 4;

// One chord fingering as the board shows it. The two barre markers are fixed
// in place: barre 1 lies in fret 1 over strings e' and h, barre 2 in fret 2
// over strings g, d and A.
struct ChordDiagram
{
    std::array<StringEntry, kStringCount> strings{};
    bool barre1 = false;
    bool barre2 = false;

    constexpr const StringEntry &at(GuitarString s) const { return strings[indexOf(s)]; }
    constexpr StringEntry &at(GuitarString s) { return strings[indexOf(s)]; }

    constexpr bool operator==(const ChordDiagram &) const = default;
};

inline constexpr ChordDiagram BlankDiagram{};

// The fret of the barre that lies on string s while it is on, or 0.
constexpr int barreFretOn(const ChordDiagram &d, GuitarString s)
{
    const int k = number(s);
    if (d.barre1 && k <= 2)
        return 1;
    if (d.barre2 && k >= 3 && k <= 5)
        return 2;
    return 0;
}

// A diagram is written as seven cells, strings e' to E and then the barre:
//   string cell: "o" open, "X" muted, "(X)" optional, "f/n" dot in fret f
//                with finger n, "-" nothing
//   barre cell:  "" none, "B1" barre 1, "B2" barre 2
inline constexpr int kCellCount = kStringCount + 1;
using DiagramCells = std::array<std::string_view, kCellCount>;

enum class CellFault : std::uint8_t {
    UnknownNotation,
    MuteOnInnerString, // X or (X) on h, g or d: there is no place to show it
    MarkUnderBarre,    // o, X or (X) on a string the barre holds down
    DotInBarreFret,    // a dot where the barre already presses
};

struct CellError
{
    int cell = 0; // 0 to 6
    std::string_view text;
    CellFault fault = CellFault::UnknownNotation;

    constexpr bool operator==(const CellError &) const = default;
};

struct DiagramBuild
{
    ChordDiagram diagram;
    std::optional<CellError> error;
};

namespace detail {

constexpr std::optional<int> digit1to4(char c)
{
    if (c >= '1' && c <= '4')
        return c - '0';
    return std::nullopt;
}

constexpr std::optional<StringEntry> parseStringCell(std::string_view cell)
{
    StringEntry e;
    if (cell == "-")
        return e;
    if (cell == "o") {
        e.open = true;
        return e;
    }
    if (cell == "X") {
        e.mute = MuteMark::Muted;
        return e;
    }
    if (cell == "(X)") {
        e.mute = MuteMark::Optional;
        return e;
    }
    if (cell.size() == 3 && cell[1] == '/') {
        const auto fret = digit1to4(cell[0]);
        const auto finger = digit1to4(cell[2]);
        if (fret && finger) {
            e.fret = static_cast<std::uint8_t>(*fret);
            e.finger = static_cast<std::uint8_t>(*finger);
            return e;
        }
    }
    return std::nullopt;
}

} // namespace detail

// Usable both at compile time (the chord tables) and at run time (tests,
// which need to see which cell a rule rejects).
constexpr DiagramBuild buildDiagram(const DiagramCells &cells)
{
    DiagramBuild result;
    ChordDiagram &d = result.diagram;

    const std::string_view barre = cells[kStringCount];
    if (barre == "B1")
        d.barre1 = true;
    else if (barre == "B2")
        d.barre2 = true;
    else if (!barre.empty()) {
        result.error = CellError{kStringCount, barre, CellFault::UnknownNotation};
        return result;
    }

    for (GuitarString s : kAllStrings) {
        const int cell = static_cast<int>(indexOf(s));
        const std::string_view text = cells[indexOf(s)];
        const auto entry = detail::parseStringCell(text);
        if (!entry) {
            result.error = CellError{cell, text, CellFault::UnknownNotation};
            return result;
        }
        if (entry->mute != MuteMark::None && !lookOf(s).hasMuteMark) {
            result.error = CellError{cell, text, CellFault::MuteOnInnerString};
            return result;
        }
        if (const int barreFret = barreFretOn(d, s)) {
            if (entry->open || entry->mute != MuteMark::None) {
                result.error = CellError{cell, text, CellFault::MarkUnderBarre};
                return result;
            }
            if (entry->fret == barreFret) {
                result.error = CellError{cell, text, CellFault::DotInBarreFret};
                return result;
            }
        }
        d.at(s) = *entry;
    }
    return result;
}

namespace detail {
// Deliberately not constexpr: reaching one of them during constant evaluation
// stops the build at the table row that holds the bad cell, and the
// compiler's message names the rule.
void cellIsNotInCellNotation();
void muteMarkOnStringWithoutRoomForIt();
void openOrMuteMarkOnStringUnderBarre();
void dotInFretOfBarre();
} // namespace detail

// For the constant tables: a bad cell does not compile.
consteval ChordDiagram diagram(std::string_view e1, std::string_view h, std::string_view g,
                               std::string_view d, std::string_view a, std::string_view e,
                               std::string_view barre)
{
    const DiagramBuild build = buildDiagram({e1, h, g, d, a, e, barre});
    if (build.error) {
        switch (build.error->fault) {
        case CellFault::UnknownNotation: detail::cellIsNotInCellNotation(); break;
        case CellFault::MuteOnInnerString: detail::muteMarkOnStringWithoutRoomForIt(); break;
        case CellFault::MarkUnderBarre: detail::openOrMuteMarkOnStringUnderBarre(); break;
        case CellFault::DotInBarreFret: detail::dotInFretOfBarre(); break;
        }
    }
    return build.diagram;
}

// One line naming the cell and the rule it breaks.
std::string describe(const CellError &error);

// The diagram back in cell notation, e.g. "o 1/1 o 2/2 3/3 (X)" or
// "- - 2/2 3/3 (X) X B1": compact to compare and to read in a failing test.
std::string toCells(const ChordDiagram &d);

} // namespace griffkompass
