// The first sound: from a click on the chord's name until the audio device
// takes the first samples, which includes loading the sound module. Only the
// first sound of a process loads it, so each run is a process of its own.
// Prints the milliseconds and the peak resident memory before and after, in
// KiB; PULSE_SERVER names the sound server. Built beside the program, where
// the sound module is found.
#include "app/program.h"
#include "app/startup.h"
#include "shown_program.h"
#include "ui/main_window/main_window_layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>

using namespace griffkompass;

namespace {

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication();
    Program program;
    if (!bench::showProgram(program))
        return 1;
    MainWindow &form = program.mainWindow();
    QWidget *root = form.findChild<QWidget *>(layout::kRootButtons[0].objectName); // C
    QWidget *name = form.findChild<QWidget *>(layout::kChordNameBox.name);
    QTest::mouseClick(root, Qt::LeftButton, {}, root->rect().center());
    const long before = peakResidentKiB();

    QElapsedTimer timer;
    qint64 took = -1;
    QObject::connect(&program.sound(), &SoundOutput::started, [&] { took = timer.nsecsElapsed(); });
    timer.start();
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    if (!QTest::qWaitFor([&] { return took >= 0; }, 10000)) {
        std::fprintf(stderr, "the device never took the first samples\n");
        return 1;
    }
    std::printf("%.2f %ld %ld\n", double(took) / 1e6, before, peakResidentKiB());
    return 0;
}
