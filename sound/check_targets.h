#pragma once

#include "chords/root_presets.h"
#include "sound/chord_check.h"

#include <optional>
#include <vector>

namespace griffkompass {

struct CheckTargets
{
    CheckTarget asked;
    std::vector<CheckTarget> related;
};

// The chord in `row` of the list for `root` (row 0: the base chord), and the
// other chords that list holds, in the list's order. A chord of the same
// name in another row (the second fingering of H7) is not counted as
// related: playing it is playing the chord asked for in another shape, which
// the strings then judge. None for an empty or unclickable row.
std::optional<CheckTargets> checkTargetsFor(RootNote root, int row);

} // namespace griffkompass
