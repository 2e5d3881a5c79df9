#pragma once

#include <QMargins>
#include <QRect>
#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace griffkompass {

// What the X11 window manager tells of the frames it draws round the
// program's windows. Qt knows a frame only once it has been drawn, too late
// for a window that is to be centred frame and all when it first shows.
class WindowFrames
{
public:
    // None where the program does not run on X11 or the server does not
    // answer; the manager's atoms are interned here, once.
    static std::optional<WindowFrames> connect();

    // Whether a window manager runs now. A manager that was killed leaves
    // the root's properties behind, but its check window goes with it.
    bool managerRuns() const;

    // The frame the manager will put round `window`, asked before the window
    // first shows (managers that offer _NET_REQUEST_FRAME_EXTENTS); empty
    // where it does not tell within 100 ms.
    QMargins expected(WId window) const;

    // The frame round a shown window on the screen, in the screen's pixels,
    // once the manager has framed it.
    std::optional<QRect> onScreen(WId window) const;

private:
    struct Atoms
    {
        std::uint32_t supported, request, extents, check;
    };

    WindowFrames(xcb_connection_t *c, Atoms atoms) : m_c(c), m_atoms(atoms) {}

    xcb_connection_t *m_c;
    Atoms m_atoms;
};

} // namespace griffkompass
