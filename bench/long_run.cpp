// Random clicks on every control of both windows in one process, on the
// offscreen platform, reporting resident memory along the way.
//   long_run [CLICKS] [SEED]     (default 100000 clicks)
// With a few hundred clicks it is also the program that the memory check
// runs under valgrind.
#include "app/program.h"
#include "app/startup.h"
#include "shown_program.h"
#include "ui/about_box/about_box_layout.h"
#include "ui/design_button.h"
#include "ui/design_label.h"
#include "ui/main_window/main_window_layout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

using namespace griffkompass;

namespace {

// Pages resident now, from /proc, in KiB.
long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The link would start a browser; this takes its requests instead.
class UrlSink : public QObject
{
    Q_OBJECT

public:
    int opened = 0;

public slots:
    void open(const QUrl &) { ++opened; }
};

void click(QWidget *w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents(); // the repaint and window-system events, as the loop would
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const long clicks = argc > 1 ? std::atol(argv[1]) : 100000;
    const quint32 seed = argc > 2 ? quint32(std::atol(argv[2])) : 1;
    QApplication app(argc, argv);
    prepareApplication();
    UrlSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &sink, "open");

    Program program;
    if (!bench::showProgram(program))
        return 1;
    MainWindow &form = program.mainWindow();
    program.aboutBox().showAbout(); // so that its OK button exists
    program.aboutBox().hide();

    // Every label, the Info button, the board and OK: targets in both windows.
    std::vector<QWidget *> targets;
    for (QWidget *label : form.findChildren<QWidget *>()) {
        const bool text = qobject_cast<DesignLabel *>(label) || qobject_cast<DesignButton *>(label);
        if (text && label->window() == &form)
            targets.push_back(label);
    }
    targets.push_back(form.findChild<QPushButton *>(layout::kInfoButtonName));
    QWidget *board = form.findChild<QWidget *>(QStringLiteral("FretboardView"));
    QWidget *ok = program.aboutBox().findChild<QPushButton *>(layout::about::kOkButtonName);

    QRandomGenerator random(seed);
    const long warmUp = std::min(clicks / 10, 1000L);
    long afterWarmUp = 0;
    for (long i = 0; i < clicks; ++i) {
        const quint32 pick = random.bounded(quint32(targets.size() + 2));
        if (pick < targets.size()) {
            QWidget *target = targets[pick];
            if (target->isVisible())
                click(target, target->rect().center());
        } else if (pick == targets.size()) {
            // Anywhere on the board: on a string line or between them.
            click(board, QPoint(int(random.bounded(board->width())),
                                int(random.bounded(board->height()))));
        } else if (ok->isVisible()) {
            click(ok, ok->rect().center());
        }
        if (i + 1 == warmUp)
            afterWarmUp = residentKiB();
        if (i + 1 == warmUp || (i + 1) % std::max(clicks / 10, 1L) == 0)
            std::printf("resident after %ld clicks: %ld KiB\n", i + 1, residentKiB());
    }
    const long atEnd = residentKiB();
    std::printf("resident after %ld clicks: %ld KiB (%+ld KiB since the warm-up); %d pages "
                "opened\n",
                clicks, atEnd, atEnd - afterWarmUp, sink.opened);
    return 0;
}

#include "long_run.moc"
