// What desktops do around the program that its windows must not follow: a
// double-click is no second click, and a right-to-left desktop (-reverse, or
// a right-to-left language) does not mirror the fixed left-to-right layout.
// The application is made with -reverse.
#include "app/program.h"
#include "designed_controls.h"
#include "url_catcher.h"
#include "widget_test_support.h"

#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

// Both windows as a user sees them after D and D7 (with its mute marks), with
// the help shown, and the about box.
QList<QImage> windowsAfterClicks()
{
    Program program;
    program.start();
    MainWindow &form = program.mainWindow();
    form.selectRoot(RootNote::D);
    form.selectRow(2);
    QList<QImage> shots{grabImage(form)};
    form.showHelp();
    shots << grabImage(form);
    program.aboutBox().showAbout();
    shots << grabImage(program.aboutBox());
    return shots;
}

} // namespace

class DesktopHabitsTest : public QObject
{
    Q_OBJECT

    UrlCatcher m_opened;

private slots:
    void initTestCase()
    {
        pinStyleAndPalette();
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    }

    void doubleClickOnTheLinkOpensItOnce()
    {
        Program program;
        program.start();
        MainWindow &form = program.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *link = form.findChild<QWidget *>(kLinkLabel);
        QVERIFY(link);
        const QPoint at = link->geometry().center();
        // Through the window, so that Qt itself makes the second press a
        // double-click, as it does for a real mouse.
        QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(m_opened.urls.size(), 1);
        // A later single click opens it again.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at, 1000);
        QCOMPARE(m_opened.urls.size(), 2);
    }

    void rightToLeftDesktopLeavesEveryPixel()
    {
        const QList<QImage> reversed = windowsAfterClicks();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        const QList<QImage> leftToRight = windowsAfterClicks();
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const char *const shots[] = {"main window", "main window with help", "about box"};
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(reversed[i] == leftToRight[i], shots[i]);
        }
    }
};

int main(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    char reverse[] = "-reverse";
    args.push_back(reverse);
    int count = int(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    DesktopHabitsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_habits_test.moc"
