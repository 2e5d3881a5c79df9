#include "ui/main_window/accessible/text_label_accessible.h"

#include "ui/main_window/main_window.h"

#include <QLabel>

namespace griffkompass {

TextLabelAccessible::TextLabelAccessible(QLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

QString TextLabelAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
        return QAccessibleWidget::text(t);
    // Asked for at every read: the label may not be in the list yet when its
    // interface is made.
    const auto *window = qobject_cast<const MainWindow *>(widget()->parentWidget());
    if (const auto row = window ? window->hintRow(widget()) : std::nullopt)
        return window->hintForListener(*row);
    return static_cast<const QLabel *>(widget())->text();
}

QAccessible::State TextLabelAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = s.invisible || text(QAccessible::Name).isEmpty();
    return s;
}

} // namespace griffkompass
