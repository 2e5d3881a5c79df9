// The keyboard beside the mouse: the focus chain, Space and Return on the
// focused control, the letter shortcuts, F1 and Escape, the board's arrows,
// and the focus mark, which shows only while the keyboard holds the focus.
#include "app/program.h"
#include "designed_controls.h"
#include "ui/build_settings.h"
#include "ui/fretboard/fretboard_geometry.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/main_window/announcer.h"
#include "url_catcher.h"
#include "widget_test_support.h"
#include "window_state.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

const QStringList kReadingOrderAfterD = {
    kRootButtons[0], kRootButtons[1], kRootButtons[2], kRootButtons[3],
    kRootButtons[4], kRootButtons[5], kRootButtons[6], // roots
    kResetLabel,     kLinkLabel,                       // reset, link
    kBoard,          kCaptions[0],    kCaptions[1],    kCaptions[2],
    kCaptions[3],    kCaptions[4],    kCaptions[5], // board, rows
    kHelpLabel,      kInfoButton,                   // "?", Info
};

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

    Program *m_program = nullptr;
    UrlCatcher m_catcher;

    MainWindow &form() { return m_program->mainWindow(); }
    AboutBox &about() { return m_program->aboutBox(); }
    QWidget *label(const char *name) { return labelNamed(form(), name); }
    QPushButton *info() { return form().findChild<QPushButton *>(kInfoButton); }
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
    void initTestCase() { pinStyleAndPalette(); }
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
        QCOMPARE(focused(), QString(kInfoButton));
        QStringList visited;
        for (int i = 0; i < 12; ++i) {
            key(Qt::Key_Tab);
            visited << focused();
        }
        QCOMPARE(visited,
                 QStringList({kRootButtons[0], kRootButtons[1], kRootButtons[2], kRootButtons[3],
                              kRootButtons[4], kRootButtons[5], kRootButtons[6], kResetLabel,
                              kLinkLabel, kBoard, kHelpLabel, kInfoButton}));

        click(label(kRootButtons[1])); // D fills rows 0 to 5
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
        QTest::newRow("root D, Space") << kRootButtons[1] << int(Qt::Key_Space);
        QTest::newRow("root H, Return") << kRootButtons[6] << int(Qt::Key_Return);
        QTest::newRow("row 2, Space") << kCaptions[2] << int(Qt::Key_Space);
        QTest::newRow("row 5, keypad Enter") << kCaptions[5] << int(Qt::Key_Enter);
        QTest::newRow("reset, Space") << kResetLabel << int(Qt::Key_Space);
        QTest::newRow("?, Return") << kHelpLabel << int(Qt::Key_Return);
        QTest::newRow("board, Space") << kBoard << int(Qt::Key_Space);
    }
    void spaceAndReturnOnTheFocusedControlActAsAClick()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        // The same start in two windows: keys in one, the mouse in the other.
        std::unique_ptr<Program> mouse(startProgram());
        click(label(kRootButtons[5]));
        click(labelNamed(mouse->mainWindow(), kRootButtons[5]));
        QApplication::setActiveWindow(&form());
        QVERIFY(QTest::qWaitForWindowActive(&form()));

        tabTo(control);
        this->key(Qt::Key(key));
        if (control == kBoard) // a click on the top string
            clickString(mouse->mainWindow().board(), 1);
        else
            click(mouse->mainWindow().findChild<QWidget *>(control));
        QCOMPARE(windowState(form()), windowState(mouse->mainWindow()));
        QCOMPARE(focused(), control); // the key leaves the focus where it is
    }

    void spaceOnTheLinkOpensTheHomePage()
    {
        tabTo(kLinkLabel);
        key(Qt::Key_Space);
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl("http://" + QString(settings::kHomePage))});
    }

    void returnAndSpacePressInfoAtStartAndAfterAnyMouseClick_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<int>("key");
        QTest::newRow("at start, Return") << "" << int(Qt::Key_Return);
        QTest::newRow("at start, Space") << "" << int(Qt::Key_Space);
        QTest::newRow("root, Return") << kRootButtons[1] << int(Qt::Key_Return);
        QTest::newRow("row, Space") << kCaptions[0] << int(Qt::Key_Space);
        QTest::newRow("title, Return") << kTitle << int(Qt::Key_Return);
        QTest::newRow("board, Space") << kBoard << int(Qt::Key_Space);
        QTest::newRow("band, Return") << kBottomBand << int(Qt::Key_Return);
    }
    void returnAndSpacePressInfoAtStartAndAfterAnyMouseClick()
    {
        QFETCH(QString, clicked);
        QFETCH(int, key);
        if (!clicked.isEmpty()) {
            tabTo(kRootButtons[3]); // the keyboard was somewhere else before the click
            click(form().findChild<QWidget *>(clicked));
            QCOMPARE(focused(), QString(kInfoButton));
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
        tabTo(kHelpLabel); // wherever the focus is
        key(Qt::Key(letter.at(0).unicode()), shift ? Qt::ShiftModifier : Qt::NoModifier);
        std::unique_ptr<MainWindow> clickedForm(new MainWindow);
        click(labelNamed(*clickedForm, kRootButtons[QStringLiteral("CDEFGAH").indexOf(letter)]));
        QCOMPARE(windowState(form()), windowState(*clickedForm));
        QCOMPARE(focused(), QString(kHelpLabel));
    }

    void f1ShowsTheHelpAndEscapeHidesIt()
    {
        click(label(kRootButtons[4]));
        const QStringList before = windowState(form());
        key(Qt::Key_F1);
        QVERIFY(label(kHelpOverlay)->isVisible());
        QCOMPARE(shownText(label(kHelpOverlay)), kHelpText);
        key(Qt::Key_Escape);
        QCOMPARE(windowState(form()), before);
    }

    // L in either case mirrors the board wherever the focus is, and again
    // brings back the design; the rest of the window, the focus and the help
    // stay as they were.
    void lMirrorsTheBoardWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("shift");
        QTest::newRow("Info, l") << QString(kInfoButton) << false;
        QTest::newRow("board, L") << QString(kBoard) << true;
        QTest::newRow("row 2, l") << QString(kCaptions[2]) << false;
        QTest::newRow("root G, L") << QString(kRootButtons[4]) << true;
    }
    void lMirrorsTheBoardWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        QFETCH(bool, shift);
        click(label(kRootButtons[1]));
        key(Qt::Key_F1);
        tabTo(focus);
        const QStringList before = windowState(form());
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        key(Qt::Key_L, modifiers);
        QVERIFY(form().isLeftHanded());
        QCOMPARE(form().board()->hand(), board::Hand::Left);
        QVERIFY(form().leftHandedAction()->isChecked());
        QCOMPARE(windowState(form()), before);
        QCOMPARE(focused(), focus);
        key(Qt::Key_L, modifiers);
        QVERIFY(!form().isLeftHanded());
        QCOMPARE(form().board()->hand(), board::Hand::Right);
        QCOMPARE(windowState(form()), before);
    }

    // The context menu: "Stimmgerät", a separator, "Linkshänder", each
    // checked while on: by the right button over any control (none of them
    // takes it), by the Menu key and by Shift+F10 at the focused control.
    void theContextMenuSwitchesTheBoard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("right button on the board") << QString(kBoard);
        QTest::newRow("right button on a root") << QString(kRootButtons[2]);
        QTest::newRow("right button on Info") << QString(kInfoButton);
        QTest::newRow("right button on the title") << QString(kTitle);
        QTest::newRow("Menu key") << "Menu";
        QTest::newRow("Shift+F10") << "Shift+F10";
    }
    void theContextMenuSwitchesTheBoard()
    {
        QFETCH(QString, how);
        click(label(kRootButtons[0]));
        const QStringList before = windowState(form());
        for (bool mirrored : {true, false}) {
            if (how == "Shift+F10") {
                key(Qt::Key_F10, Qt::ShiftModifier);
            } else if (how == "Menu") {
                // What Qt makes of the Menu key, to the control with the focus.
                QWidget *target = QApplication::focusWidget();
                const QPoint at = target->rect().center();
                QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
                QApplication::sendEvent(target, &menuKey);
            } else {
                QWidget *target = form().findChild<QWidget *>(how);
                QTest::mouseClick(target, Qt::RightButton, {}, target->rect().center());
                QContextMenuEvent menuButton(QContextMenuEvent::Mouse, target->rect().center(),
                                             target->mapToGlobal(target->rect().center()));
                QApplication::sendEvent(target, &menuButton);
            }
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QStringList entries;
            for (const QAction *a : menu->actions())
                entries << (a->isSeparator() ? QStringLiteral("--") : a->text());
            QCOMPARE(entries, QStringList({"Stimmgerät", "Akkord prüfen", "--", "Linkshänder"}));
            QVERIFY(menu->actions().front()->isCheckable());
            QVERIFY(!menu->actions().front()->isChecked());
            QCOMPARE(menu->actions().front()->shortcut(), QKeySequence(Qt::Key_S));
            QAction *entry = menu->actions().back();
            QVERIFY(entry->isCheckable());
            QCOMPARE(entry->isChecked(), !mirrored);
            QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_L));
            menu->setActiveAction(entry);
            QTest::keyClick(menu, Qt::Key_Return);
            QVERIFY(!QApplication::activePopupWidget());
            QCOMPARE(form().isLeftHanded(), mirrored);
            // A right click is no click: nothing else changed.
            QCOMPARE(windowState(form()), before);
        }
    }

    // S in either case opens the tuner wherever the focus is, and closes it;
    // Escape closes it too. Neither moves the focus or changes the chord.
    void sOpensAndClosesTheTuner_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<Qt::Key>("closeKey");
        QTest::newRow("board, S, S") << QString(kBoard) << false << Qt::Key_S;
        QTest::newRow("row 2, Shift+S, Escape") << QString(kCaptions[2]) << true << Qt::Key_Escape;
        QTest::newRow("Info, S, Escape") << QString(kInfoButton) << false << Qt::Key_Escape;
    }
    void sOpensAndClosesTheTuner()
    {
        QFETCH(QString, focus);
        QFETCH(bool, shift);
        QFETCH(Qt::Key, closeKey);
        click(label(kRootButtons[1]));
        tabTo(focus);
        QSignalSpy listening(&form(), &MainWindow::tunerOpenChanged);
        key(Qt::Key_S, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(form().isTunerOpen());
        QVERIFY(form().tunerAction()->isChecked());
        QCOMPARE(focused(), focus);
        QCOMPARE(shownText(label(kChordNameBox)), "D");
        key(closeKey);
        QVERIFY(!form().isTunerOpen());
        QVERIFY(!form().tunerAction()->isChecked());
        QCOMPARE(focused(), focus);
        QCOMPARE(listening.size(), 2);
        QCOMPARE(listening[0][0].toBool(), true);
        QCOMPARE(listening[1][0].toBool(), false);
    }

    // Any root, row, reset or help click closes the tuner and does what it
    // always did; the help and the tuner never show together.
    void clicksCloseTheTuner_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("root") << QString(kRootButtons[3]);
        QTest::newRow("row") << QString(kCaptions[1]);
        QTest::newRow("reset") << QString(kResetLabel);
        QTest::newRow("help") << QString(kHelpLabel);
    }
    void clicksCloseTheTuner()
    {
        QFETCH(QString, control);
        click(label(kRootButtons[1]));
        key(Qt::Key_F1);
        key(Qt::Key_S);
        QVERIFY(form().isTunerOpen());
        QVERIFY(!label(kHelpOverlay)->isVisible());
        click(label(qPrintable(control)));
        QVERIFY(!form().isTunerOpen());
        QCOMPARE(label(kHelpOverlay)->isVisible(), control == kHelpLabel);
    }

    void theAboutBoxTakesNoneOfTheseKeys()
    {
        about().showAbout();
        QApplication::setActiveWindow(&about());
        QVERIFY(QTest::qWaitForWindowActive(&about()));
        for (Qt::Key k : {Qt::Key_Escape, Qt::Key_D, Qt::Key_F1, Qt::Key_Tab, Qt::Key_L, Qt::Key_S})
            key(k);
        QVERIFY(!form().isLeftHanded());
        QVERIFY(!form().isTunerOpen());
        QVERIFY(about().isVisible());
        QCOMPARE(focused(), QString(kOkButton));
        QCOMPARE(shownText(label(kChordNameBox)), "");
        QVERIFY(!label(kHelpOverlay)->isVisible());
    }

    void upAndDownOnTheBoardNameTheStrings()
    {
        click(label(kRootButtons[2]));
        const QStringList chord = withoutTextLines(windowState(form()));
        tabTo(kBoard);
        QStringList named;
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
            key(k);
            named << shownText(label(kSpokenLine));
        }
        QCOMPARE(named, QStringList(
                            {"e' - Saite", "h - Saite", "e' - Saite", "e' - Saite", "e' - Saite"}));
        for (int i = 0; i < 6; ++i)
            key(Qt::Key_Down);
        QCOMPARE(shownText(label(kSpokenLine)), "E - Saite");
        QCOMPARE(shownText(label(kChordNameBox)), "");
        QCOMPARE(withoutTextLines(windowState(form())), chord); // the board and list stay
        QCOMPARE(form().announcer()->message().headline, "E - Saite");
    }

    // P on the focused board plays the chord, as a click on its name does;
    // the arrows sound each string they name.
    void theBoardsKeysSoundTheChordAndItsStrings()
    {
        QSignalSpy sounds(&form(), &MainWindow::soundRequested);
        const auto heard = [&] { return sounds.takeLast().at(0).value<Strum>(); };
        click(label(kRootButtons[0])); // C
        QCOMPARE(sounds.size(), 0);
        click(label(kChordNameBox));
        const Strum chord = heard();
        QCOMPARE(chord.size(), 5);
        tabTo(kBoard);
        key(Qt::Key_P);
        QCOMPARE(heard(), chord);
        // P held down plays once, not at the keyboard's repeat rate.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeated);
        QCOMPARE(sounds.size(), 0);
        key(Qt::Key_Down); // e', open
        QCOMPARE(heard(), Strum{chord.back()});
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Down); // down to E, "(X)" in C
        QCOMPARE(shownText(label(kSpokenLine)), "E - Saite");
        QCOMPARE(sounds.size(), 5); // one sound a string
        QCOMPARE(heard(), Strum());
    }

    void aFocusedRowThatEmptiesHandsTheFocusToTheFirstRow()
    {
        click(label(kRootButtons[1]));
        tabTo(kCaptions[5]); // row 5, "Dsus4" after D
        key(Qt::Key_C);      // C leaves row 5 empty
        QCOMPARE(shownText(label(kCaptions[5])), "");
        QCOMPARE(focused(), QString(kCaptions[0]));
        QCOMPARE(label(kCaptions[0])->focusPolicy(), Qt::TabFocus);
        QCOMPARE(label(kCaptions[5])->focusPolicy(), Qt::NoFocus);
    }

    // The window never changes while nobody uses the keyboard: a mark shows
    // on the focused control after Tab, and a mouse click takes it away again.
    void theFocusMarkShowsOnlyWhileTheKeyboardHoldsTheFocus_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("outline");
        QTest::newRow("root D") << kRootButtons[1] << QRect(192, 360, 25, 45);
        QTest::newRow("reset") << kResetLabel << QRect(592, 368, 120, 13);
        QTest::newRow("board") << kBoard << board::kBounds;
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

        click(label(kTitle)); // the title does nothing on a click
        QCOMPARE(grabImage(form()), atStart);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
