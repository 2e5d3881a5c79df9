// The baseline: the smallest Qt Widgets program with a window of the main
// window's size, ending after its first frame.
#include "first_frame.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(727, 415);
    window.show();
    griffkompass::bench::quitAfterFirstFrame(window);
    return app.exec();
}
