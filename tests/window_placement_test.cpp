// Where a window's frame goes over a rectangle: centred, but never with its
// title bar above or left of the desktop's edge.
#include "ui/window_placement.h"

#include <QTest>

using namespace griffkompass;

// Each row of the data method becomes one run of the test, which Qt pairs with it by the _data
// suffix.
class WindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void centredButNeverBeyondTheOrigin_data()
    {
        // Rows stream their values in this column order, and the test fetches them by these names.
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("within");
        QTest::addColumn<QPoint>("topLeft");
        const QSize mainFrame(729, 436), aboutFrame(378, 132);
        const QRect fullHd(0, 0, 1920, 1080);
        // Across, (1920 - 729) / 2 is 595.5, expected as 595; down, (1080 - 436) / 2 is 322.
        QTest::newRow("one monitor") << fullHd << mainFrame << fullHd << QPoint(595, 322);
        QTest::newRow("right monitor of two") << QRect(1920, 0, 1920, 1080) << mainFrame
                                              << QRect(1920, 0, 1920, 1080) << QPoint(2515, 322);
        // Negative coordinates inside the bounds stay: -1920 + 595.5 is -1324.5, expected as
        // -1324.
        QTest::newRow("monitor left of the origin")
            << QRect(-1920, 0, 1920, 1080) << mainFrame << QRect(-1920, 0, 1920, 1080)
            << QPoint(-1324, 322);
        // Plain centring would give -44.5 and -18, so both stop at 0.
        QTest::newRow("monitor smaller than the window")
            << QRect(0, 0, 640, 400) << mainFrame << QRect(0, 0, 640, 400) << QPoint(0, 0);
        // Here 100 + (729 - 378) / 2 is 275.5, expected as 276.
        QTest::newRow("about box over the main window")
            << QRect(100, 100, 729, 436) << aboutFrame << fullHd << QPoint(276, 252);
        // Centring gives -289 and -216, outside the desktop on both axes.
        QTest::newRow("about box, owner in the top-left corner")
            << QRect(-300, -200, 400, 100) << aboutFrame << fullHd << QPoint(0, 0);
    }
    void centredButNeverBeyondTheOrigin()
    {
        QFETCH(QRect, over);
        QFETCH(QSize, frame);
        QFETCH(QRect, within);
        QFETCH(QPoint, topLeft);
        QCOMPARE(placement::centredTopLeft(over, frame, within), topLeft);
    }
};

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
