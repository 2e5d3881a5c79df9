#pragma once

#include <QAccessibleWidget>

namespace griffkompass {

class DesignButton;

// A control that takes clicks is a button (the home-page address a link) with
// a Press action; one that nobody listens to is text. Its name is the text it
// shows, unless it has a fixed name; while it shows nothing (an empty list
// row), a screen reader is not offered it. A list row's caption has its place
// in the list as its description, with the row's hint and the hint's string
// and fret in words: "Akkord, Zeile 2: plus rote 3: g-Saite, 3. Bund".
class DesignButtonAccessible : public QAccessibleWidget
{
public:
    explicit DesignButtonAccessible(DesignButton *button);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &action) override;

private:
    DesignButton *button() const;
};

} // namespace griffkompass
