#include "program.h"
#include "startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    using namespace griffkompass;
    if (const auto reason = missingDisplay(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(*reason));
        return 1;
    }
    QApplication app(argc, argv);
    prepareApplication(app);

    Program program;
    program.start();
    return app.exec();
}
