// The main window's model on its own: transitions of the state, the look of
// each control and the words for screen readers, compared as text.
#include "sound/strum.h"
#include "sound_analysis.h"
#include "ui/main_window/main_window_model.h"

#include <QTest>

#include <cmath>

using namespace griffkompass;

namespace {

// The position of a letter is cast to RootNote in play, so the order must match that enum: F is 3,
// H is 6. The same string labels the root lines of the look.
const char *const kLetters = "CDEFGAH";
// Carries the same "board: " key as the line that lines() writes, so it can stand in a list of
// expected lines as it is.
const QString kBlankBoard = "board: " + QString::fromStdString(toCells(BlankDiagram));

// One action a line: a root letter, "row N", "string N", "reset", "help".
MainWindowState play(const QStringList &actions)
{
    // States are values: each transition returns a new one, which has to be assigned back. The
    // list {"D", "row 2"} therefore gives the start state with root D and then row 2 applied.
    MainWindowState s;
    for (const QString &action : actions) {
        // "row 2" splits into the keyword and its number. A word that is no keyword is taken for a
        // root letter and must be one of kLetters, since nothing checks it.
        const QStringList words = action.split(u' ');
        if (words[0] == "row")
            s = s.withRow(words[1].toInt());
        else if (words[0] == "string")
            s = s.withString(stringWithNumber(words[1].toInt()));
        else if (words[0] == "reset")
            s = s.reset();
        else if (words[0] == "help")
            s = s.withHelp(true);
        else
            s = s.withRoot(RootNote(QByteArray(kLetters).indexOf(words[0].toLatin1())));
    }
    return s;
}

// Writes a look as text, for example "D" navy on yellow, with the quotes around the shown text. A
// control without a fill of its own ends after the ink, as in "D" blue.
QString describe(const ControlLook &look)
{
    const QString text = QStringLiteral("\"%1\"").arg(look.text);
    const QString ink = QString::fromUtf8(nameOf(look.ink));
    if (!look.fill)
        return text + " " + ink;
    return text + " " + ink + " on " + QString::fromUtf8(nameOf(*look.fill));
}

// The look, one line a control, named by role.
QStringList lines(const MainWindowLook &look)
{
    // Each line starts with a key and a colon, by which linesFor finds it again. The order of the
    // lines therefore doesn't matter to the tests.
    QStringList out;
    out << "name: " + describe(look.chordName) << "spoken: " + describe(look.spokenLine);
    for (int r = 0; r < 7; ++r)
        out << QStringLiteral("root %1: ").arg(kLetters[r]) + describe(look.rootButtons[r]);
    for (int i = 0; i < kListRowCount; ++i) {
        out << QStringLiteral("caption %1: ").arg(i) + describe(look.captions[std::size_t(i)]);
        out << QStringLiteral("hint %1: ").arg(i) + describe(look.hints[std::size_t(i)]);
    }
    out << "help: " + describe(look.helpOverlay);
    out << "board: " + QString::fromStdString(toCells(look.board));
    return out;
}

// The lines of `all` whose keys `expected` names.
QStringList linesFor(const QStringList &all, const QStringList &expected)
{
    // The result has the length and order of expected, so the two lists can be compared line by
    // line. Controls that expected doesn't name are not looked at.
    QStringList picked;
    for (const QString &line : expected) {
        // The key ends at the first colon and keeps it. Later colons, as in "sprich: D Dur", are
        // left alone, and the kept colon stops "caption 1:" from matching a line for a caption 10.
        const QString key = line.section(u':', 0, 0) + ':';
        const auto at =
            std::ranges::find_if(all, [&](const QString &l) { return l.startsWith(key); });
        // A key that isn't found yields a placeholder instead of being dropped. The lists stay
        // aligned, and the failure message shows which key was missing.
        picked << (at == all.end() ? QStringLiteral("(no line %1)").arg(key) : *at);
    }
    return picked;
}

} // namespace

// Works on state values alone, without any widget. Tests build their own states through play, so
// they share nothing and can run in any order.
class MainWindowModelTest : public QObject
{
    Q_OBJECT

private slots:
    void looks_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("expected");

