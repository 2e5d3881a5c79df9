// The first sound's cost in memory: the peak resident memory before a click
// on the chord's name and once the audio device has taken the sound's first
// samples, in KiB. Only the first sound of a process loads the sound module,
// so each run is a process of its own. PULSE_SERVER names the sound server.
// Built beside the program, where the sound module is found. The time from
// click to sound is sound_latency_bench's, measured where it is heard.
#include "app/program.h"
#include "app/startup.h"
#include "shown_program.h"
#include "ui/main_window/main_window_layout.h"

#include <QApplication>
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

    bool started = false;
    QObject::connect(&program.sound(), &SoundOutput::started, [&] { started = true; });
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    if (!QTest::qWaitFor([&] { return started; }, 10000)) {
        std::fprintf(stderr, "the device never took the first samples\n");
        return 1;
    }
    std::printf("%ld %ld\n", before, peakResidentKiB());
    return 0;
}
