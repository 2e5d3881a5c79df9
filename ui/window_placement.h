#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

namespace griffkompass {

// Where the program's top-level windows go when they first show.
namespace placement {

// The top-left that centres a frame of this size over `over`, but never left
// of or above the origin of `within`, so that the title bar stays reachable.
QPoint centredTopLeft(const QRect &over, QSize frame, const QRect &within);

// The monitor a new main window belongs on: the one under the mouse pointer,
// else the primary one. A window centred on all monitors together would sit
// across the seam between two of them.
QScreen *screenForNewWindow();

// Moves a top-level window that has not been shown yet so that its whole
// frame, title bar included, is centred over `over` (clamped as above). On
// X11, where the window manager did not tell its frame in time, the window
// moves once more when it has shown and been framed. Wayland compositors
// place windows themselves and ignore this.
void centreFrameOver(QWidget &window, const QRect &over, const QRect &within);

} // namespace placement

} // namespace griffkompass
