#include "platform/desktop_start.h"

#include "platform/activation_echo_filter.h"

#include <QCoreApplication>

namespace griffkompass {

DesktopStart::DesktopStart(int argc, char **argv) : m_display(argc, argv)
{
    if (!m_display.problem())
        m_guard.emplace(m_display.cannotOpen());
}

void DesktopStart::started(QCoreApplication &app)
{
    if (m_guard)
        m_guard->end();
    m_display.close();
    static ActivationEchoFilter activationEchoFilter;
    app.installNativeEventFilter(&activationEchoFilter);
}

} // namespace griffkompass
