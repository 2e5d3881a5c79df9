#pragma once

#include <QAccessibleObject>

namespace griffkompass {

class Announcer;

// The announcer as a notification: its headline is the name, its details
// the description, and it is visible while it holds a message.
class AnnouncerAccessible : public QAccessibleObject
{
public:
    explicit AnnouncerAccessible(Announcer *announcer);

    QAccessibleInterface *parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

private:
    Announcer *announcer() const;
};

} // namespace griffkompass
