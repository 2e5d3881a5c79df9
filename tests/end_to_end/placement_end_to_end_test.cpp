// Where the program's windows open on a real X display with a window
// manager: the main window's frame centred on the monitor with the mouse
// pointer, wholly on it, and the about box's frame centred over the main
// window's. Run through end_to_end/with-desktop, once with one monitor and
// once with two side by side.
#include "desktop_tools.h"

#include <QTest>

using namespace griffkompass::testing::desktop;

namespace {

// How far apart two centres are, along the worse axis.
int offCentre(const QRect &a, const QRect &b)
{
    const QPointF d = QRectF(a).center() - QRectF(b).center();
    return int(std::ceil(std::max(std::abs(d.x()), std::abs(d.y()))));
}

// The window's frame once it is centred over `over`, or as it is after five
// seconds: where the window manager did not tell the frame in time, the
// window moves once more after it has been framed.
std::optional<QRect> settledFrame(const QString &window, const QRect &over)
{
    std::optional<QRect> frame;
    for (int i = 0; i < 50; ++i) {
        frame = frameRect(window);
        if (!frame || offCentre(*frame, over) <= 2)
            break;
        QTest::qWait(100);
    }
    return frame;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class PlacementEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!monitors().isEmpty(), "run through with-desktop"); }

    void windowsOpenCentredOnTheMonitorWithThePointer_data()
    {
        QTest::addColumn<QRect>("monitor");
        for (const QRect &monitor : monitors())
            QTest::newRow(qPrintable("pointer on " + describe(monitor))) << monitor;
    }
    void windowsOpenCentredOnTheMonitorWithThePointer()
    {
        QFETCH(QRect, monitor);
        const QPoint pointer = monitor.topLeft() + QPoint(50, 50);
        run("xdotool", {"mousemove", QString::number(pointer.x()), QString::number(pointer.y())});

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(GRIFFKOMPASS_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        auto end = qScopeGuard([&] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });

        const QString window = findWindow(" Griffkompass - Tonello System");
        QVERIFY2(!window.isEmpty(), "the main window did not show");
        const std::optional<QRect> frame = settledFrame(window, monitor);
        QVERIFY2(frame, "the window manager gave no frame extents");
        const QString where = describe(*frame) + " on " + describe(monitor);
        QVERIFY2(monitor.contains(*frame), qPrintable(where));
        QVERIFY2(offCentre(*frame, monitor) <= 2, qPrintable(where));

        // Info, at its place in the client area, in the screen's pixels.
        const double scale =
            qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        const QPoint info = clientRect(window).topLeft() + QPoint(72, 396) * scale;
        run("xdotool",
            {"mousemove", QString::number(info.x()), QString::number(info.y()), "click", "1"});
        const QString about = findWindow("Info Tonello System");
        QVERIFY2(!about.isEmpty(), "the about box did not show");
        const std::optional<QRect> aboutFrame = settledFrame(about, *frame);
        QVERIFY(aboutFrame);
        QVERIFY2(offCentre(*aboutFrame, *frame) <= 2,
                 qPrintable(describe(*aboutFrame) + " over " + describe(*frame)));

        run("wmctrl", {"-i", "-c", window});
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(PlacementEndToEndTest)
#include "placement_end_to_end_test.moc"