        // Nothing is chosen, so names and captions are empty and no control is yellow, yet each
        // ink and fill is already defined.
        QTest::newRow("start") << QStringList{}
                               << QStringList{"name: \"\" window text",
                                              "spoken: \"\" window text",
                                              "root C: \"C\" maroon on silver",
                                              "root E: \"E\" window text on silver",
                                              "caption 0: \"\" window text on form colour",
                                              "hint 1: \"\" red on form colour",
                                              "help: \"\" window text on olive"};
        // Choosing a root also chooses row 0: caption 0 is yellow while caption 2 keeps the form
        // colour. The chord's ink is blue although the root button's letter is navy. Caption 6
        // takes the blue ink even though it has no text.
        QTest::newRow("D") << QStringList{"D"}
                           << QStringList{"name: \"D\" blue",
                                          "spoken: \"sprich: D Dur\" window text",
                                          "root D: \"D\" navy on yellow",
                                          "root C: \"C\" maroon on silver",
                                          "caption 0: \"D\" blue on yellow",
                                          "caption 2: \"D7\" blue on form colour",
                                          "hint 2: \"plus grüne 1\" green on form colour",
                                          "caption 6: \"\" blue on form colour"};
        // The yellow moves from caption 0 to caption 2, while the root button stays marked.
        QTest::newRow("D, row 2") << QStringList{"D", "row 2"}
                                  << QStringList{"name: \"D7\" blue",
                                                 "spoken: \"sprich: D sieben\" window text",
                                                 "root D: \"D\" navy on yellow",
                                                 "caption 0: \"D\" blue on form colour",
                                                 "caption 2: \"D7\" blue on yellow"};
        QTest::newRow("D, row 2, row 0: the base chord again")
            << QStringList{"D", "row 2", "row 0"}
            << QStringList{"name: \"D\" blue", "spoken: \"sprich: D Dur\" window text",
                           "caption 0: \"D\" blue on yellow",
                           "caption 2: \"D7\" blue on form colour"};
        // C has no chord in row 5. The row is still marked yellow and the name keeps C's maroon
        // ink, but the name, the spoken line and the board are emptied.
        QTest::newRow("C, empty row 5 clears")
            << QStringList{"C", "row 5"}
            << QStringList{"name: \"\" maroon", "spoken: \"\" window text",
                           "root C: \"C\" maroon on yellow", "caption 5: \"\" maroon on yellow",
                           kBlankBoard};
        // Naming a string replaces the spoken line and empties the chord name, but root and row
        // stay marked.
        QTest::newRow("string named")
            << QStringList{"G", "row 1", "string 3"}
            << QStringList{"name: \"\" black", "spoken: \"g - Saite\" window text",
                           "caption 1: \"G6\" black on yellow",
                           "root G: \"G\" window text on yellow"};
        // Choosing the root already chosen is not without effect here: it ends the naming of the
        // string and brings the chord name back.
        QTest::newRow("root after a string")
            << QStringList{"E", "string 1", "E"}
            << QStringList{"name: \"E\" black", "spoken: \"sprich: E Dur\" window text"};
        // Without a root the row has no chord to show, yet it is marked and the string's name goes
        // away.
        QTest::newRow("row before any root clears the string")
            << QStringList{"string 6", "row 2"}
            << QStringList{"spoken: \"\" window text", "caption 2: \"\" window text on yellow"};
        // The expected text comes from helpText itself, so this row proves that the help appears
        // without disturbing the chord. Its wording is sampled in otherAnnouncements.
        QTest::newRow("help") << QStringList{"A", "help"}
                              << QStringList{"help: \"" + helpText() + "\" window text on olive",
                                             "name: \"A\" maroon"};
        QTest::newRow("help hidden by a row")
            << QStringList{"help", "row 3"} << QStringList{"help: \"\" window text on olive"};
        // Root, row and help are all set first, so one reset has to undo the three together.
        QTest::newRow("reset") << QStringList{"H", "row 1", "help", "reset"}
                               << QStringList{"name: \"\" window text",
                                              "root H: \"H\" maroon on silver",
                                              "caption 1: \"\" window text on form colour",
                                              "help: \"\" window text on olive", kBlankBoard};
    }

    void looks()
    {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, expected);
        QCOMPARE(linesFor(lines(lookOf(play(actions))), expected), expected);
    }

    // The design's rules that hold from any state: the same root twice is
    // the root once, a row twice the row once, reset is the start.
    void transitionsThatRepeatOrUndo()
    {
        // One start for each kind of state: nothing chosen, a root, a row with a chord, an empty
        // row, a named string and open help.
        const QList<QStringList> from{
            {}, {"D"}, {"D", "row 2"}, {"C", "row 5"}, {"H", "string 2"}, {"G", "help"}};
        for (const QStringList &actions : from) {
            const MainWindowState s = play(actions);
            for (RootNote r : kAllRoots)
                QCOMPARE(s.withRoot(r).withRoot(r), s.withRoot(r));
            // Goes through the clickable rows alone, fewer than the rows the look lists being
            // enough for a choice by click.
            for (int i = 0; i < kClickableRowCount; ++i)
                QCOMPARE(s.withRow(i).withRow(i), s.withRow(i));
            QCOMPARE(s.reset(), MainWindowState{});
            // Naming a string may change the words but never the diagram.
            QCOMPARE(lookOf(s.withString(GuitarString::G)).board, lookOf(s).board);
        }
    }

    // H7 stands in rows 1 and 6 with two fingerings; each row shows its own.
    void aRowShowsTheChordOfItsOwnTable()
    {
        const MainWindowState h = play({"H"});
        const MainWindowLook barre = lookOf(h.withRow(1)), open = lookOf(h.withRow(6));
        QCOMPARE(barre.chordName.text, "H7");
        QCOMPARE(open.chordName.text, "H7");
        QCOMPARE(barre.spokenLine.text, "sprich: H sieben");
        QCOMPARE(open.spokenLine.text, "sprich: H sieben");
        // Name and spoken line are the same for both rows, so the barre is what proves that the
        // board follows the row and not the chord's name.
        QVERIFY(barre.board.barre2);
        QVERIFY(!open.board.barre2);
    }

    void whatScreenReadersAreTold_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("headline");

        QTest::newRow("start") << QStringList{} << 2 << ""
                               << "Kein Akkord angezeigt.";
        // The listener's hint adds string and fret to the "plus grüne 1" shown on screen, because
        // the coloured dot it refers to can't be seen. The headline joins the chord name and the
        // spoken line with a comma.
        QTest::newRow("D, row 2") << QStringList{"D", "row 2"} << 2
                                  << "plus grüne 1: h-Saite, 1. Bund"
                                  << "D7, sprich: D sieben";
        QTest::newRow("D, the base chord's row") << QStringList{"D"} << 0 << ""
                                                 << "D, sprich: D Dur";
        // A row without a chord is announced in the same words as the start state.
        QTest::newRow("C, empty row 5") << QStringList{"C", "row 5"} << 5 << ""
                                        << "Kein Akkord angezeigt.";
    }

    void whatScreenReadersAreTold()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, row);
        QFETCH(QString, hint);
        QFETCH(QString, headline);
        const MainWindowState s = play(actions);
        QCOMPARE(hintForListener(s, row), hint);
        QCOMPARE(chordAnnouncement(s).headline, headline);
    }

    void otherAnnouncements()
    {
        // A chord is on show as well, but the headline names the string alone.
        QCOMPARE(stringAnnouncement(play({"D", "string 1"})).headline, "e' - Saite");
        QCOMPARE(resetAnnouncement().headline, "Alles zurückgesetzt.");
        QCOMPARE(resetAnnouncement().details, "Kein Akkord angezeigt.");
        // The wording is checked at both ends, double space included. The text must also be free
        // of line breaks.
        const QString help = helpAnnouncement().headline;
        QVERIFY(help.startsWith("Der Griffkompass von Tonello hilft"));
        QVERIFY(help.endsWith("Klick mich und ich bin  wieder weg!"));
        QVERIFY(!help.contains(u'\n'));
    }

    // Notes by name, from their frequencies: "C3 E3 G3".
    static QString noteNames(const Strum &strum)
    {
        // Names are joined in the order of the strum, so a comparison checks the order of the
        // strings as well as their pitch. An empty strum gives an empty text.
        QStringList out;
        for (const StruckString &s : strum)
            out << QString::fromStdString(testing::noteName(s.frequency));
        return out.join(u' ');
    }

    // What the chord's name and a string's line sound of the chord on show,
    // struck lowest first.
    void whatAClickSounds_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("string"); // 0: the chord's name
        QTest::addColumn<QString>("notes");
        QTest::newRow("C") << QStringList{"C"} << 0 << "C3 E3 G3 C4 E4";
        // Traced from the open strings A2, D3, G3 and B3: the barre at fret 2 gives B2 and A3, and
        // the dots at fret 4 give F#3 and D#4. If the barre won over the dots, the second and
        // fourth notes would be two semitones lower.
        QTest::newRow("H7 with the barre: dots above it win")
            << QStringList{"H", "row 1"} << 0 << "B2 F#3 A3 D#4";
        QTest::newRow("the board stays while a string is named")
            << QStringList{"C", "string 3"} << 0 << "C3 E3 G3 C4 E4";
        QTest::newRow("empty board") << QStringList{} << 0 << "";
        QTest::newRow("after reset") << QStringList{"C", "reset"} << 0 << "";
        QTest::newRow("an empty row clears the board") << QStringList{"C", "row 5"} << 0 << "";
        // A blank board is silent when struck as a chord, but a single string on it sounds open,
        // here A2.
        QTest::newRow("open string, no chord") << QStringList{} << 5 << "A2";
        QTest::newRow("open string after an empty row") << QStringList{"C", "row 5"} << 6 << "E2";
        // Three semitones above the open A2, so fret 3.
        QTest::newRow("stopped string") << QStringList{"C"} << 5 << "C3";
        // No dot is needed for a string to be stopped: the barre raises the open E4 by one fret to
        // F4.
        QTest::newRow("under the barre") << QStringList{"F"} << 1 << "F4";
        QTest::newRow("(X) sounds nothing") << QStringList{"F"} << 5 << "";
        QTest::newRow("X sounds nothing") << QStringList{"F"} << 6 << "";
    }

    void whatAClickSounds()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, string);
        QFETCH(QString, notes);
        const MainWindowState s = play(actions);
        // The diagram used for sound must equal the one drawn, so that what is heard can't differ
        // from what is seen.
        const ChordDiagram shown = shownDiagram(s);
        QCOMPARE(shown, lookOf(s).board);
        // String 0 is no real string and selects the overload that strikes the whole chord; 1 to 6
        // strike a single one.
        QCOMPARE(noteNames(string ? strumOf(shown, stringWithNumber(string)) : strumOf(shown)),
                 notes);
    }

    // The look names the desktop's colours; what they are comes from the scheme.
    void desktopColoursResolveWhenDrawn()
    {
        // Row 3 is chosen, so caption 3 has the yellow fill and caption 0 the desktop's form
        // colour.
        const MainWindowLook look = lookOf(play({"F", "row 3"}));
        const DesktopColours dark{QColor("#b4b4b4"), QColor("#e3e3e3"), QColor(Qt::black)};
        const DesktopColours own{QColor("#b8b8b8"), QColor("#cacaca"), QColor("#101010")};
        // One and the same look is resolved against two schemes. The form colour follows the first
        // entry of each, the window text follows the third, and yellow stays #ffff00 whatever the
        // scheme.
        QCOMPARE(toQColor(*look.captions[0].fill, dark).name(), "#b4b4b4");
        QCOMPARE(toQColor(*look.captions[0].fill, own).name(), "#b8b8b8");
        QCOMPARE(toQColor(*look.captions[3].fill, own).name(), "#ffff00");
        QCOMPARE(toQColor(look.spokenLine.ink, own).name(), "#101010");
    }
};

// Runs without any application object, which is enough for text, states and QColor. A test that
// needs widgets or an event loop doesn't belong under this main.
QTEST_APPLESS_MAIN(MainWindowModelTest)
#include "main_window_model_test.moc"
