#include "chords/root_presets.h"

#include <cstdlib>

namespace griffkompass {

namespace {

void rejectHint() { std::abort(); } // not constexpr: an unreadable hint stops the build

consteval ListRowPreset row(std::string_view caption, std::string_view hint = {})
{
    if (hint.empty())
        return {caption, hint, std::nullopt};
    const auto parsed = parseHint(hint);
    if (!parsed)
        rejectHint();
    return {caption, hint, parsed->colour};
}

constexpr ListRowPreset blank{};

// Rows 0 to 9; row 0 is always the base chord.
constexpr std::array<RootPreset, 7> kListPresets = {{
    // C
    {row("C"), row("C7", "plus rote 3"), row("C9", "plus grüne 3"), row("C7j", "plus grüne 0"),
     row("C6", "plus rote 2"), blank, blank, blank, blank, blank},
    // D
    {row("D"), row("Dm", "plus gelbe 1"), row("D7", "plus grüne 1"), row("D7j", "plus grüne 2"),
     row("D4", "plus gelbe 3"), row("D9", "plus gelbe 0"), blank, blank, blank, blank},
    // E
    {row("E"), row("Em", "plus rote 0"), row("E4", "plus rote 2"), row("E7", "plus grüne 3"),
     row("E6", "plus grüne 2"), row("E9", "plus gelbe 2"), blank, blank, blank, blank},
    // F
    {row("F"), row("F7j", "plus gelbe 0"), row("Fm", "plus rote 1"), row("F7", "plus grüne 4"),
     row("F9", "plus gelbe 3"), blank, blank, blank, blank, blank},
    // G
    {row("G"), row("G6", "plus gelbe 0"), row("G7", "plus gelbe 1"), row("G7j", "plus gelbe 2"),
     blank, blank, blank, blank, blank, blank},
    // A
    {row("A"), row("Am", "plus grüne 1"), row("A9", "plus grüne 0"), row("A4", "plus grüne 3"),
     row("A7", "plus rote 0"), row("A7j", "plus rote 1"), blank, blank, blank, blank},
    // H: row 6 holds a second fingering of H7, under the heading for other shapes.
    {row("H"), row("H7", "plus rote2"), row("Hm", "plus grüne 3"), blank, blank, blank, row("H7"),
     blank, blank, blank},
}};

} // namespace

const RootPreset &listPreset(RootNote root) { return kListPresets[static_cast<std::size_t>(root)]; }

} // namespace griffkompass
