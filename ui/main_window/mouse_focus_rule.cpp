/*
 * Filters the events of a window and its children: a mouse press clears the window's
 * keyboard-focus flag and moves focus home, then goes on to the widget it was meant for.
 */
#include "ui/main_window/mouse_focus_rule.h"

#include <QEvent>
#include <QWidget>

namespace griffkompass {

MouseFocusRule::MouseFocusRule(QWidget *window, QWidget *home)
    : QObject(window), m_window(window), m_home(home)
{
    window->installEventFilter(this);
    for (QWidget *w : window->findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool MouseFocusRule::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        returnFocusHome();
    return QObject::eventFilter(watched, event);
}

void MouseFocusRule::returnFocusHome()
{
    if (m_window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        m_window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        // When home already holds the focus, no focus change follows to repaint it, so its mark
        // needs this update.
        m_home->update();
    }
    if (m_window->focusWidget() != m_home)
        m_home->setFocus(Qt::MouseFocusReason);
}

} // namespace griffkompass

#include "moc_mouse_focus_rule.cpp"
