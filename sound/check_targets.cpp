/*
 * Turns preset rows into check targets: a row counts only if it has a caption for which lookup()
 * finds an entry. Other rows failing this are skipped; the asked row failing it ends the call
 * empty.
 */
#include "sound/check_targets.h"

#include "chords/chord_catalogue.h"

namespace griffkompass {

namespace {
std::optional<CheckTarget> targetIn(RootNote root, int row)
{
    const std::string_view caption = listPreset(root)[static_cast<std::size_t>(row)].caption;
    if (caption.empty())
        return std::nullopt;
    const auto entry = lookup(row, caption);
    if (!entry)
        return std::nullopt;
    return CheckTarget{std::string(caption), entry->diagram};
}
} // namespace

std::optional<CheckTargets> checkTargetsFor(RootNote root, int row)
{
    // targetIn() indexes the preset without a range check.
    if (row < 0 || row >= kClickableRowCount)
        return std::nullopt;
    auto asked = targetIn(root, row);
    if (!asked)
        return std::nullopt;
    CheckTargets targets{*asked, {}};
    for (int other = 0; other < kClickableRowCount; ++other) {
        if (other == row)
            continue;
        auto related = targetIn(root, other);
        // Only the asked name is compared, so related rows may share a name.
        if (related && related->name != asked->name)
            targets.related.push_back(std::move(*related));
    }
    return targets;
}

} // namespace griffkompass
