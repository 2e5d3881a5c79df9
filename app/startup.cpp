#include "startup.h"

#include "design_fonts.h"
#include "program.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace griffkompass {

namespace {
bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}
} // namespace

std::optional<QString> missingDisplay(int argc, char **argv)
{
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "-platform")
            return std::nullopt;
    }
    return QStringLiteral("Griffkompass braucht eine grafische Oberfläche, aber es ist keine "
                          "Anzeige da (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt).");
}

void prepareApplication(QApplication &)
{
    // The title the desktop shows for the program. Not the display name:
    // Qt would append that to every window caption.
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tonello.Griffkompass"));
    // Formats named, so that Qt need not ask every image plugin.
    QApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/icon-16.png"), "PNG")));
    installFontSubstitutes();
}

int runProgram(int argc, char **argv, const std::function<void(Program &)> &started)
{
    if (const auto reason = missingDisplay(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(*reason));
        return 1;
    }
    QApplication app(argc, argv);
    prepareApplication(app);

    Program program;
    program.start();
    if (started)
        started(program);
    return app.exec();
}

} // namespace griffkompass
