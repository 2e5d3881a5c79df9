#pragma once

#include <QAccessibleWidget>

namespace griffkompass {

class ClickableLabel;

// A label that takes clicks is a button (the home-page address a link) with a
// Press action; one that nobody listens to is text. Its name is the text it
// shows, unless it has a fixed name.
class ClickableLabelAccessible : public QAccessibleWidget
{
public:
    explicit ClickableLabelAccessible(ClickableLabel *label);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &action) override;

private:
    ClickableLabel *label() const;
};

} // namespace griffkompass
