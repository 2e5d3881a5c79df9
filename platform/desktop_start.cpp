/*
 * Sets up a guard on the display before Qt's connection is used, provided the display reports no
 * problem, then passes that connection to the guard and installs the echo filter.
 */
#include "platform/desktop_start.h"

#include "platform/activation_echo_filter.h"
#include "platform/x11_connection.h"

#include <QCoreApplication>

namespace griffkompass {

DesktopStart::DesktopStart(int argc, char **argv) : m_display(argc, argv)
{
    if (!m_display.problem())
        m_guard.emplace(m_display.cannotOpen(), m_display.lost(), m_display.x11Socket());
}

void DesktopStart::started(QCoreApplication &app)
{
    xcb_connection_t *const connection = x11::qtConnection();
    if (m_guard)
        m_guard->started(connection);
    if (!connection)
        m_display.close();
    // Static because Qt keeps only the pointer, so the filter must outlive this call.
    static ActivationEchoFilter activationEchoFilter;
    app.installNativeEventFilter(&activationEchoFilter);
}

} // namespace griffkompass
