#pragma once

#include "chords/chord_diagram.h"

#include <optional>
#include <span>
#include <string_view>

namespace griffkompass {

struct CatalogueEntry
{
    std::string_view caption; // also the text of the chord-name box
    std::string_view spoken;
    ChordDiagram diagram;
};

// Each clickable list row has a table of its own: the same caption may stand
// for different fingerings in different rows (H7 in rows 1 and 6). Every row's
// table has an entry for the empty caption, which clears the board.
std::span<const CatalogueEntry> catalogueRow(int row);

// Exact, case-sensitive match on the whole caption; no entry for rows outside 0 to 6.
std::optional<CatalogueEntry> lookup(int row, std::string_view caption);

} // namespace griffkompass
