// What a screen reader gets from the main window, read through Qt's
// accessibility interfaces: the hints' strings in words beside their
// colours, tooltips that say the same, no nameless node on offer, and what
// the announcer says at the moments that are not a chord.
#include "designed_controls.h"
#include "program_fixture.h"
#include "ui/fretboard/fretboard_geometry.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/main_window/announcer.h"
#include "widget_test_support.h"
#include "window_state.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

QAccessibleInterface *reader(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    Q_ASSERT(iface);
    return iface;
}

// What a tooltip says after the pointer rests at `at` (the widget's own
// coordinates); empty where none shows.
QString tooltipAt(QWidget *w, QPoint at)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class ScreenReaderTest : public QObject
{
    Q_OBJECT

    ProgramFixture m_program;
    MainWindow *m_form = nullptr;

    QWidget *label(const char *name) const { return labelNamed(*m_form, name); }
    void clickRoot(int index) { click(label(kRootButtons[index])); }

    // The showing nodes a screen reader would offer without a name.
    QStringList namelessNodes() const
    {
        QStringList nameless;
        QAccessibleInterface *window = reader(m_form);
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface *child = window->child(i);
            if (!child->state().invisible && child->text(QAccessible::Name).isEmpty())
                nameless << child->object()->objectName();
        }
        return nameless;
    }

