#include "app/startup.h"

#include "app/program.h"
#include "app/user_settings.h"
#include "platform/app_identity.h"
#include "platform/desktop_start.h"
#include "platform/font_configuration.h"
#include "ui/about_box/accessible/about_box_accessibility.h"
#include "ui/design_fonts.h"
#include "ui/main_window/accessible/main_window_accessibility.h"
#include "ui/picture.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <thread>

namespace griffkompass {

void prepareApplication()
{
    // The title the desktop shows for the program. Not the display name:
    // Qt would append that to every window caption.
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kAppId));
    QApplication::setWindowIcon(pictures::windowIcon());
    installFontSubstitutes();
    installMainWindowAccessibility();
    installAboutBoxAccessibility();
}

int runProgram(int argc, char **argv, const std::function<void(Program &)> &started)
{
    DesktopStart desktop(argc, argv);
    if (const auto &reason = desktop.problem()) {
        std::fprintf(stderr, "%s\n", qPrintable(*reason));
        return 1;
    }
    // Read while Qt connects to the display; ready before the first font is asked for.
    std::jthread fontConfiguration(loadFontConfiguration, freeFaces());
    QApplication app(argc, argv);
    desktop.started(app);
    prepareApplication();

    fontConfiguration.join();
    Program program;
    UserSettings settings;
    settings.keep(program.mainWindow());
    program.start();
    if (started)
        started(program);
    return app.exec();
}

} // namespace griffkompass
