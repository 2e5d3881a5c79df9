// What a click costs: a root button and a list row, each timed from the
// mouse event until the window's repaint is done, in one process on the
// offscreen platform unless QT_QPA_PLATFORM names another.
//   click_bench [CLICKS]      prints medians and extremes
//   click_bench --callgrind   one click of each under callgrind's client
//                             requests: run with --instr-atstart=no
// With GRIFFKOMPASS_BENCH_READY set to a file, the clicks begin once that
// file exists: an accessibility client makes it when it has read the window.
#include "app/program.h"
#include "app/startup.h"
#include "shown_program.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/main_window/main_window_layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace griffkompass;

namespace {

// By the name the main window's layout gives it.
QWidget *control(const MainWindow &form, const char *name)
{
    return form.findChild<QWidget *>(QString::fromLatin1(name));
}

// Counts the board's paints, to be sure a click was drawn.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A click and the repaint it causes, as the event loop would do both.
void clickAndRepaint(QWidget *target)
{
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QCoreApplication::sendPostedEvents();
}

Q_NEVER_INLINE void measuredClick(QWidget *target) { clickAndRepaint(target); }

struct Stats
{
    double median, min, max;
};

// Waits, handling events, for the file GRIFFKOMPASS_BENCH_READY names.
bool waitUntilReady()
{
    const QString ready = qEnvironmentVariable("GRIFFKOMPASS_BENCH_READY");
    QElapsedTimer waited;
    waited.start();
    while (!ready.isEmpty() && !QFileInfo::exists(ready)) {
        if (waited.elapsed() > 120000)
            return false;
        QTest::qWait(20);
    }
    return true;
}

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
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
    if (!waitUntilReady()) {
        std::fprintf(stderr, "the accessibility client never read the window\n");
        return 1;
    }
    const auto rootButton = [&](int i) {
        return control(form, layout::kRootButtons[i].objectName);
    };
    const auto rowCaption = [&](int i) { return control(form, layout::kListRows[i].captionName); };
    PaintCounter counter;
    form.board()->installEventFilter(&counter);

    // Warm up every path once.
    for (int root = 0; root < 7; ++root) {
        clickAndRepaint(rootButton(root));
        for (int row = 0; row < kClickableRowCount; ++row)
            clickAndRepaint(rowCaption(row));
    }

    if (argc > 1 && std::strcmp(argv[1], "--callgrind") == 0) {
        clickAndRepaint(rootButton(0));
        CALLGRIND_START_INSTRUMENTATION;
        measuredClick(rootButton(1)); // C to D
        CALLGRIND_DUMP_STATS_AT("root click");
        measuredClick(rowCaption(2)); // D to D7
        CALLGRIND_DUMP_STATS_AT("row click");
        CALLGRIND_STOP_INSTRUMENTATION;
        return 0;
    }

    const int clicks = argc > 1 ? std::max(7, std::atoi(argv[1])) : 2000;
    std::vector<double> rootTimes, rowTimes;
    QElapsedTimer timer;
    for (int i = 0; i < clicks; ++i) {
        const int before = counter.paints;
        timer.start();
        clickAndRepaint(rootButton(i % 7));
        rootTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        // A root click always redraws the board: the previous root differs.
        if (counter.paints == before) {
            std::fprintf(stderr, "a root click was not drawn\n");
            return 1;
        }
        timer.start();
        clickAndRepaint(rowCaption(1 + i % 5));
        rowTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const Stats root = stats(rootTimes), row = stats(rowTimes);
    std::printf("| root click until painted | %.3f ms (%.3f–%.3f) |\n", root.median, root.min,
                root.max);
    std::printf("| row click until painted | %.3f ms (%.3f–%.3f) |\n", row.median, row.min,
                row.max);
    return 0;
}
