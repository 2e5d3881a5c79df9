#include "ui/main_window/accessible/clickable_label_accessible.h"

#include "ui/main_window/clickable_label.h"

namespace griffkompass {

ClickableLabelAccessible::ClickableLabelAccessible(ClickableLabel *label) : QAccessibleWidget(label)
{
}

ClickableLabel *ClickableLabelAccessible::label() const
{
    return static_cast<ClickableLabel *>(widget());
}

QAccessible::Role ClickableLabelAccessible::role() const
{
    if (!label()->takesClicks())
        return QAccessible::StaticText;
    return label()->hasLinkRole() ? QAccessible::Link : QAccessible::PushButton;
}

QString ClickableLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

QStringList ClickableLabelAccessible::actionNames() const
{
    if (!label()->takesClicks())
        return QAccessibleWidget::actionNames();
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void ClickableLabelAccessible::doAction(const QString &action)
{
    if (action == pressAction() && label()->takesClicks())
        label()->press();
    else
        QAccessibleWidget::doAction(action);
}

} // namespace griffkompass
