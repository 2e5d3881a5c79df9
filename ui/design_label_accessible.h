#pragma once

#include <QAccessibleWidget>

namespace griffkompass {

class DesignLabel;

// The texts a design control gives screen readers: its name is its fixed
// name, else the words made for it, else the text it shows; its description
// is its role, with the words made for it after a colon.
QString spokenText(const QAccessibleWidget &control, QAccessible::Text t, const QString &shown,
                   const QString &words);
// Its state, where a control that shows nothing is not offered to screen
// readers.
QAccessible::State shownState(const QAccessibleWidget &control);

// A text of either window that takes no clicks. While it shows nothing, a
// screen reader is not offered it. A list row's hint is named with its string
// and fret in words beside the colour it names them by: "plus rote 3:
// g-Saite, 3. Bund".
class DesignLabelAccessible : public QAccessibleWidget
{
public:
    explicit DesignLabelAccessible(DesignLabel *label);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};

} // namespace griffkompass
