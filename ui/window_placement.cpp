#include "ui/window_placement.h"

#include "platform/frame_watch.h"
#include "platform/window_frames.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace griffkompass::placement {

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

namespace {

// Once more after the window shows, as soon as the window manager has framed
// it. Where the manager told the frame before the window showed, it is
// centred already and stays put; where it did not, or late, the window moves
// once. Later moves are the user's.
void centreShownFrame(QWidget &window, std::optional<QRect> device, const QRect &over,
                      const QRect &within)
{
    if (!device)
        return;
    const qreal scale = window.devicePixelRatioF();
    const QPoint at(qRound(device->x() / scale), qRound(device->y() / scale));
    const QSize size(qRound(device->width() / scale), qRound(device->height() / scale));
    const QPoint by = centredTopLeft(over, size, within) - at;
    if (!by.isNull())
        window.move(window.pos() + by);
}

} // namespace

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
        new FrameWatch(window, *frames, [&window, over, within](std::optional<QRect> device) {
            centreShownFrame(window, device, over, within);
        });
}

} // namespace griffkompass::placement
