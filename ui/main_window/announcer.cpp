/*
 * Stores the words as a function, then signals hide, changed texts and show in that order; with no
 * reader active, storing is all it does.
 */
#include "ui/main_window/announcer.h"

#include <QAccessible>

namespace griffkompass {

void Announcer::notify(int event)
{
    QAccessibleEvent e(this, QAccessible::Event(event));
    QAccessible::updateAccessibility(&e);
}

void Announcer::announce(std::function<Message()> words)
{
    // Read before m_words is replaced, since isShown() looks at it.
    const bool wasShown = isShown();
    m_words = std::move(words);
    if (!QAccessible::isActive())
        return;
    if (wasShown)
        notify(QAccessible::ObjectHide);
    notify(QAccessible::NameChanged);
    notify(QAccessible::DescriptionChanged);
    notify(QAccessible::ObjectShow);
}

} // namespace griffkompass

#include "moc_announcer.cpp"
