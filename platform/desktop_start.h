#pragma once

#include "platform/display_check.h"
#include "platform/platform_start_guard.h"

#include <QString>

#include <optional>

class QCoreApplication;

namespace griffkompass {

// What the program does below the toolkit to start on a desktop, in the
// order it must be done. Made before the application: checks the display,
// since Qt aborts when it cannot connect, and then watches Qt's platform
// start, and for the rest of the program the X server going away. Once the
// application is made, started() installs what works around Qt on X11.
class DesktopStart
{
public:
    DesktopStart(int argc, char **argv);

    // Why the program cannot show a window; nothing when it can.
    const std::optional<QString> &problem() const { return m_display.problem(); }

    // The application has connected to the display.
    void started(QCoreApplication &app);

private:
    DisplayCheck m_display;
    std::optional<PlatformStartGuard> m_guard;
};

} // namespace griffkompass
