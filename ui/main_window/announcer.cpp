#include "ui/main_window/announcer.h"

#include <QAccessible>

namespace griffkompass {

void Announcer::notify(int event)
{
    QAccessibleEvent e(this, QAccessible::Event(event));
    QAccessible::updateAccessibility(&e);
}

void Announcer::announce(const QString &headline, const QString &details)
{
    m_headline = headline;
    m_details = details;
    if (!QAccessible::isActive()) {
        m_shown = true;
        return;
    }
    if (m_shown) {
        m_shown = false;
        notify(QAccessible::ObjectHide);
    }
    notify(QAccessible::NameChanged);
    notify(QAccessible::DescriptionChanged);
    m_shown = true;
    notify(QAccessible::ObjectShow);
}

} // namespace griffkompass
