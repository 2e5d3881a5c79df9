// The chord check in the window: K or the context menu asks for it while a
// chord is on the board; it listens (a small mark) until its verdict comes,
// or Escape, a click or a new root ends it; one listener at a time with the
// tuner; the verdict's marks beside the strings' names, its line and its
// words, until the next click. Verdicts come as the analysis thread's do:
// queued to MainWindow::showVerdict. No sound server: the window alone.
#include "designed_controls.h"
#include "sound/check_targets.h"
#include "sound/chord_check.h"
#include "ui/fretboard/check_marks.h"
#include "ui/fretboard/fretboard_geometry.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/main_window/announcer.h"
#include "ui/main_window/listening_mark.h"
#include "ui/main_window/main_window.h"
#include "widget_test_support.h"
#include "window_state.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

using Listener = MainWindow::Listener;

ChordVerdict verdictOf(std::initializer_list<std::pair<GuitarString, StringCall>> calls)
{
    ChordVerdict v;
    v.strings.fill(StringCall::Right);
    for (const auto &[string, call] : calls)
        v.strings[indexOf(string)] = call;
    return v;
}

// C as asked: E is "(X)", every other string sounds as drawn.
const ChordVerdict kRightC = verdictOf({{GuitarString::LowE, StringCall::NotJudged}});
const ChordVerdict kCWithoutD =
    verdictOf({{GuitarString::LowE, StringCall::NotJudged}, {GuitarString::D, StringCall::Silent}});

// The pixels where two grabs differ.
QRegion changed(const QImage &a, const QImage &b)
{
    QRegion region;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                region += QRect(x, y, 1, 1);
    return region;
}

} // namespace

Q_DECLARE_METATYPE(griffkompass::ChordVerdict)

class ChordCheckWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QSignalSpy> m_heard;

    MainWindow &form() { return *m_window; }
    QWidget *label(const char *name) { return form().findChild<QWidget *>(name); }
    QString text(const char *name) { return shownText(label(name)); }
    FretboardView *board() { return form().board(); }
    QWidget *listeningMark() { return form().findChild<ListeningMark *>(); }
    bool listening() { return form().listener() == Listener::Check; }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &form(), k, modifiers);
    }
    void tabTo(const QString &name)
    {
        for (int i = 0; i < 30 && QApplication::focusWidget()->objectName() != name; ++i)
            key(Qt::Key_Tab);
    }

    // As the analysis thread hands it over: queued, through the event loop.
    void deliver(const ChordVerdict &verdict)
    {
        QMetaObject::invokeMethod(
            &form(), [w = m_window.get(), verdict] { w->showVerdict(verdict); },
            Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }

    // C on the board, checked, and this verdict back.
    void checkC(const ChordVerdict &verdict)
    {
        click(label(kRootButtons[0]));
        key(Qt::Key_K);
        QVERIFY(listening());
        deliver(verdict);
        QVERIFY(!listening());
    }

private slots:
    void initTestCase() { pinStyleAndPalette(); }

    void init()
    {
        m_window = std::make_unique<MainWindow>();
        m_heard = std::make_unique<QSignalSpy>(m_window.get(), &MainWindow::listenerChanged);
        form().show();
        QApplication::setActiveWindow(&form());
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup()
    {
        m_heard.reset();
        m_window.reset();
    }

    // K in either case, wherever the focus is, listens for the chord on the
    // board; the same key ends it. Neither moves the focus or the chord.
    void kListensWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("shift");
        QTest::newRow("Info, K") << QString(kInfoButton) << false;
        QTest::newRow("board, Shift+K") << QString(kBoard) << true;
        QTest::newRow("row 2, K") << QString(kCaptions[2]) << false;
    }
    void kListensWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        QFETCH(bool, shift);
        click(label(kRootButtons[1]));
        click(label(kCaptions[2]));
        tabTo(focus);
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        key(Qt::Key_K, modifiers);
        QVERIFY(listening());
        QVERIFY(form().checkAction()->isChecked());
        QVERIFY(listeningMark()->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(text(kChordNameBox), "D7");
        // It listens for the chord on show, with the others of its list.
        const auto targets = form().checkTargets();
        QVERIFY(targets);
        QCOMPARE(targets->asked.name, "D7");
        QVERIFY(std::ranges::any_of(targets->related,
                                    [](const CheckTarget &t) { return t.name == "D"; }));
        key(Qt::Key_K, modifiers);
        QVERIFY(!listening());
        QVERIFY(!listeningMark()->isVisible());
        QCOMPARE(m_heard->size(), 2);
        QCOMPARE(m_heard->at(0).at(0).value<Listener>(), Listener::Check);
        QCOMPARE(m_heard->at(1).at(0).value<Listener>(), Listener::None);
    }

    // No chord on the board, no check: the entry disabled, K does nothing.
    void anEmptyBoardOffersNoCheck_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::newRow("start") << QStringList{};
        QTest::newRow("after reset") << QStringList{kRootButtons[0], kResetLabel};
        // Row 5 of C is empty: its click clears the board.
        QTest::newRow("C, empty row 5") << QStringList{kRootButtons[0], kCaptions[5]};
    }
    void anEmptyBoardOffersNoCheck()
    {
        QFETCH(QStringList, clicks);
        for (const QString &name : clicks)
            click(label(qPrintable(name)));
        QVERIFY(!form().checkAction()->isEnabled());
        key(Qt::Key_K);
        form().setChecking(true);
        QVERIFY(!listening());
        QVERIFY(!form().checkAction()->isChecked());
        QVERIFY(!listeningMark()->isVisible());
        QCOMPARE(m_heard->size(), 0);
        // A chord on the board offers it again.
        click(label(kRootButtons[4]));
        QVERIFY(form().checkAction()->isEnabled());
    }

    // Escape and every click the window takes end listening; a click does
    // what it always did.
    void escapeAndClicksEndListening_data()
    {
        QTest::addColumn<QString>("control"); // none: Escape
        QTest::addColumn<QString>("spokenAfter");
        QTest::newRow("Escape") << QString() << "sprich: C Dur";
        QTest::newRow("root") << QString(kRootButtons[1]) << "sprich: D Dur";
        QTest::newRow("row") << QString(kCaptions[1]) << "sprich: C sieben";
        QTest::newRow("reset") << QString(kResetLabel) << "";
        QTest::newRow("help") << QString(kHelpLabel) << "sprich: C Dur";
        QTest::newRow("string name") << QString("string 4") << "d - Saite";
        QTest::newRow("chord name") << QString(kChordNameBox) << "sprich: C Dur";
        QTest::newRow("key of a root") << QString("G") << "sprich: G Dur";
    }
    void escapeAndClicksEndListening()
    {
        QFETCH(QString, control);
        QFETCH(QString, spokenAfter);
        click(label(kRootButtons[0]));
        key(Qt::Key_K);
        QVERIFY(listening());
        if (control.isEmpty())
            key(Qt::Key_Escape);
        else if (control == "string 4")
            clickString(board(), 4);
        else if (control == "G")
            key(Qt::Key_G);
        else
            click(label(qPrintable(control)));
        QVERIFY(!listening());
        QVERIFY(!listeningMark()->isVisible());
        QCOMPARE(m_heard->size(), 2);
        QCOMPARE(m_heard->last().at(0).value<Listener>(), Listener::None);
        QCOMPARE(text(kSpokenLine), spokenAfter);
        // What came from the analysis after that is dropped.
        deliver(kCWithoutD);
        QCOMPARE(text(kSpokenLine), spokenAfter);
        QCOMPARE(board()->checkMarks(), StringMarks{});
    }

    // One listener at a time: the check closes the tuner, the tuner the check.
    void oneListenerAtATime()
    {
        click(label(kRootButtons[0]));
        QSignalSpy tuner(&form(), &MainWindow::tunerOpenChanged);
        key(Qt::Key_S);
        QVERIFY(form().isTunerOpen());
        key(Qt::Key_K);
        QVERIFY(listening());
        QVERIFY(!form().isTunerOpen());
        QVERIFY(!form().tunerAction()->isChecked());
        QCOMPARE(tuner.size(), 2);
        key(Qt::Key_S);
        QVERIFY(form().isTunerOpen());
        QVERIFY(!form().checkAction()->isChecked());
        QVERIFY(!listeningMark()->isVisible());
        QList<Listener> asked;
        for (const QList<QVariant> &signal : *m_heard)
            asked << signal.at(0).value<Listener>();
        QCOMPARE(asked, (QList<Listener>{Listener::Tuner, Listener::Check, Listener::Tuner}));
        // The tuner's readings do not end a check, nor a verdict the tuner.
        deliver(kRightC);
        QVERIFY(form().isTunerOpen());
        QCOMPARE(text(kSpokenLine), "sprich: C Dur");
    }

    // The verdict ends listening, marks every judged string at its name,
    // shows its line and tells screen readers all of it, once.
    void theVerdictIsShownAndSaid_data()
    {
        QTest::addColumn<ChordVerdict>("verdict");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("words");
        QTest::newRow("right") << kRightC << "Richtig!"
                               << "Richtig!";
        QTest::newRow("d silent") << kCWithoutD << "d-Saite klingt nicht"
                                  << "d-Saite klingt nicht";
        // The line names the lowest wrong string; the words all of them.
        QTest::newRow("two wrong") << verdictOf({{GuitarString::LowE, StringCall::NotJudged},
                                                 {GuitarString::G, StringCall::FretHigh},
                                                 {GuitarString::B, StringCall::Silent}})
                                   << "g-Saite einen Bund zu hoch"
                                   << "g-Saite einen Bund zu hoch, h-Saite klingt nicht";
    }
    void theVerdictIsShownAndSaid()
    {
        QFETCH(ChordVerdict, verdict);
        QFETCH(QString, line);
        QFETCH(QString, words);
        click(label(kRootButtons[0]));
        key(Qt::Key_K);
        const CheckTargets targets = *form().checkTargets();
        // Sent but not yet delivered: nothing changes before the event loop runs.
        QMetaObject::invokeMethod(
            &form(), [w = m_window.get(), verdict] { w->showVerdict(verdict); },
            Qt::QueuedConnection);
        QVERIFY(listening());
        QCoreApplication::processEvents();
        QVERIFY(!listening());
        QVERIFY(!listeningMark()->isVisible());

        QCOMPARE(text(kSpokenLine), line);
        QCOMPARE(text(kSpokenLine),
                 QString::fromStdString(verdictLine(verdict, targets.asked, targets.related)));
        QCOMPARE(form().announcer()->message().headline, words);
        QCOMPARE(text(kChordNameBox), "C");
        for (GuitarString s : kAllStrings) {
            const StringCall call = verdict.strings[indexOf(s)];
            const StringMark expected = call == StringCall::Right       ? StringMark::Right
                                        : call == StringCall::NotJudged ? StringMark::None
                                                                        : StringMark::Wrong;
            QCOMPARE(board()->checkMarks()[indexOf(s)], expected);
        }
        // One verdict per check: a second one is not shown.
        deliver(kRightC);
        QCOMPARE(text(kSpokenLine), line);
    }

    // "Das war D7, nicht D": the chord of the list it was instead.
    void aRelatedChordIsNamed()
    {
        click(label(kRootButtons[1]));
        key(Qt::Key_K);
        const CheckTargets targets = *form().checkTargets();
        const auto d7 = std::ranges::find_if(targets.related,
                                             [](const CheckTarget &t) { return t.name == "D7"; });
        QVERIFY(d7 != targets.related.end());
        ChordVerdict verdict = verdictOf({{GuitarString::HighE, StringCall::FretLow}});
        verdict.heardInstead = std::size_t(d7 - targets.related.begin());
        deliver(verdict);
        QCOMPARE(text(kSpokenLine), "Das war D7, nicht D");
        QCOMPARE(form().announcer()->message().headline, "Das war D7, nicht D");
    }

    // The marks and the line go with the next click, and with a new check;
    // keys that change nothing on the board keep them.
    void theVerdictGoesWithTheNextClick_data()
    {
        QTest::addColumn<QString>("control"); // "K": a new check
        QTest::addColumn<QString>("spokenAfter");
        QTest::newRow("string name") << QString("string 2") << "h - Saite";
        QTest::newRow("chord name") << QString(kChordNameBox) << "sprich: C Dur";
        QTest::newRow("root") << QString(kRootButtons[0]) << "sprich: C Dur";
        QTest::newRow("row") << QString(kCaptions[2]) << "sprich: C neun";
        QTest::newRow("help") << QString(kHelpLabel) << "sprich: C Dur";
        QTest::newRow("reset") << QString(kResetLabel) << "";
        QTest::newRow("Info") << QString(kInfoButton) << "sprich: C Dur";
        QTest::newRow("new check") << QString("K") << "sprich: C Dur";
    }
    void theVerdictGoesWithTheNextClick()
    {
        QFETCH(QString, control);
        QFETCH(QString, spokenAfter);
        checkC(kCWithoutD);
        QCOMPARE(text(kSpokenLine), "d-Saite klingt nicht");
        key(Qt::Key_Escape);
        QCOMPARE(text(kSpokenLine), "d-Saite klingt nicht");
        QVERIFY(board()->checkMarks() != StringMarks{});

        if (control == "K")
            key(Qt::Key_K);
        else if (control == "string 2")
            clickString(board(), 2);
        else
            click(label(qPrintable(control)));
        QCOMPARE(text(kSpokenLine), spokenAfter);
        QCOMPARE(board()->checkMarks(), StringMarks{});
        QCOMPARE(listening(), control == "K");
    }

    // The context menu: the tuner, the check, a line, the left hand; the
    // check's entry starts it, and is greyed while the board is empty.
    void theContextMenuOffersTheCheck()
    {
        QCOMPARE(form().checkAction()->text(), "Akkord prüfen");
        QVERIFY(form().checkAction()->shortcuts().contains(QKeySequence(Qt::Key_K)));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(300, 200),
                                form().mapToGlobal(QPoint(300, 200)));
        QApplication::sendEvent(&form(), &event);
        auto *menu = form().findChild<QMenu *>();
        QVERIFY(menu);
        QStringList entries;
        for (const QAction *a : menu->actions())
            entries << (a->isSeparator() ? QStringLiteral("--") : a->text());
        QCOMPARE(entries, (QStringList{"Stimmgerät", "Akkord prüfen", "--", "Linkshänder"}));
        QVERIFY(!menu->actions()[1]->isEnabled());
        menu->close();
        click(label(kRootButtons[5]));
        QVERIFY(menu->actions()[1]->isEnabled());
        menu->actions()[1]->trigger();
        QVERIFY(listening());
        QCOMPARE(form().checkTargets()->asked.name, "A");
    }

    // What the check adds is drawn where the window is empty in every
    // designed state: the microphone above the board's corner, each string's
    // tick or cross beside its name (on the left hand's board, beside the
    // name on the right). Nothing else moves.
    void itsMarksDrawOnlyInTheirPlaces_data()
    {
        QTest::addColumn<bool>("leftHanded");
        QTest::newRow("right hand") << false;
        QTest::newRow("left hand") << true;
    }
    void itsMarksDrawOnlyInTheirPlaces()
    {
        QFETCH(bool, leftHanded);
        const auto hand = leftHanded ? board::Hand::Left : board::Hand::Right;
        form().setLeftHanded(leftHanded);
        click(label(kRootButtons[0]));
        const QImage before = grabImage(form());
        key(Qt::Key_K);
        const QImage whileListening = grabImage(form());
        const QRegion mark = changed(before, whileListening);
        QVERIFY(!mark.isEmpty());
        QVERIFY(QRegion(ListeningMark::kPlace).contains(mark.boundingRect()));

        deliver(kCWithoutD);
        const QImage judged = grabImage(form());
        const QRect spokenLine = label(kSpokenLine)->geometry();
        QRegion marks = changed(before, judged) - spokenLine;
        for (GuitarString s : kAllStrings) {
            const QRect box = board::placed(board::checkMark(number(s)), hand);
            const QRegion inBox = marks & box;
            // E is "(X)" in C: never judged, never marked.
            QCOMPARE(inBox.isEmpty(), s == GuitarString::LowE);
            marks -= box;
        }
        QVERIFY2(marks.isEmpty(), "the verdict drew outside its marks' places");
        // The two marks differ in shape, not only in colour.
        const auto shape = [&](GuitarString s) {
            const QRect box = board::placed(board::checkMark(number(s)), hand);
            return changed(before.copy(box), judged.copy(box));
        };
        QVERIFY(shape(GuitarString::D) != shape(GuitarString::G));
    }
};

QTEST_MAIN(ChordCheckWindowTest)
#include "chord_check_window_test.moc"
