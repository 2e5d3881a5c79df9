// The built program in a real X window under a real window manager, driven
// by xdotool at the window's own coordinates, checked by pixels on screen.
// Run through end_to_end/with-desktop, which provides the display.
#include "desktop_tools.h"
#include "ui/fretboard/fretboard_geometry.h"

#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace griffkompass::testing::desktop;

namespace {

QPoint dotProbe(int k, int f) { return griffkompass::board::dotBox(k, f).center() - QPoint(0, 8); }

const QColor kYellow("#ffff00"), kLime("#00ff00"), kOlive("#808000"), kGray("#808080"),
    kBlue("#0000ff"), kMediumGray("#a0a0a4"), kForm("#b8b8b8");

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

    QProcess m_program;
    QString m_window;
    QPoint m_origin; // the client area's top-left on the screen
    int m_step = 0;
    QString m_shots;
    QString m_errors; // what the program has written to stderr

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

    // The name cells stand left on the designed board, right on the mirrored
    // one; the h cell is medium gray.
    static QList<QPair<QPoint, QColor>> designedBoard()
    {
        return {{{46, 162}, kMediumGray}, {{466, 162}, kForm}};
    }
    static QList<QPair<QPoint, QColor>> mirroredBoard()
    {
        return {{{46, 162}, kForm}, {{466, 162}, kMediumGray}};
    }

    bool startWithConfig(const QString &configHome)
    {
        m_errors.clear();
        stopProgram(m_program); // what a failed case left
        if (!startProgram(m_program, QStringLiteral(GRIFFKOMPASS_PROGRAM),
                          {{"XDG_CONFIG_HOME", configHome}}, QProcess::SeparateChannels))
            return false;
        m_window = findWindow(" Griffkompass - Tonello System");
        if (m_window.isEmpty())
            return false;
        run("xdotool", {"windowactivate", "--sync", m_window});
        m_origin = clientRect(m_window).topLeft();
        return true;
    }

    // The program's lines about its settings on stderr so far.
    int settingsWords()
    {
        m_errors += QString::fromUtf8(m_program.readAllStandardError());
        int lines = 0;
        for (const QString &line : m_errors.split('\n')) {
            if (line.startsWith("Griffkompass: Einstellungen"))
                ++lines;
        }
        return lines;
    }
    bool waitForSettingsWords(int lines)
    {
        for (int i = 0; i < 50 && settingsWords() < lines; ++i)
            QTest::qWait(100);
        if (settingsWords() != lines)
            qWarning("stderr: %s", qPrintable(m_errors));
        return settingsWords() == lines;
    }

    // Closes the window as a user does; the program ends well, having said
    // about its settings exactly `lines` lines.
    void closeAndExpectWords(int lines)
    {
        run("wmctrl", {"-i", "-c", m_window});
        QVERIFY(m_program.waitForFinished(10000));
        QCOMPARE(m_program.exitCode(), 0);
        QCOMPARE(settingsWords(), lines);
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

    // The board for the left hand, chosen by L, is there again at the next
    // start, from the user's configuration folder.
    void leftHandedChoiceSurvivesARestart()
    {
        QTemporaryDir config;
        QVERIFY(config.isValid());
        QVERIFY(startWithConfig(config.path()));
        QVERIFY(waitForPixels("designed", designedBoard()));
        run("xdotool", {"key", "l"});
        QVERIFY(waitForPixels("left-handed", mirroredBoard()));
        QFile file(config.filePath("griffkompass/griffkompass.conf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("leftHanded=true"));
        file.close();
        closeAndExpectWords(0);

        QVERIFY(startWithConfig(config.path()));
        QVERIFY(waitForPixels("left-handed-after-restart", mirroredBoard()));
        closeAndExpectWords(0);
    }

    // A settings file that cannot be read or makes no sense: the design,
    // one German line, the window as always; L still mirrors the board and
    // writes the file anew.
    void damagedSettingsShowTheDesign_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: a folder in the file's place
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12);
        QTest::newRow("a value that is no choice") << QByteArray("[board]\nleftHanded=ja\n");
        QTest::newRow("a line without its value") << QByteArray("[board]\nleftHanded\n");
        QTest::newRow("a folder in its place") << QByteArray();
    }
    void damagedSettingsShowTheDesign()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir config;
        QVERIFY(config.isValid() && QDir(config.path()).mkpath("griffkompass"));
        const QString path = config.filePath("griffkompass/griffkompass.conf");
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        QVERIFY(startWithConfig(config.path()));
        QVERIFY(waitForPixels("damaged-settings", designedBoard()));
        QVERIFY(waitForSettingsWords(1));
        run("xdotool", {"key", "l"});
        QVERIFY(waitForPixels("damaged-settings-left-handed", mirroredBoard()));
        run("xdotool", {"key", "l", "l"});
        QVERIFY(waitForPixels("damaged-settings-left-handed-again", mirroredBoard()));
        closeAndExpectWords(1);
    }

    // Where nothing can be written, L still mirrors the board for this run,
    // told once; the next start shows the design.
    void unwritableSettingsAreToldOnce()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // A file where the configuration folder should be: no one, not even
        // root, can make the program's folder in it.
        QFile blocker(home.filePath("config"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(startWithConfig(blocker.fileName()));
        QVERIFY(waitForPixels("unwritable", designedBoard()));
        run("xdotool", {"key", "l"});
        QVERIFY(waitForPixels("unwritable-left-handed", mirroredBoard()));
        QVERIFY(waitForSettingsWords(1));
        run("xdotool", {"key", "l", "l"});
        QVERIFY(waitForPixels("unwritable-left-handed-again", mirroredBoard()));
        closeAndExpectWords(1);

        QVERIFY(startWithConfig(blocker.fileName()));
        QVERIFY(waitForPixels("unwritable-restarted", designedBoard()));
        closeAndExpectWords(0);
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
