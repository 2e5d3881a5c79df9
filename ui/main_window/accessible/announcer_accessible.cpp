/*
 * Presents the announcer, a plain object, to screen readers. Name, description and visibility are
 * read from it at each request, so nothing here needs updating when the message changes.
 */
#include "ui/main_window/accessible/announcer_accessible.h"

#include "ui/main_window/announcer.h"

namespace griffkompass {

AnnouncerAccessible::AnnouncerAccessible(Announcer *announcer) : QAccessibleObject(announcer) {}

Announcer *AnnouncerAccessible::announcer() const { return static_cast<Announcer *>(object()); }

QAccessibleInterface *AnnouncerAccessible::parent() const
{
    // The accessible parent follows the object tree, so the announcer's owner decides where a
    // reader finds it.
    return QAccessible::queryAccessibleInterface(object()->parent());
}

QString AnnouncerAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: return announcer()->message().headline;
    case QAccessible::Description: return announcer()->message().details;
    default: return {};
    }
}

QAccessible::State AnnouncerAccessible::state() const
{
    QAccessible::State s;
    s.invisible = !announcer()->isShown();
    return s;
}

} // namespace griffkompass
