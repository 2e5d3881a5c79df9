#pragma once

#include "ui/main_window/accessible/clickable_label_accessible.h"

namespace griffkompass {

class HelpOverlay;

// The help text, named by its lines as they read, without the padding
// blanks and empty lines it is drawn with.
class HelpOverlayAccessible : public ClickableLabelAccessible
{
public:
    explicit HelpOverlayAccessible(HelpOverlay *overlay);

    QString text(QAccessible::Text t) const override;
};

} // namespace griffkompass
