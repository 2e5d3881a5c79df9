#include "ui/window_placement.h"

#include "platform/window_frames.h"

#include <QBasicTimer>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace griffkompass::placement {

namespace {

// Centres a window's frame once more after it shows, as soon as the window
// manager has framed it. Where the manager told the frame before the window
// showed, it is centred already and stays put; where it did not, or late,
// the window moves once. Later moves are the user's.
class FrameCorrection : public QObject
{
public:
    FrameCorrection(QWidget &window, const QRect &over, const QRect &within,
                    const WindowFrames &frames)
        : QObject(&window), m_window(window), m_over(over), m_within(within), m_frames(frames)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_timer.isActive()) {
            m_window.removeEventFilter(this);
            m_timer.start(kInterval, this);
        }
        return QObject::eventFilter(watched, event);
    }

    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != m_timer.timerId())
            return;
        const std::optional<QRect> device = m_frames.onScreen(m_window.winId());
        // A manager may map the frame before it has put it in its place
        // (blackbox did): the frame counts once it has stayed put a while.
        m_steady = device && device == m_last ? m_steady + 1 : 0;
        m_last = device;
        if (m_steady < kSteadyTicks && ++m_tries < kTries)
            return;
        m_timer.stop();
        if (device) {
            const qreal scale = m_window.devicePixelRatioF();
            const QPoint at(qRound(device->x() / scale), qRound(device->y() / scale));
            const QSize size(qRound(device->width() / scale), qRound(device->height() / scale));
            const QPoint by = centredTopLeft(m_over, size, m_within) - at;
            if (!by.isNull())
                m_window.move(m_window.pos() + by);
        }
        deleteLater();
    }

private:
    // A window manager frames a window within milliseconds of its showing.
    static constexpr int kInterval = 10;
    static constexpr int kTries = 300;
    static constexpr int kSteadyTicks = 5;

    QWidget &m_window;
    QRect m_over;
    QRect m_within;
    WindowFrames m_frames;
    QBasicTimer m_timer;
    int m_tries = 0;
    std::optional<QRect> m_last;
    int m_steady = 0;
};

} // namespace

QPoint centredTopLeft(const QRect &over, QSize frame, const QRect &within)
{
    QRect rect(QPoint(0, 0), frame);
    rect.moveCenter(over.center());
    return {std::max(rect.left(), within.left()), std::max(rect.top(), within.top())};
}

QScreen *screenForNewWindow()
{
    if (QScreen *underPointer = QGuiApplication::screenAt(QCursor::pos()))
        return underPointer;
    return QGuiApplication::primaryScreen();
}

QMargins expectedFrame(QWidget &window)
{
    const std::optional<WindowFrames> frames = WindowFrames::connect();
    return frames ? frames->expected(window.winId()) : QMargins();
}

void centreFrameOver(QWidget &window, const QRect &over, const QRect &within)
{
    // The window manager counts in the screen's pixels, Qt's geometry in
    // its own scaled ones (QT_SCALE_FACTOR).
    const std::optional<WindowFrames> frames = WindowFrames::connect();
    const QMargins device = frames ? frames->expected(window.winId()) : QMargins();
    const qreal scale = window.devicePixelRatioF();
    const auto scaled = [scale](int pixels) { return qRound(pixels / scale); };
    const QMargins frame(scaled(device.left()), scaled(device.top()), scaled(device.right()),
                         scaled(device.bottom()));
    const QPoint frameTopLeft = centredTopLeft(over, window.size().grownBy(frame), within);
    // The window was created above, so Qt places its client area.
    window.move(frameTopLeft + QPoint(frame.left(), frame.top()));
    if (frames && frames->managerRuns())
        new FrameCorrection(window, over, within, *frames);
}

} // namespace griffkompass::placement
