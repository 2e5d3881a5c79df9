/*
 * Works out what a screen reader gets from a label. The two free functions hold the rules for
 * texts and visibility, and the class only feeds them its label's current text and words.
 * shownState() calls back into the virtual text(), so an empty name decides that the label is
 * reported invisible.
 */
#include "ui/design_label_accessible.h"

#include "ui/design_label.h"

namespace griffkompass {

QString spokenText(const QAccessibleWidget &control, QAccessible::Text t, const QString &shown,
                   const QString &words)
{
    // The qualified call reads the widget's fixed texts; a virtual call would come back here
    // through text() and never end.
    const QString fixed = control.QAccessibleWidget::text(t);
    if (t == QAccessible::Name && fixed.isEmpty())
        return words.isEmpty() ? shown : words;
    if (t == QAccessible::Description && !words.isEmpty())
        return fixed + QStringLiteral(": ") + words;
    return fixed;
}

QAccessible::State shownState(const QAccessibleWidget &control)
{
    QAccessible::State s = control.QAccessibleWidget::state();
    s.invisible = s.invisible || control.text(QAccessible::Name).isEmpty();
    return s;
}

DesignLabelAccessible::DesignLabelAccessible(DesignLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

// Made at every read: the words follow what the window shows now.
QString DesignLabelAccessible::text(QAccessible::Text t) const
{
    const auto *label = static_cast<const DesignLabel *>(widget());
    return spokenText(*this, t, label->text(), label->words(t));
}

QAccessible::State DesignLabelAccessible::state() const { return shownState(*this); }

} // namespace griffkompass
