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
    const bool onX11 = x11::qtConnection() != nullptr;
    if (m_guard)
        m_guard->started(onX11);
    if (!onX11)
        m_display.close();
    static ActivationEchoFilter activationEchoFilter;
    app.installNativeEventFilter(&activationEchoFilter);
}

} // namespace griffkompass
