#pragma once

#include "platform/window_frames.h"

#include <QBasicTimer>
#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

class QWidget;

namespace griffkompass {

// Waits, once a window has shown, until the X11 window manager has framed it
// and put the frame in its place, then hands on that frame in the screen's
// pixels, or none where no frame showed within three seconds; and goes.
class FrameWatch : public QObject
{
public:
    using Framed = std::function<void(std::optional<QRect> frame)>;

    FrameWatch(QWidget &window, const WindowFrames &frames, Framed framed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // A window manager frames a window within milliseconds of its showing.
    static constexpr int kInterval = 10;
    static constexpr int kTries = 300;
    static constexpr int kSteadyTicks = 5;

    QWidget &m_window;
    WindowFrames m_frames;
    Framed m_framed;
    QBasicTimer m_timer;
    int m_tries = 0;
    std::optional<QRect> m_last;
    int m_steady = 0;
};

} // namespace griffkompass
