// At a device pixel ratio of 2 the window keeps its layout in logical pixels
// and draws its shapes on whole device pixels: the same probes as at scale 1,
// at twice the coordinates, and edges without blur.
#include "program_fixture.h"
#include "ui/fretboard/fretboard_geometry.h"
#include "widget_test_support.h"

#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

class HiDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheSameAtTwiceTheResolution()
    {
        ProgramFixture program;
        QVERIFY(program.start());
        MainWindow &form = program.mainWindow();
        QCOMPARE(form.devicePixelRatio(), 2.0);
        QCOMPARE(form.size(), QSize(727, 415));

        form.selectRoot(RootNote::D);
        form.selectRow(2); // D7
        const QPixmap pixmap = form.grab();
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(1454, 830));
        const auto at = [&](QPoint logical) { return image.pixelColor(logical * 2); };

        const QColor yellow("#ffff00"), lime("#00ff00"), form_(formColour(form.palette()));
        QCOMPARE(at({193, 361}), yellow); // root button D
        QCOMPARE(at({558, 148}), yellow); // row 2
        QCOMPARE(at({558, 100}), form_);  // row 0
        QCOMPARE(at(board::dotBox(2, 1).center() - QPoint(0, 8)), lime);

        // The e' string line fills device rows 288 to 305 exactly.
        const QRect line = board::stringLine(1);
        const int x = 2 * 170;
        QCOMPARE(image.pixelColor(x, 2 * line.top()), yellow);
        QCOMPARE(image.pixelColor(x, 2 * (line.bottom() + 1) - 1), yellow);
        QVERIFY(image.pixelColor(x, 2 * line.top() - 1) != yellow);
        QVERIFY(image.pixelColor(x, 2 * (line.bottom() + 1)) != yellow);

        // A frame's black outline is one logical pixel: two device pixels, both black.
        QCOMPARE(image.pixelColor(2 * 600, 2 * 48), QColor(Qt::black));
        QCOMPARE(image.pixelColor(2 * 600, 2 * 48 + 1), QColor(Qt::black));
        QCOMPARE(image.pixelColor(2 * 600, 2 * 48 + 2), QColor(Qt::white));
    }
};

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
