#include "ui/main_window/accessible/clickable_label_accessible.h"

#include "ui/main_window/clickable_label.h"
#include "ui/main_window/main_window.h"

namespace griffkompass {

ClickableLabelAccessible::ClickableLabelAccessible(ClickableLabel *label) : QAccessibleWidget(label)
{
}

ClickableLabel *ClickableLabelAccessible::label() const
{
    return static_cast<ClickableLabel *>(widget());
}

bool ClickableLabelAccessible::showsNothing() const { return text(QAccessible::Name).isEmpty(); }

// The role stays while the label empties and fills: Qt's bridge to the
// desktop's accessibility bus cannot tell a reader that a role changed, and a
// reader that met a caption empty would keep calling it text.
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
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Description) {
        // Asked for at every read rather than remembered: the label may not
        // be in the list yet when its interface is made.
        const auto *window = qobject_cast<const MainWindow *>(widget()->parentWidget());
        if (const auto row = window ? window->captionRow(widget()) : std::nullopt) {
            if (const QString hint = window->hintForListener(*row); !hint.isEmpty())
                text += QStringLiteral(": ") + hint;
        }
    }
    return text;
}

QAccessible::State ClickableLabelAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = s.invisible || showsNothing();
    return s;
}

QStringList ClickableLabelAccessible::actionNames() const
{
    if (role() == QAccessible::StaticText)
        return QAccessibleWidget::actionNames();
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void ClickableLabelAccessible::doAction(const QString &action)
{
    if (action == pressAction() && role() != QAccessible::StaticText)
        label()->press();
    else
        QAccessibleWidget::doAction(action);
}

} // namespace griffkompass
