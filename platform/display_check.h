#pragma once

#include <QString>

#include <optional>

struct xcb_connection_t;

namespace griffkompass {

// Whether the program can show a window, checked before Qt starts, since Qt
// aborts when its platform cannot connect: no display named at all, or none
// of the named ones can be opened. A platform chosen with -platform or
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

    // Closes the X connection the check opened, once Qt has its own. A
    // server that resets when its last client leaves refuses a connection
    // that follows straight on one closed (Xvfb: 13 of 100), so Qt connects
    // while this one is open.
    void close();

private:
    std::optional<QString> m_problem;
    QString m_cannotOpen;
    xcb_connection_t *m_x11 = nullptr;
};

} // namespace griffkompass
