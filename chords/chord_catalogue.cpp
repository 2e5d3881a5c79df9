/*
 * Holds the fingerings behind the clickable list rows as constant tables and finds one by row and
 * caption. Row 0 is copied from the base presets at compile time; the other rows are written out
 * with diagram(), which stops the build at a bad cell. lookup() takes the row's table from
 * catalogueRow() and compares captions one by one, so a row without a table simply yields no
 * entry. The spans handed out view static data and stay valid while the program runs.
 */
#include "chords/chord_catalogue.h"

#include "chords/root_presets.h"

#include <array>

namespace griffkompass {

namespace {

constexpr CatalogueEntry kEmpty{"", "", BlankDiagram};

// Row 0 repeats the base chords, so that the two tables cannot drift apart.
constexpr auto kRow0 = [] {
    // One place more than there are base presets: with seven of them, indices 0 to 6 hold C to H
    // and index 7 the empty entry.
    std::array<CatalogueEntry, kBasePresets.size() + 1> entries{};
    for (std::size_t i = 0; i < kBasePresets.size(); ++i) {
        const BasePreset &base = kBasePresets[i];
        entries[i] = {base.letter, base.spoken, base.diagram};
    }
    entries.back() = kEmpty;
    return entries;
}();

// Rows 1 and 6 get the empty entry too: an empty row then clears the board
// wherever it stands, so a highlighted empty row never sits beside an old chord.
constexpr std::array<CatalogueEntry, 8> kRow1 = {{
    {"C7", "sprich: C sieben", diagram("o", "1/1", "3/4", "2/2", "3/3", "(X)", "")},
    {"Dm", "sprich: D Moll", diagram("1/1", "3/4", "2/2", "o", "(X)", "X", "")},
    {"Em", "sprich: E Moll", diagram("o", "o", "o", "2/3", "2/2", "o", "")},
    {"F7j", "sprich: F sieben Major", diagram("o", "1/1", "2/2", "3/3", "(X)", "(X)", "")},
    {"G6", "sprich: G sechs", diagram("o", "o", "o", "o", "2/2", "3/3", "")},
    {"Am", "sprich: A Moll", diagram("o", "1/1", "2/3", "2/2", "o", "(X)", "")},
    {"H7", "sprich: H sieben", diagram("X", "4/4", "-", "4/3", "-", "X", "B2")},
    kEmpty,
}};

// In Fm the barre covers only e' and h, so both cells are "-", while the dot 1/1 on g may share
// fret 1 because g lies outside the barre.
constexpr std::array<CatalogueEntry, 8> kRow2 = {{
    {"C9", "sprich: C neun", diagram("o", "3/4", "o", "2/2", "3/3", "(X)", "")},
    {"D7", "sprich: D sieben", diagram("2/3", "1/1", "2/2", "o", "(X)", "X", "")},
    {"E4", "sprich: E vier", diagram("o", "o", "2/4", "2/3", "2/2", "o", "")},
    {"Fm", "sprich: F Moll", diagram("-", "-", "1/1", "3/3", "X", "X", "B1")},
    {"G7", "sprich: G sieben", diagram("1/1", "o", "o", "o", "2/2", "3/3", "")},
    {"A9", "sprich: A neun", diagram("o", "o", "2/3", "2/2", "o", "(X)", "")},
    {"Hm", "sprich: H Moll", diagram("X", "3/2", "4/4", "4/3", "2/1", "X", "")},
    kEmpty,
}};

constexpr std::array<CatalogueEntry, 7> kRow3 = {{
    {"C7j", "sprich: C sieben major", diagram("o", "o", "o", "2/2", "3/3", "(X)", "")},
    {"D7j", "sprich: D sieben major", diagram("2/3", "2/2", "2/1", "o", "(X)", "X", "")},
    {"E7", "sprich: E sieben", diagram("o", "3/4", "1/1", "2/3", "2/2", "o", "")},
    {"F7", "sprich: F sieben", diagram("1/1", "4/4", "2/2", "3/3", "(X)", "X", "")},
    {"G7j", "sprich: G sieben major", diagram("2/1", "o", "o", "o", "2/2", "3/3", "")},
    {"A4", "sprich: A vier", diagram("o", "3/3", "2/2", "2/1", "o", "(X)", "")},
    kEmpty,
}};

constexpr std::array<CatalogueEntry, 6> kRow4 = {{
    {"C6", "sprich: C sechs", diagram("o", "1/1", "2/3", "2/2", "3/4", "(X)", "")},
    {"D4", "sprich: D vier", diagram("3/4", "3/3", "2/1", "o", "(X)", "X", "")},
    {"E6", "sprich: E sechs", diagram("o", "2/4", "1/1", "2/3", "2/2", "o", "")},
    {"F9", "sprich: F neun", diagram("3/4", "1/1", "2/2", "3/3", "(X)", "X", "")},
    {"A7", "sprich: A sieben", diagram("o", "2/3", "o", "2/2", "o", "(X)", "")},
    kEmpty,
}};

constexpr std::array<CatalogueEntry, 4> kRow5 = {{
    {"D9", "sprich: D neun", diagram("o", "3/3", "2/1", "o", "(X)", "X", "")},
    {"E9", "sprich: E neun", diagram("2/4", "o", "1/1", "2/3", "2/2", "o", "")},
    {"A7j", "sprich: A sieben major", diagram("o", "2/3", "1/1", "2/2", "o", "(X)", "")},
    kEmpty,
}};

// The open fingering of H7; row 1 holds the barre fingering.
constexpr std::array<CatalogueEntry, 2> kRow6 = {{
    {"H7", "sprich: H sieben", diagram("2/4", "o", "2/3", "1/1", "2/2", "X", "")},
    kEmpty,
}};

// The position here is the list row number, so the order matters. A row count raised without a
// table added would leave an empty span, in which not even the empty caption is found.
constexpr std::array<std::span<const CatalogueEntry>, kClickableRowCount> kRows = {
    kRow0, kRow1, kRow2, kRow3, kRow4, kRow5, kRow6,
};

} // namespace

std::span<const CatalogueEntry> catalogueRow(int row)
{
    // Checked before the cast, which would turn -1 into a huge index.
    if (row < 0 || row >= kClickableRowCount)
        return {};
    return kRows[static_cast<std::size_t>(row)];
}

std::optional<CatalogueEntry> lookup(int row, std::string_view caption)
{
    // The row decides between equal captions: "H7" gives the barre fingering in row 1 and the one
    // with open h in row 6.
    for (const CatalogueEntry &entry : catalogueRow(row)) {
        if (entry.caption == caption)
            return entry;
    }
    return std::nullopt;
}

} // namespace griffkompass
