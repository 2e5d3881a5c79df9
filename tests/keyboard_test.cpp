// The keyboard beside the mouse: the focus chain, Space and Return on the
// focused control, the letter shortcuts, F1 and Escape, the board's arrows,
// and the focus mark, which shows only while the keyboard holds the focus.
#include "chord_announcer.h"
#include "designed_controls.h"
#include "fretboard_geometry.h"
#include "fretboard_view.h"
#include "program.h"
#include "widget_test_support.h"
#include "window_state.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QtTest>

using namespace griffkompass;
using namespace griffkompass::testing;

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

namespace {

void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

const QStringList kReadingOrderAfterD = {
    "Label1",        "Label27", "Label28", "Label29",
    "Label30",       "Label31", "Label32", // roots
    "Label4",        "Label63",            // reset, link
    "FretboardView", "Label12", "Label3",  "Label8",
    "Label9",        "Label10", "Label11", // board, rows
    "Label83",       "Button1",            // "?", Info
};

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

    Program *m_program = nullptr;
    UrlCatcher m_catcher;

    MainWindow &form() { return m_program->mainWindow(); }
    AboutBox &about() { return m_program->aboutBox(); }
    QLabel *label(const char *name) { return labelNamed(form(), name); }
    QPushButton *info() { return form().findChild<QPushButton *>("Button1"); }
    QString focused()
    {
        const QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    // As a keyboard does: to whatever holds the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &form(), k, modifiers);
    }
    void tabTo(const QString &name)
    {
        for (int i = 0; i < 30 && focused() != name; ++i)
            key(Qt::Key_Tab);
        QCOMPARE(focused(), name);
    }
    Program *startProgram()
    {
        auto *program = new Program;
        program->start();
        QApplication::setActiveWindow(&program->mainWindow());
        return program;
    }

private slots:
    void initTestCase()
    {
        pinStyleAndPalette();
        QDesktopServices::setUrlHandler("http", &m_catcher, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("http"); }
    void init()
    {
        m_catcher.urls.clear();
        m_program = startProgram();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup() { delete m_program; }

    void tabAndShiftTabFollowTheReadingOrder()
    {
        // Before any root, the empty rows are left out.
        QCOMPARE(focused(), "Button1");
        QStringList visited;
        for (int i = 0; i < 12; ++i) {
            key(Qt::Key_Tab);
            visited << focused();
        }
        QCOMPARE(visited, QStringList({"Label1", "Label27", "Label28", "Label29", "Label30",
                                       "Label31", "Label32", "Label4", "Label63", "FretboardView",
                                       "Label83", "Button1"}));

        click(label("Label27")); // D fills rows 0 to 5
        visited.clear();
        for (qsizetype i = 0; i < kReadingOrderAfterD.size(); ++i) {
            key(Qt::Key_Tab);
            visited << focused();
        }
        QCOMPARE(visited, kReadingOrderAfterD);
        visited.clear();
        for (qsizetype i = 0; i < kReadingOrderAfterD.size(); ++i) {
            visited.prepend(focused());
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCOMPARE(visited, kReadingOrderAfterD);
    }

    void spaceAndReturnOnTheFocusedControlActAsAClick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("root D, Space") << "Label27" << int(Qt::Key_Space);
        QTest::newRow("root H, Return") << "Label32" << int(Qt::Key_Return);
        QTest::newRow("row 2, Space") << "Label8" << int(Qt::Key_Space);
        QTest::newRow("row 5, keypad Enter") << "Label11" << int(Qt::Key_Enter);
        QTest::newRow("reset, Space") << "Label4" << int(Qt::Key_Space);
        QTest::newRow("?, Return") << "Label83" << int(Qt::Key_Return);
        QTest::newRow("board, Space") << "FretboardView" << int(Qt::Key_Space);
    }
    void spaceAndReturnOnTheFocusedControlActAsAClick()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        // The same start in two windows: keys in one, the mouse in the other.
        std::unique_ptr<Program> mouse(startProgram());
        click(label("Label31"));
        click(labelNamed(mouse->mainWindow(), "Label31"));
        QApplication::setActiveWindow(&form());
        QVERIFY(QTest::qWaitForWindowActive(&form()));

        tabTo(control);
        this->key(Qt::Key(key));
        if (control == "FretboardView") // a click on the top string
            QTest::mouseClick(mouse->mainWindow().board(), Qt::LeftButton, {},
                              QPoint(300, 148) - board::kBounds.topLeft());
        else
            click(mouse->mainWindow().findChild<QWidget *>(control));
        QCOMPARE(windowState(form()), windowState(mouse->mainWindow()));
        QCOMPARE(focused(), control); // the key leaves the focus where it is
    }

    void spaceOnTheLinkOpensTheHomePage()
    {
        tabTo("Label63");
        key(Qt::Key_Space);
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl("http://" + QString(settings::kHomePage))});
    }

    void returnAndSpacePressInfoAtStartAndAfterAnyMouseClick_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<int>("key");
        QTest::newRow("at start, Return") << "" << int(Qt::Key_Return);
        QTest::newRow("at start, Space") << "" << int(Qt::Key_Space);
        QTest::newRow("root, Return") << "Label27" << int(Qt::Key_Return);
        QTest::newRow("row, Space") << "Label12" << int(Qt::Key_Space);
        QTest::newRow("title, Return") << "Label2" << int(Qt::Key_Return);
        QTest::newRow("board, Space") << "FretboardView" << int(Qt::Key_Space);
        QTest::newRow("band, Return") << "Label75" << int(Qt::Key_Return);
    }
    void returnAndSpacePressInfoAtStartAndAfterAnyMouseClick()
    {
        QFETCH(QString, clicked);
        QFETCH(int, key);
        if (!clicked.isEmpty()) {
            tabTo("Label29"); // the keyboard was somewhere else before the click
            click(form().findChild<QWidget *>(clicked));
            QCOMPARE(focused(), "Button1");
        }
        QVERIFY(!about().isVisible());
        this->key(Qt::Key(key));
        QVERIFY(about().isVisible());
    }

    void lettersChooseTheirRootInEitherCase_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("shift");
        for (const QChar c : QStringLiteral("CDEFGAH")) {
            QTest::addRow("%c", c.toLower().toLatin1()) << QString(c) << false;
            QTest::addRow("%c", c.toLatin1()) << QString(c) << true;
        }
    }
    void lettersChooseTheirRootInEitherCase()
    {
        QFETCH(QString, letter);
        QFETCH(bool, shift);
        tabTo("Label83"); // wherever the focus is
        key(Qt::Key(letter.at(0).unicode()), shift ? Qt::ShiftModifier : Qt::NoModifier);
        std::unique_ptr<MainWindow> clickedForm(new MainWindow);
        click(labelNamed(*clickedForm, kRootButtons[QStringLiteral("CDEFGAH").indexOf(letter)]));
        QCOMPARE(windowState(form()), windowState(*clickedForm));
        QCOMPARE(focused(), "Label83");
    }

    void f1ShowsTheHelpAndEscapeHidesIt()
    {
        click(label("Label30"));
        const QStringList before = windowState(form());
        key(Qt::Key_F1);
        QVERIFY(label("Label84")->isVisible());
        QCOMPARE(label("Label84")->text(), kHelpText);
        key(Qt::Key_Escape);
        QCOMPARE(windowState(form()), before);
    }

    void theAboutBoxTakesNoneOfTheseKeys()
    {
        about().showAbout();
        QApplication::setActiveWindow(&about());
        QVERIFY(QTest::qWaitForWindowActive(&about()));
        for (Qt::Key k : {Qt::Key_Escape, Qt::Key_D, Qt::Key_F1, Qt::Key_Tab})
            key(k);
        QVERIFY(about().isVisible());
        QCOMPARE(focused(), "OKButton");
        QCOMPARE(label("Label76")->text(), "");
        QVERIFY(!label("Label84")->isVisible());
    }

    void upAndDownOnTheBoardNameTheStrings()
    {
        click(label("Label28"));
        const QStringList chord = withoutTextLines(windowState(form()));
        tabTo("FretboardView");
        QStringList named;
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
            key(k);
            named << label("Label62")->text();
        }
        QCOMPARE(named, QStringList(
                            {"e' - Saite", "h - Saite", "e' - Saite", "e' - Saite", "e' - Saite"}));
        for (int i = 0; i < 6; ++i)
            key(Qt::Key_Down);
        QCOMPARE(label("Label62")->text(), "E - Saite");
        QCOMPARE(label("Label76")->text(), "");
        QCOMPARE(withoutTextLines(windowState(form())), chord); // the board and list stay
        QCOMPARE(form().announcer()->headline(), "E - Saite");
    }

    void aFocusedRowThatEmptiesHandsTheFocusToTheFirstRow()
    {
        click(label("Label27"));
        tabTo("Label11"); // row 5, "Dsus4" after D
        key(Qt::Key_C);   // C leaves row 5 empty
        QCOMPARE(label("Label11")->text(), "");
        QCOMPARE(focused(), "Label12");
        QCOMPARE(label("Label12")->focusPolicy(), Qt::TabFocus);
        QCOMPARE(label("Label11")->focusPolicy(), Qt::NoFocus);
    }

    // The window never changes while nobody uses the keyboard: a mark shows
    // on the focused control after Tab, and a mouse click takes it away again.
    void theFocusMarkShowsOnlyWhileTheKeyboardHoldsTheFocus_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("outline");
        QTest::newRow("root D") << "Label27" << QRect(192, 360, 25, 45);
        QTest::newRow("reset") << "Label4" << QRect(592, 368, 120, 13);
        QTest::newRow("board") << "FretboardView" << board::kBounds;
    }
    void theFocusMarkShowsOnlyWhileTheKeyboardHoldsTheFocus()
    {
        QFETCH(QString, control);
        QFETCH(QRect, outline);
        const QImage atStart = grabImage(form());
        const QColor ink = windowTextColour(form().palette());
        tabTo(control);
        const QImage focused = grabImage(form());
        // Dotted: some of the top edge's pixels in the ink, far from all.
        int dots = 0;
        for (int x = outline.left(); x <= outline.right(); ++x)
            dots += focused.pixelColor(x, outline.top()) == ink;
        QVERIFY2(dots >= outline.width() / 4 && dots <= outline.width() / 2,
                 qPrintable(QString::number(dots)));
        QCOMPARE(atStart.pixelColor(outline.topLeft() + QPoint(1, 0)) == ink, false);

        click(label("Label2")); // the title does nothing on a click
        QCOMPARE(grabImage(form()), atStart);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
