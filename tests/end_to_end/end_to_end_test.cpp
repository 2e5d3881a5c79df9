// The built program in a real X window under a real window manager, driven
// by xdotool at the window's own coordinates, checked by pixels on screen.
// Run through end_to_end/with-desktop, which provides the display.
#include "desktop_tools.h"
#include "ui/fretboard/fretboard_geometry.h"

#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTest>

using namespace griffkompass::testing::desktop;

namespace {

QPoint dotProbe(int k, int f) { return griffkompass::board::dotBox(k, f).center() - QPoint(0, 8); }

const QColor kYellow("#ffff00"), kLime("#00ff00"), kOlive("#808000"), kGray("#808080"),
    kBlue("#0000ff");

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

    QProcess m_program;
    QString m_window;
    QPoint m_origin; // the client area's top-left on the screen
    int m_step = 0;
    QString m_shots;

    QImage grab(const QPoint &origin, QSize size) { return grabScreen({origin, size}); }

    // Polls the screen until every probe shows its colour, then keeps a shot.
    bool waitForPixels(const QString &step, const QList<QPair<QPoint, QColor>> &probes)
    {
        QImage image;
        QString mismatch;
        for (int i = 0; i < 50; ++i) {
            image = grab(m_origin, {727, 415});
            mismatch.clear();
            for (const auto &[point, colour] : probes) {
                if (image.pixelColor(point) != colour) {
                    mismatch = QStringLiteral("(%1, %2) is %3, not %4")
                                   .arg(point.x())
                                   .arg(point.y())
                                   .arg(image.pixelColor(point).name(), colour.name());
                    break;
                }
            }
            if (mismatch.isEmpty())
                break;
            QTest::qWait(100);
        }
        image.save(QDir(m_shots).filePath(QStringLiteral("%1-%2.png").arg(++m_step).arg(step)));
        if (!mismatch.isEmpty())
            qWarning("%s: %s", qPrintable(step), qPrintable(mismatch));
        return mismatch.isEmpty();
    }

    void clickAt(QPoint p)
    {
        run("xdotool", {"mousemove", "--window", m_window, QString::number(p.x()),
                        QString::number(p.y()), "click", "1"});
    }

    int countColour(const QRect &area, const QColor &colour)
    {
        const QImage image = grab(m_origin + area.topLeft(), area.size());
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run through with-desktop");
        m_shots = qEnvironmentVariable("GRIFFKOMPASS_SHOTS", QDir::currentPath() + "/e2e-shots");
        QDir().mkpath(m_shots);
        QVERIFY(startProgram(m_program, QStringLiteral(GRIFFKOMPASS_PROGRAM)));
    }

    void windowAppearsWithItsExactTitle()
    {
        m_window = findWindow(" Griffkompass - Tonello System");
        QVERIFY2(!m_window.isEmpty(), "no window with the main window's title");
        const QString netName = run("xprop", {"-id", m_window, "_NET_WM_NAME"});
        QCOMPARE(netName, "_NET_WM_NAME(UTF8_STRING) = \" Griffkompass - Tonello System\"");
        QCOMPARE(run("xdotool", {"getwindowname", m_window}), " Griffkompass - Tonello System");
        m_origin = clientRect(m_window).topLeft();
        const QString info = run("xwininfo", {"-id", m_window});
        QVERIFY2(info.contains("Width: 727") && info.contains("Height: 415"), qPrintable(info));
        // The start state: blank board, nothing highlighted.
        QVERIFY(waitForPixels("start", {{{193, 361}, QColor("#c0c0c0")}, {{380, 137}, kGray}}));
    }

    // A task bar or window switcher picks the size that fits from the icon
    // the window gives the window manager.
    void windowIconHoldsEverySizePainted()
    {
        // xprop reads only the first part of a long property unless told more.
        const QString icon = run("xprop", {"-len", "16777216", "-id", m_window, "_NET_WM_ICON"});
        QStringList sizes;
        const QRegularExpression size("Icon \\((\\d+ x \\d+)\\):");
        for (auto it = size.globalMatch(icon); it.hasNext();)
            sizes << it.next().captured(1);
        QCOMPARE(sizes, QStringList({"16 x 16", "32 x 32", "48 x 48", "64 x 64", "128 x 128",
                                     "256 x 256"}));
    }

    void rootDShowsItsChord()
    {
        clickAt({204, 382});
        QVERIFY(waitForPixels("D", {{{193, 361}, kYellow},     // root button D
                                    {{558, 100}, kYellow},     // row 0
                                    {dotProbe(1, 2), kYellow}, // e' in fret 2
                                    {dotProbe(2, 3), kLime}}));
    }

    void rowTwoShowsD7()
    {
        clickAt({536, 139});
        QVERIFY(waitForPixels("D7", {{{558, 148}, kYellow},
                                     {{193, 361}, kYellow},
                                     {dotProbe(2, 1), kLime},
                                     {dotProbe(1, 2), QColor(kYellow)}}));
        QVERIFY(countColour({344, 24, 121, 57}, kBlue) > 50); // the blue name "D7"
    }

    void stringLineNamesTheStringAndKeepsTheBoard()
    {
        clickAt(griffkompass::board::stringLine(1).center()); // on the e' string
        QVERIFY(waitForPixels("string", {{dotProbe(2, 1), kLime}, {{558, 148}, kYellow}}));
        for (int i = 0; i < 20 && countColour({344, 24, 121, 57}, kBlue) > 0; ++i)
            QTest::qWait(100);
        QCOMPARE(countColour({344, 24, 121, 57}, kBlue), 0); // the name box is empty
    }

    void helpOverlayShowsAndHides()
    {
        clickAt({29, 379});
        QVERIFY(waitForPixels("help", {{{380, 137}, kOlive}, {{100, 125}, kOlive}}));
        clickAt({100, 125});
        QVERIFY(waitForPixels("help-hidden", {{{380, 137}, kGray}, {dotProbe(2, 1), kLime}}));
    }

    void infoShowsTheAboutBoxAndEnterHidesIt()
    {
        clickAt({72, 396});
        const QString about = findWindow("Info Tonello System");
        QVERIFY2(!about.isEmpty(), "the about box did not show");
        const QImage box = grab(clientRect(about).topLeft(), {376, 111});
        box.save(QDir(m_shots).filePath(QStringLiteral("%1-about.png").arg(++m_step)));
        QCOMPARE(box.pixelColor(375, 50), kOlive);
        run("xdotool", {"windowactivate", "--sync", about, "key", "Return"});
        QVERIFY2(findWindow("Info Tonello System", false).isEmpty(),
                 "Enter left the about box open");
    }

    void closingTheWindowThroughTheWindowManagerEndsTheProgram()
    {
        run("wmctrl", {"-i", "-c", m_window});
        QVERIFY(m_program.waitForFinished(10000));
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }

    void cleanupTestCase()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
