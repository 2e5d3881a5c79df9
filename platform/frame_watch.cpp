#include "platform/frame_watch.h"

#include <QEvent>
#include <QTimerEvent>
#include <QWidget>

namespace griffkompass {

FrameWatch::FrameWatch(QWidget &window, const WindowFrames &frames, Framed framed)
    : QObject(&window), m_window(window), m_frames(frames), m_framed(std::move(framed))
{
    window.installEventFilter(this);
}

bool FrameWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !m_timer.isActive()) {
        m_window.removeEventFilter(this);
        m_timer.start(kInterval, this);
    }
    return QObject::eventFilter(watched, event);
}

void FrameWatch::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return;
    const std::optional<QRect> frame = m_frames.onScreen(m_window.winId());
    // A manager may map the frame before it has put it in its place
    // (blackbox did): the frame counts once it has stayed put a while.
    m_steady = frame && frame == m_last ? m_steady + 1 : 0;
    m_last = frame;
    if (m_steady < kSteadyTicks && ++m_tries < kTries)
        return;
    m_timer.stop();
    m_framed(frame);
    deleteLater();
}

} // namespace griffkompass
