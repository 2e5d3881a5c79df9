#pragma once

#include <QString>

#include <xcb/xcb.h>

namespace griffkompass {

// Watches Qt's platform from the moment QApplication connects to the
// display. When the platform cannot start after all (a display that passed
// the check refuses Qt's own connection), Qt would print its English advice
// and abort; the program prints `cannotOpen` instead and exits with 1, as
// when the check fails. Qt's other messages meanwhile are held back and
// passed on at started(), so that a failed start says one line.
//
// An X server can also go away at any moment, as a laptop's or a remote
// session's does. Qt then says it in English and Xlib once more, or, while
// Qt sets up its screens, crashes on a reply that did not come, or dies of
// the broken pipe when it writes to the server. The check's
// own X connection, `x11Socket` (-1: none), tells that the server has gone:
// then the program says one line and exits with 1, `cannotOpen` during the
// start and `lost` afterwards, whatever Qt was about to say or do.
class PlatformStartGuard
{
public:
    PlatformStartGuard(const QString &cannotOpen, const QString &lost, int x11Socket);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;

    // Qt's platform has started: passes on what was held back.
    // `qtX11Connection`: Qt's connection to the X server watched, which is
    // watched from now on for the rest of the guard's life, through both
    // connections; none where Qt does not run on X11.
    void started(xcb_connection_t *qtX11Connection);

private:
    bool m_started = false;
};

} // namespace griffkompass
