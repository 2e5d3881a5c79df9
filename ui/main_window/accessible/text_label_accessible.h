#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace griffkompass {

// A label of the main window that only shows text. While it shows nothing,
// a screen reader is not offered it. A list row's hint is named with its
// string and fret in words beside the colour it names them by: "plus rote 3:
// g-Saite, 3. Bund".
class TextLabelAccessible : public QAccessibleWidget
{
public:
    explicit TextLabelAccessible(QLabel *label);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};

} // namespace griffkompass
