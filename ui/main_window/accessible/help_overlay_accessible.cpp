/*
 * Replaces only the name with the overlay's readable text; role, description, state and press
 * action stay those of a clickable label.
 */
#include "ui/main_window/accessible/help_overlay_accessible.h"

#include "ui/main_window/help_overlay.h"

namespace griffkompass {

HelpOverlayAccessible::HelpOverlayAccessible(HelpOverlay *overlay)
    : ClickableLabelAccessible(overlay)
{
}

QString HelpOverlayAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return static_cast<const HelpOverlay *>(widget())->readableText();
    return ClickableLabelAccessible::text(t);
}

} // namespace griffkompass