private slots:
    void init()
    {
        QVERIFY(m_program.start());
        m_form = &m_program.mainWindow();
    }
    void cleanup() { m_program.stop(); }

    // Every hint of every root: the colour word and fret it shows, and the
    // string and fret in words beside them.
    void hintsNameTheirStringInWords_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("hint");
        // clang-format off
        const auto add = [](int root, int row, const char *hint) {
            QTest::addRow("%c, row %d", "CDEFGAH"[root], row) << root << row << QString::fromUtf8(hint);
        };
        add(0, 1, "plus rote 3: g-Saite, 3. Bund");
        add(0, 2, "plus grüne 3: h-Saite, 3. Bund");
        add(0, 3, "plus grüne 0: h-Saite leer");
        add(0, 4, "plus rote 2: g-Saite, 2. Bund");
        add(1, 1, "plus gelbe 1: e'-Saite, 1. Bund");
        add(1, 2, "plus grüne 1: h-Saite, 1. Bund");
        add(1, 3, "plus grüne 2: h-Saite, 2. Bund");
        add(1, 4, "plus gelbe 3: e'-Saite, 3. Bund");
        add(1, 5, "plus gelbe 0: e'-Saite leer");
        add(2, 1, "plus rote 0: g-Saite leer");
        add(2, 2, "plus rote 2: g-Saite, 2. Bund");
        add(2, 3, "plus grüne 3: h-Saite, 3. Bund");
        add(2, 4, "plus grüne 2: h-Saite, 2. Bund");
        add(2, 5, "plus gelbe 2: e'-Saite, 2. Bund");
        add(3, 1, "plus gelbe 0: e'-Saite leer");
        add(3, 2, "plus rote 1: g-Saite, 1. Bund");
        add(3, 3, "plus grüne 4: h-Saite, 4. Bund");
        add(3, 4, "plus gelbe 3: e'-Saite, 3. Bund");
        add(4, 1, "plus gelbe 0: e'-Saite leer");
        add(4, 2, "plus gelbe 1: e'-Saite, 1. Bund");
        add(4, 3, "plus gelbe 2: e'-Saite, 2. Bund");
        add(5, 1, "plus grüne 1: h-Saite, 1. Bund");
        add(5, 2, "plus grüne 0: h-Saite leer");
        add(5, 3, "plus grüne 3: h-Saite, 3. Bund");
        add(5, 4, "plus rote 0: g-Saite leer");
        add(5, 5, "plus rote 1: g-Saite, 1. Bund");
        add(6, 1, "plus rote2: g-Saite, 2. Bund");
        add(6, 2, "plus grüne 3: h-Saite, 3. Bund");
        // clang-format on
    }
    void hintsNameTheirStringInWords()
    {
        QFETCH(int, root);
        QFETCH(int, row);
        QFETCH(QString, hint);
        clickRoot(root);
        QCOMPARE(reader(label(kHints[row]))->text(QAccessible::Name), hint);
        QCOMPARE(reader(label(kCaptions[row]))->text(QAccessible::Description),
                 QStringLiteral("Akkord, Zeile %1: ").arg(row + 1) + hint);
        // The tooltip says the words alone, where the pointer rests on the hint.
        const QString words = hint.mid(hint.indexOf(": ") + 2);
        QCOMPARE(tooltipAt(label(kHints[row]), {10, 10}), words);
    }

    // The chord's name says, while a chord is on the board, that a click
    // plays it; on an empty board it says nothing of the kind.
    void theChordsNameTellsThatAClickPlaysIt()
    {
        QWidget *name = label(kChordNameBox);
        QCOMPARE(tooltipAt(name, {10, 10}), "");
        QCOMPARE(reader(name)->text(QAccessible::Description), "Akkordname");
        clickRoot(0);
        QCOMPARE(tooltipAt(name, {10, 10}), "Klicken: Akkord anhören");
        QCOMPARE(reader(name)->text(QAccessible::Description),
                 "Akkordname: zum Anhören klicken oder auf dem Griffbrett P drücken");
    }

    // Screen readers press the chord's name as a button, which plays what a
    // click plays; Tab still passes it by, as the board's P plays it.
    void screenReadersPressTheChordsName()
    {
        QSignalSpy sounds(m_form, &MainWindow::soundRequested);
        clickRoot(0);
        QWidget *name = label(kChordNameBox);
        QAccessibleActionInterface *actions = reader(name)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        click(name);
        QCOMPARE(sounds.size(), 2);
        QCOMPARE(sounds.at(0), sounds.at(1));
        QVERIFY(!sounds.at(0).at(0).value<Strum>().empty());
        QCOMPARE(name->focusPolicy(), Qt::NoFocus);
    }

    // A row without a hint offers no words, and no tooltip.
    void rowsWithoutAHintHaveNoWords()
    {
        clickRoot(6); // H: rows 0 and 6 hold a chord and no hint
        for (int row : {0, 3, 6, 9}) {
            QCOMPARE(reader(label(kHints[row]))->text(QAccessible::Name), "");
            QCOMPARE(reader(label(kCaptions[row]))->text(QAccessible::Description),
                     QStringLiteral("Akkord, Zeile %1").arg(row + 1));
            QCOMPARE(tooltipAt(label(kHints[row]), {10, 10}), "");
        }
    }

    // The strings' lines and names tell the string and its colour; the rest
    // of the board tells nothing. The mirrored board tells the same where
    // it shows the same.
    void stringLinesAndNamesHaveTooltips_data()
    {
        QTest::addColumn<QPoint>("where"); // in window pixels, on the designed board
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("leftHanded");
        const struct
        {
            const char *name;
            QPoint where;
            const char *tooltip;
        } rows[] = {
            {"e' line", board::stringLine(1).center(), "e'-Saite, gelb"},
            {"h name", board::stringName(2).center(), "h-Saite, grün"},
            {"g line past its end", {496, 212}, "g-Saite, rot"},
            {"d name", board::stringName(4).center(), "d-Saite, blau"},
            {"A line", board::stringLine(5).center(), "A-Saite, dunkelrot"},
            {"E name", board::stringName(6).center(), "E-Saite, schwarz"},
            {"between h and g", {300, 190}, ""},
        };
        for (bool leftHanded : {false, true}) {
            for (const auto &row : rows) {
                QTest::addRow("%s%s", row.name, leftHanded ? ", mirrored" : "")
                    << row.where << QString::fromUtf8(row.tooltip) << leftHanded;
            }
        }
    }
    void stringLinesAndNamesHaveTooltips()
    {
        QFETCH(QPoint, where);
        QFETCH(QString, tooltip);
        QFETCH(bool, leftHanded);
        m_form->setLeftHanded(leftHanded);
        const board::Hand hand = leftHanded ? board::Hand::Left : board::Hand::Right;
        where = board::placed(QRect(where, QSize(1, 1)), hand).topLeft();
        FretboardView *view = m_form->board();
        QCOMPARE(tooltipAt(view, where - board::kBounds.topLeft()), tooltip);
    }

    // The mirrored board says so before the fingering; the notification
    // says nothing new, the words of the rest of the window stay.
    void mirroredBoardSaysSo()
    {
        clickRoot(3); // F, with its barre
        QAccessibleInterface *board = reader(m_form->board());
        const QString designed = board->text(QAccessible::Description);
        const Announcement said = m_form->announcer()->message();
        const QString rowWords = reader(label(kCaptions[1]))->text(QAccessible::Description);
        m_form->setLeftHanded(true);
        QCOMPARE(board->text(QAccessible::Description),
                 "Für Linkshänder gespiegelt, der Sattel rechts. " + designed);
        QCOMPARE(board->text(QAccessible::Name), "Griffbrett");
        QCOMPARE(m_form->announcer()->message().headline, said.headline);
        QCOMPARE(m_form->announcer()->message().details, said.details);
        QCOMPARE(reader(label(kCaptions[1]))->text(QAccessible::Description), rowWords);
        m_form->setLeftHanded(false);
        QCOMPARE(board->text(QAccessible::Description), designed);
    }

    // A control that shows nothing is not offered: a caption is offered as a
    // button only while it holds a chord.
    void noNamelessNodeInAnyState()
    {
        QCOMPARE(namelessNodes(), QStringList());
        QVERIFY(reader(label(kCaptions[0]))->state().invisible);
        for (int root = 0; root < 7; ++root) {
            clickRoot(root);
            QVERIFY2(namelessNodes().isEmpty(), qPrintable(namelessNodes().join(u' ')));
            for (int row = 0; row < kClickableRowCount; ++row) {
                click(label(kCaptions[row]));
                QVERIFY2(namelessNodes().isEmpty(), qPrintable(namelessNodes().join(u' ')));
            }
        }
        QAccessibleInterface *first = reader(label(kCaptions[0]));
        QCOMPARE(first->role(), QAccessible::PushButton);
        QVERIFY(!first->state().invisible);
        QVERIFY(reader(label(kCaptions[5]))->state().invisible); // empty after H
        click(label(kResetLabel));
        QCOMPARE(namelessNodes(), QStringList());
        QVERIFY(first->state().invisible);
    }

    // What the notification says at the moments that show no chord.
    void announcementsInWords_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("details");
        QTest::newRow("reset") << "reset"
                               << "Alles zurückgesetzt."
                               << "Kein Akkord angezeigt.";
        QTest::newRow("an empty row") << "empty row"
                                      << "Kein Akkord angezeigt."
                                      << "";
        QTest::newRow("a string") << "string"
                                  << "g - Saite"
                                  << "";
        QTest::newRow("help")
            << "help"
            << "Der Griffkompass von Tonello hilft dir beim Erlernen der ersten Akkorde. "
               "Merke dir als kleine Eselsbrücke: "
               "Bei den Akkorden oben rechts, ändert sich immer nur ein Ton - im Vergleich "
               "zum Grundakkord. "
               "X - vor einer Saite - Ton darf nicht gespielt werden "
               "(X) - Lass deine Ohren entscheiden, ob du ihn mitspielst oder nicht. "
               "Klick mich und ich bin  wieder weg!"
            << "";
    }
    void announcementsInWords()
    {
        QFETCH(QString, moment);
        QFETCH(QString, headline);
        QFETCH(QString, details);
        clickRoot(1); // D
        click(label(kCaptions[2]));
        if (moment == "reset") {
            click(label(kResetLabel));
        } else if (moment == "empty row") {
            clickRoot(4); // G leaves rows 4 to 9 empty
            click(label(kCaptions[5]));
        } else if (moment == "string") {
            clickString(m_form->board(), 3);
        } else {
            click(label(kHelpLabel));
        }
        const Announcer *announcer = m_form->announcer();
        QVERIFY(announcer->isShown());
        QAccessibleInterface *notification = reader(const_cast<Announcer *>(announcer));
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->text(QAccessible::Name), headline);
        QCOMPARE(notification->text(QAccessible::Description), details);
        QVERIFY(!notification->text(QAccessible::Name).contains("D7"));
        if (moment == "help")
            QCOMPARE(reader(label(kHelpOverlay))->text(QAccessible::Name), headline);
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
