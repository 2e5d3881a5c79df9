#include "ui/main_window/accessible/design_button_accessible.h"

#include "ui/design_button.h"
#include "ui/design_label_accessible.h"

namespace griffkompass {

DesignButtonAccessible::DesignButtonAccessible(DesignButton *button) : QAccessibleWidget(button) {}

DesignButton *DesignButtonAccessible::button() const
{
    return static_cast<DesignButton *>(widget());
}

// The role stays while the control empties and fills: Qt's bridge to the
// desktop's accessibility bus cannot tell a reader that a role changed, and a
// reader that met a caption empty would keep calling it text.
QAccessible::Role DesignButtonAccessible::role() const
{
    if (!button()->takesClicks())
        return QAccessible::StaticText;
    return button()->hasLinkRole() ? QAccessible::Link : QAccessible::PushButton;
}

// Made at every read: the words follow what the window shows now.
QString DesignButtonAccessible::text(QAccessible::Text t) const
{
    return spokenText(*this, t, button()->text(), button()->words(t));
}

QAccessible::State DesignButtonAccessible::state() const { return shownState(*this); }

QStringList DesignButtonAccessible::actionNames() const
{
    if (role() == QAccessible::StaticText)
        return QAccessibleWidget::actionNames();
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void DesignButtonAccessible::doAction(const QString &action)
{
    if (action == pressAction() && role() != QAccessible::StaticText)
        button()->press();
    else
        QAccessibleWidget::doAction(action);
}

} // namespace griffkompass
