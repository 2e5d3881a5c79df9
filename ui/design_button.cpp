#include "ui/design_button.h"

#include "ui/keyboard_focus.h"

#include <QMetaMethod>
#include <QMouseEvent>

namespace griffkompass {

// Only the keyboard gives it the focus (see MainWindow's focus chain).
DesignButton::DesignButton(QWidget *parent) : DesignControl<QAbstractButton>(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool DesignButton::takesClicks() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&QAbstractButton::clicked));
}

void DesignButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_scaledPicture = {};
    update();
}

// On a scaled screen the picture is scaled smoothly, once, to the screen's
// pixels, as a label scales its pixmap; the painter would scale it coarsely
// at each paint.
const QPixmap &DesignButton::pictureForScreen() const
{
    const qreal dpr = devicePixelRatio();
    if (dpr == m_picture.devicePixelRatio())
        return m_picture;
    if (m_scaledPicture.devicePixelRatio() != dpr || m_scaledPicture.isNull()) {
        m_scaledPicture = m_picture.scaled(m_picture.size() * (dpr / m_picture.devicePixelRatio()),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledPicture.setDevicePixelRatio(dpr);
    }
    return m_scaledPicture;
}

void DesignButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintText(p, text());
    if (!m_picture.isNull())
        style()->drawItemPixmap(&p, rect(),
                                int(QStyle::visualAlignment(layoutDirection(), alignment())),
                                pictureForScreen());
    if (hasFocus())
        paintFocusMark(p, *this, rect());
}

// The second press of a double-click would start a click of its own.
void DesignButton::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }

void DesignButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    emit entered();
}

void DesignButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    emit left();
}

// A button clicks on Space's release and moves the focus with the arrows;
// these click on the press of Space, Return or Enter, as the design's
// labels react to keys, and leave the arrows to the window.
void DesignButton::keyPressEvent(QKeyEvent *event)
{
    if (isClickKey(*event)) {
        press();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace griffkompass

#include "moc_design_button.cpp"
