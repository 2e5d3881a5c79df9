#pragma once

#include <QString>

#include <optional>

struct xcb_connection_t;

namespace griffkompass {

// Whether the program can show a window, checked before Qt starts, since Qt
// aborts when its platform cannot connect: no display named at all, or none
// of the named ones can be opened (a Wayland compositor that does not answer
// within a few seconds cannot). A platform chosen with -platform or
// QT_QPA_PLATFORM other than xcb or wayland (offscreen, vnc, ...) is left to
// Qt.
class DisplayCheck
{
public:
    DisplayCheck(int argc, char **argv);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    // Why the program cannot show a window, or nothing when it can.
    const std::optional<QString> &problem() const { return m_problem; }

    // What to say when the displays checked refuse Qt's own connection after
    // all: the line for displays that cannot be opened.
    const QString &cannotOpen() const { return m_cannotOpen; }

    // What to say when the X display goes away once Qt is connected; empty
    // when the check opened no X connection.
    const QString &lost() const { return m_lost; }

    // The socket of the X connection the check opened, or -1. The server
    // closes it when it goes away, which tells that from a fault of the
    // program's own.
    int x11Socket() const;

    // Closes the X connection the check opened, once Qt runs on another
    // platform. A server that resets when its last client leaves refuses a
    // connection that follows straight on one closed (Xvfb: 13 of 100), so
    // Qt connects while this one is open; on X11 it stays open to watch.
    void close();

private:
    std::optional<QString> m_problem;
    QString m_cannotOpen;
    QString m_lost;
    xcb_connection_t *m_x11 = nullptr;
};

} // namespace griffkompass
