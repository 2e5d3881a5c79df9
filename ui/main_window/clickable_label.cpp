#include "ui/main_window/clickable_label.h"

#include "ui/keyboard_focus.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace griffkompass {

bool ClickableLabel::takesClicks() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ClickableLabel::clicked));
}

void ClickableLabel::setPlainText(const QString &text)
{
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    setText(text);
    setFocusPolicy(policy);
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

// QLabel would treat the second press of a double-click as a press of its
// own, and its release as a second click.
void ClickableLabel::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = std::exchange(m_pressed, false);
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickableLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    emit entered();
}

void ClickableLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit left();
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    if (isClickKey(*event)) {
        press();
        return;
    }
    QLabel::keyPressEvent(event);
}

// QLabel would make its text document here; the focus mark is all that changes.
void ClickableLabel::focusInEvent(QFocusEvent *event) { QWidget::focusInEvent(event); }

void ClickableLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter p(this);
        paintFocusMark(p, *this, rect());
    }
}

} // namespace griffkompass
