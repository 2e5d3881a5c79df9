#include "app/startup.h"

#include "app/activation_echo_filter.h"
#include "app/app_identity.h"
#include "app/display_check.h"
#include "app/font_configuration_loader.h"
#include "app/platform_start_guard.h"
#include "app/program.h"
#include "ui/about_box/accessible/about_box_accessibility.h"
#include "ui/design_fonts.h"
#include "ui/main_window/accessible/main_window_accessibility.h"
#include "ui/picture.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace griffkompass {

void prepareApplication(QApplication &app)
{
    // The title the desktop shows for the program. Not the display name:
    // Qt would append that to every window caption.
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kAppId));
    QApplication::setWindowIcon(pictures::windowIcon());
    installFontSubstitutes();
    installMainWindowAccessibility();
    installAboutBoxAccessibility();
    static ActivationEchoFilter activationEchoFilter;
    app.installNativeEventFilter(&activationEchoFilter);
}

int runProgram(int argc, char **argv, const std::function<void(Program &)> &started)
{
    DisplayCheck display(argc, argv);
    if (const auto &reason = display.problem()) {
        std::fprintf(stderr, "%s\n", qPrintable(*reason));
        return 1;
    }
    FontConfigurationLoader fontConfiguration(freeFaces());
    PlatformStartGuard platformStart(display.cannotOpen());
    QApplication app(argc, argv);
    platformStart.end();
    display.close();
    prepareApplication(app);

    fontConfiguration.wait();
    Program program;
    program.start();
    if (started)
        started(program);
    return app.exec();
}

} // namespace griffkompass
