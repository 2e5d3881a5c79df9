// The main window's click handlers, driven by clicks on the real controls.
#include "designed_controls.h"
#include "program_fixture.h"
#include "ui/fretboard/fretboard_geometry.h"
#include "widget_test_support.h"
#include "window_state.h"

#include <QSignalSpy>
#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

// Lowercase #rrggbb strings, because the tests compare them as text with the names that
// background() and textColour() return.
const QString kYellow = "#ffff00";
const QString kSilver = "#c0c0c0";
const QString kMaroon = "#800000";
const QString kBlue = "#0000ff";
const QString kBlack = "#000000";
const QString kRed = "#ff0000";
const QString kGreen = "#008000";

// The position in CDEFGAH is also the index into kRootButtons, so "G" gives 4 and "H", the German
// name for B, gives 6. A letter outside the seven gives -1, which must not reach the array.
int rootIndex(const QString &letter) { return int(QStringLiteral("CDEFGAH").indexOf(letter)); }

} // namespace

// Each test clicks controls and then reads back what the window shows: label texts, their colours,
// the highlights and the board written as text. The small helpers below do the clicking and
// reading, so the tests deal only in root letters, row numbers and string numbers. Tests whose
// subject is "nothing else changed" compare whole windowState() snapshots instead of single
// labels.
class MainWindowTest : public QObject
{
    Q_OBJECT

    ProgramFixture m_program;
    // Borrowed from m_program and set again by init() for every test function and data row, so use
    // it only between init() and cleanup().
    MainWindow *m_form = nullptr;

    // Looks the control up again on each call, so no widget pointer outlives the window it came
    // from.
    QWidget *label(const char *name) const { return labelNamed(*m_form, name); }
    void clickRoot(const QString &letter) { click(label(kRootButtons[rootIndex(letter)])); }
    // Accepts rows 0 to 9, though only captions 0 to 6 react to a click.
    void clickRow(int row) { click(label(kCaptions[row])); }
    // The testing:: prefix is needed: without it the name would resolve to this member, which
    // hides the free function. k runs from 1 for e' to 6 for E.
    void clickString(int k) { testing::clickString(m_form->board(), k); }
    void clickReset() { click(label(kResetLabel)); }
    QString text(const char *name) const { return shownText(label(name)); }
    // One cell per string from e' to E, each "fret/finger", "o" for open or a mark for a string
    // without a dot. C is "o 1/1 o 2/2 3/3 (X)": h at fret 1 with finger 1, d at fret 2, A at fret
    // 3, low E not played. A seventh cell such as "B1" is a bar across fret 1.
    QString boardCells() const
    {
        return QString::fromStdString(toCells(m_form->board()->diagram()));
    }
    // The window's own background, read from its palette at run time because it is not one of the
    // fixed colours above. A caption that is not highlighted shows this colour.
    QString form() const { return colourName(formColour(m_form->palette())); }
    // Shows the overlay directly, so tests that need it visible do not depend on the control that
    // opens it.
    void showHelpOverlay() { label(kHelpOverlay)->show(); }
    // isVisible() is true only while the window holding the overlay is shown too.
    bool helpShown() const { return label(kHelpOverlay)->isVisible(); }

    // The ten rows as "caption/hint" with the hint's colour where there is a hint.
    QStringList listRows() const
    {
        QStringList rows;
        for (int i = 0; i < 10; ++i) {
            QString row = text(kCaptions[i]) + "/" + text(kHints[i]);
            // A hint label without text may still carry the colour of an earlier root, so the
            // colour is left out there. Row 0 of C reads "C/", row 1 reads "C7/plus rote 3
            // #ff0000".
            if (!text(kHints[i]).isEmpty())
                row += " " + textColour(label(kHints[i]));
            rows << row;
        }
        return rows;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no click carries over
    // from one case to the next. If start() fails, the case is not run and m_form is not touched.
    void init()
    {
        QVERIFY(m_program.start());
        m_form = &m_program.mainWindow();
    }
    // Also runs after a case that failed part-way, so the next init() does not meet a program that
    // is still running.
    void cleanup() { m_program.stop(); }

    void startsWithNothingSelected()
    {
        QCOMPARE(text(kChordNameBox), QString());
        QCOMPARE(text(kSpokenLine), QString());
        for (const char *button : kRootButtons)
            QCOMPARE(background(label(button)), kSilver);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(text(kCaptions[i]), QString());
            QCOMPARE(text(kHints[i]), QString());
            QCOMPARE(background(label(kCaptions[i])), form());
        }
        // Six dashes are the blank board: no dots, no open strings and no bar.
        QCOMPARE(boardCells(), "- - - - - -");
        QVERIFY(!helpShown());
    }

    // The hints can be checked against the boards: the colour names a string (yellow e', green h,
    // red g) and the number a fret. For D, "plus gelbe 1" in row 1 means e' at fret 1, which is
    // how Dm starts: "1/1 3/4 2/2". "plus grüne 1" for D7 puts h at fret 1.
    void rootShowsItsChordAndFillsTheList_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("nameColour");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QStringList>("rows");
        // Each suffix begins with a space because listRows() joins hint and colour that way.
        const QString r = " " + kRed, g = " " + kGreen, y = " " + kYellow;
        QTest::newRow("C") << "C" << kMaroon << "sprich: C Dur"
                           << "o 1/1 o 2/2 3/3 (X)"
                           << QStringList{"C/",
                                          "C7/plus rote 3" + r,
                                          "C9/plus grüne 3" + g,
                                          "C7j/plus grüne 0" + g,
                                          "C6/plus rote 2" + r,
                                          "/",
                                          "/",
                                          "/",
                                          "/",
                                          "/"};
        QTest::newRow("D") << "D" << kBlue << "sprich: D Dur"
                           << "2/2 3/3 2/1 o (X) X"
                           << QStringList{"D/",
                                          "Dm/plus gelbe 1" + y,
                                          "D7/plus grüne 1" + g,
                                          "D7j/plus grüne 2" + g,
                                          "D4/plus gelbe 3" + y,
                                          "D9/plus gelbe 0" + y,
                                          "/",
                                          "/",
                                          "/",
                                          "/"};
        QTest::newRow("E") << "E" << kBlack << "sprich: E Dur"
                           << "o o 1/1 2/3 2/2 o"
                           << QStringList{"E/",
                                          "Em/plus rote 0" + r,
                                          "E4/plus rote 2" + r,
                                          "E7/plus grüne 3" + g,
                                          "E6/plus grüne 2" + g,
                                          "E9/plus gelbe 2" + y,
                                          "/",
                                          "/",
                                          "/",
                                          "/"};
        // F is the only root chord here with a bar. Its e' and h strings show "-" because they
        // have no dot of their own: the bar at fret 1 covers them.
        QTest::newRow("F") << "F" << kBlue << "sprich: F Dur"
                           << "- - 2/2 3/3 (X) X B1"
                           << QStringList{"F/",
                                          "F7j/plus gelbe 0" + y,
                                          "Fm/plus rote 1" + r,
                                          "F7/plus grüne 4" + g,
                                          "F9/plus gelbe 3" + y,
                                          "/",
                                          "/",
                                          "/",
                                          "/",
                                          "/"};
        QTest::newRow("G") << "G" << kBlack << "sprich: G Dur"
                           << "3/4 o o o 2/2 3/3" << QStringList{"G/",
                                                                 "G6/plus gelbe 0" + y,
                                                                 "G7/plus gelbe 1" + y,
                                                                 "G7j/plus gelbe 2" + y,
                                                                 "/",
                                                                 "/",
                                                                 "/",
                                                                 "/",
                                                                 "/",
                                                                 "/"};
        QTest::newRow("A") << "A" << kMaroon << "sprich: A Dur"
                           << "o 2/3 2/2 2/1 o (X)"
                           << QStringList{"A/",
                                          "Am/plus grüne 1" + g,
                                          "A9/plus grüne 0" + g,
                                          "A4/plus grüne 3" + g,
                                          "A7/plus rote 0" + r,
                                          "A7j/plus rote 1" + r,
                                          "/",
                                          "/",
                                          "/",
                                          "/"};
        // The list of H has a gap: rows 3 to 5 are empty, yet row 6 holds a second H7 without a
        // hint. Code that stops at the first empty row would miss it.
        QTest::newRow("H")
            << "H" << kMaroon << "sprich: H Dur"
            << "X 4/4 4/3 4/2 2/1 X"
            << QStringList{
                   "H/", "H7/plus rote2" + r, "Hm/plus grüne 3" + g, "/", "/", "/", "H7/", "/", "/",
                   "/"};
    }
    void rootShowsItsChordAndFillsTheList()
    {
        QFETCH(QString, root);
        QFETCH(QString, nameColour);
        QFETCH(QString, spoken);
        QFETCH(QString, cells);
        QFETCH(QStringList, rows);

        clickRoot("C"); // so that every row held something before
        clickRoot(root);
        QCOMPARE(text(kChordNameBox), root);
        QCOMPARE(textColour(label(kChordNameBox)), nameColour);
        QCOMPARE(text(kSpokenLine), spoken);
        QCOMPARE(boardCells(), cells);
        QCOMPARE(listRows(), rows);
        // Captions take the same colour as the chord name. Empty ones are skipped because their
        // colour cannot be seen.
        for (int i = 0; i < 10; ++i) {
            if (!text(kCaptions[i]).isEmpty())
                QCOMPARE(textColour(label(kCaptions[i])), nameColour);
        }
        // Checking all seven buttons also proves that the highlight of C, clicked first, is gone.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(background(label(kRootButtons[i])), i == rootIndex(root) ? kYellow : kSilver);
        // A root click selects row 0 as well, since that row holds the root's own chord.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(background(label(kCaptions[i])), i == 0 ? kYellow : form());
    }

    void rowShowsTheChordItsCaptionNames_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name"); // empty: the row is empty and clears
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("cells");
        // Builds the data row and its tag together, for example "D, row 1: Dm". The texts are
        // converted as UTF-8 and an empty name is tagged "empty".
        const auto row = [](const char *root, int row, const char *name, const char *spoken,
                            const char *cells) {
            QTest::addRow("%s, row %d: %s", root, row, *name ? name : "empty")
                << QString(root) << row << QString::fromUtf8(name) << QString::fromUtf8(spoken)
                << QString(cells);
        };
        // An empty row still expects a result: no name, no spoken line and a blank board, not the
        // chord shown before.
        const auto empty = [&](const char *root, int r) { row(root, r, "", "", "- - - - - -"); };
        row("C", 0, "C", "sprich: C Dur", "o 1/1 o 2/2 3/3 (X)");
        row("C", 1, "C7", "sprich: C sieben", "o 1/1 3/4 2/2 3/3 (X)");
        row("C", 2, "C9", "sprich: C neun", "o 3/4 o 2/2 3/3 (X)");
        row("C", 3, "C7j", "sprich: C sieben major", "o o o 2/2 3/3 (X)");
        row("C", 4, "C6", "sprich: C sechs", "o 1/1 2/3 2/2 3/4 (X)");
        empty("C", 5);
        empty("C", 6);
        row("D", 0, "D", "sprich: D Dur", "2/2 3/3 2/1 o (X) X");
        row("D", 1, "Dm", "sprich: D Moll", "1/1 3/4 2/2 o (X) X");
        row("D", 2, "D7", "sprich: D sieben", "2/3 1/1 2/2 o (X) X");
        row("D", 3, "D7j", "sprich: D sieben major", "2/3 2/2 2/1 o (X) X");
        row("D", 4, "D4", "sprich: D vier", "3/4 3/3 2/1 o (X) X");
        row("D", 5, "D9", "sprich: D neun", "o 3/3 2/1 o (X) X");
        empty("D", 6);
        row("E", 0, "E", "sprich: E Dur", "o o 1/1 2/3 2/2 o");
        row("E", 1, "Em", "sprich: E Moll", "o o o 2/3 2/2 o");
        row("E", 2, "E4", "sprich: E vier", "o o 2/4 2/3 2/2 o");
        row("E", 3, "E7", "sprich: E sieben", "o 3/4 1/1 2/3 2/2 o");
        row("E", 4, "E6", "sprich: E sechs", "o 2/4 1/1 2/3 2/2 o");
        row("E", 5, "E9", "sprich: E neun", "2/4 o 1/1 2/3 2/2 o");
        empty("E", 6);
        row("F", 0, "F", "sprich: F Dur", "- - 2/2 3/3 (X) X B1");
        row("F", 1, "F7j", "sprich: F sieben Major", "o 1/1 2/2 3/3 (X) (X)");
        row("F", 2, "Fm", "sprich: F Moll", "- - 1/1 3/3 X X B1");
        row("F", 3, "F7", "sprich: F sieben", "1/1 4/4 2/2 3/3 (X) X");
        row("F", 4, "F9", "sprich: F neun", "3/4 1/1 2/2 3/3 (X) X");
        empty("F", 5);
        empty("F", 6);
        row("G", 0, "G", "sprich: G Dur", "3/4 o o o 2/2 3/3");
        row("G", 1, "G6", "sprich: G sechs", "o o o o 2/2 3/3");
        row("G", 2, "G7", "sprich: G sieben", "1/1 o o o 2/2 3/3");
        row("G", 3, "G7j", "sprich: G sieben major", "2/1 o o o 2/2 3/3");
        empty("G", 4);
        empty("G", 5);
        empty("G", 6);
        row("A", 0, "A", "sprich: A Dur", "o 2/3 2/2 2/1 o (X)");
        row("A", 1, "Am", "sprich: A Moll", "o 1/1 2/3 2/2 o (X)");
        row("A", 2, "A9", "sprich: A neun", "o o 2/3 2/2 o (X)");
        row("A", 3, "A4", "sprich: A vier", "o 3/3 2/2 2/1 o (X)");
        row("A", 4, "A7", "sprich: A sieben", "o 2/3 o 2/2 o (X)");
        row("A", 5, "A7j", "sprich: A sieben major", "o 2/3 1/1 2/2 o (X)");
        empty("A", 6);
        row("H", 0, "H", "sprich: H Dur", "X 4/4 4/3 4/2 2/1 X");
        row("H", 1, "H7", "sprich: H sieben", "X 4/4 - 4/3 - X B2");
        row("H", 2, "Hm", "sprich: H Moll", "X 3/2 4/4 4/3 2/1 X");
        empty("H", 3);
        empty("H", 4);
        empty("H", 5);
        // The same caption as row 1 but another fingering: row 1 bars fret 2, this one uses open h
        // and dots at frets 1 and 2. A chord therefore cannot be found by its caption alone; the
        // row number has to take part.
        row("H", 6, "H7", "sprich: H sieben", "2/4 o 2/3 1/1 2/2 X");
    }
    void rowShowsTheChordItsCaptionNames()
    {
        QFETCH(QString, root);
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        QFETCH(QString, cells);

        clickRoot(root);
        // Read after the root click, because the root sets the colour and a row click must leave
        // it as it is, even when the row is empty.
        const QString nameColour = textColour(label(kChordNameBox));
        // A root click already shows row 0, so clicking row 0 straight away would prove nothing.
        // Row 1 is shown first in that case, and it holds a chord for every root.
        clickRow(row == 0 ? 1 : 0); // something else on show first
        clickRow(row);
        QCOMPARE(text(kChordNameBox), name);
        QCOMPARE(textColour(label(kChordNameBox)), nameColour);
        QCOMPARE(text(kSpokenLine), spoken);
        QCOMPARE(boardCells(), cells);
        // The highlight moves to the clicked row whether or not that row holds a chord.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(background(label(kCaptions[i])), i == row ? kYellow : form());
        // The root stays selected.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(background(label(kRootButtons[i])), i == rootIndex(root) ? kYellow : kSilver);
    }

    // Guards against handlers that toggle or that build on what is already shown. All 49 pairs of
    // root and row are tried, empty rows included. From the second root on, each root click also
    // starts from row 6 of the root before.
    void sameClickTwiceIsTheSameAsOnce()
    {
        // The list holds C strings, and each is converted to a QString for its turn.
        for (const QString root : {"C", "D", "E", "F", "G", "A", "H"}) {
            clickRoot(root);
            const QStringList once = windowState(*m_form);
            clickRoot(root);
            QCOMPARE(windowState(*m_form), once);
            for (int row = 0; row < 7; ++row) {
                clickRow(row);
                const QStringList rowOnce = windowState(*m_form);
                clickRow(row);
                QCOMPARE(windowState(*m_form), rowOnce);
            }
        }
    }

    // Strings count from 1 at the high e' to 6 at the low E. The case of the letter matters: "e'"
    // and "E" are different strings.
    void clickOnAStringNamesItAndLeavesTheRest_data()
    {
        QTest::addColumn<int>("string");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("1") << 1 << "e' - Saite";
        QTest::newRow("2") << 2 << "h - Saite";
        QTest::newRow("3") << 3 << "g - Saite";
        QTest::newRow("4") << 4 << "d - Saite";
        QTest::newRow("5") << 5 << "A - Saite";
        QTest::newRow("6") << 6 << "E - Saite";
    }
    void clickOnAStringNamesItAndLeavesTheRest()
    {
        QFETCH(int, string);
        QFETCH(QString, spoken);
        // Starts from D7 in row 2, so that a root, a row other than 0, a full list and a board are
        // all there to be disturbed.
        clickRoot("D");
        clickRow(2);
        const QStringList before = windowState(*m_form);
        clickString(string);
        QCOMPARE(text(kSpokenLine), spoken);
        QCOMPARE(text(kChordNameBox), QString());
        // The name is emptied but its label keeps the blue of D, so a later row click shows its
        // name in the right colour.
        QCOMPARE(textColour(label(kChordNameBox)), kBlue);
        // The string click changes the name and the spoken line on purpose, so those lines are
        // taken out of both snapshots before the rest is compared.
        QCOMPARE(withoutTextLines(windowState(*m_form)), withoutTextLines(before));
    }

    // A press where its click would sound readies the sound before the
    // release; a press where the click sounds nothing readies nothing.
    void aPressReadiesTheSoundItsClickPlays_data()
    {
        QTest::addColumn<QString>("root"); // none when empty
        QTest::addColumn<int>("string");   // 0: the chord's name
        QTest::addColumn<bool>("readies");
        // The third column says whether the press readies a sound. In C the e' string is open and
        // sounds, while the low E is marked "(X)" and stays silent.
        QTest::newRow("the name, no chord") << "" << 0 << false;
        QTest::newRow("the name of C") << "C" << 0 << true;
        QTest::newRow("e' in C") << "C" << 1 << true;
        QTest::newRow("E in C, not played") << "C" << 6 << false;
    }
    void aPressReadiesTheSoundItsClickPlays()
    {
        QFETCH(QString, root);
        QFETCH(int, string);
        QFETCH(bool, readies);
        if (!root.isEmpty())
            clickRoot(root);
        // The cast gives both branches the common type QWidget *.
        QWidget *target = string ? static_cast<QWidget *>(m_form->board()) : label(kChordNameBox);
        // stringLine() is in window coordinates, but a mouse event needs a position inside its
        // target, so the board's own position is subtracted. The name label simply uses its
        // middle.
        const QPoint at =
            string ? board::stringLine(string).center() - target->pos() : target->rect().center();
        // The spies must come after clickRoot(): showing a chord emits soundAhead by itself, and
        // that signal would be counted as the press.
        QSignalSpy readied(m_form, &MainWindow::soundAhead);
        QSignalSpy sounds(m_form, &MainWindow::soundRequested);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        QCOMPARE(readied.size(), readies ? 1 : 0);
        QCOMPARE(sounds.size(), 0);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        // Still the same count: the release plays and does not ready the sound a second time.
        QCOMPARE(readied.size(), readies ? 1 : 0);
        // The request is sent even when there is nothing to play, but then with an empty Strum. So
        // each case expects one signal, and the emptiness of its argument tells them apart.
        QCOMPARE(sounds.size(), 1);
        QCOMPARE(sounds.takeFirst().at(0).value<Strum>().empty(), !readies);
    }

    // A chord come on show readies its sound; the board emptied readies
    // nothing.
    void aChordOnShowReadiesTheSound()
    {
        QSignalSpy readied(m_form, &MainWindow::soundAhead);
        clickRoot("C");
        // The counts add up over the test: 1 after C, 2 after C9 in row 2, and still 2 after the
        // reset.
        QCOMPARE(readied.size(), 1);
        clickRow(2);
        QCOMPARE(readied.size(), 2);
        clickReset();
        QCOMPARE(readied.size(), 2);
    }

    // The second click is on the root that is already selected. A handler that returned early for
    // an unchanged root would leave "d - Saite" on show and the name empty.
    void rootAfterAStringNameRestoresNameAndSpokenLine()
    {
        clickRoot("G");
        const QStringList selected = windowState(*m_form);
        clickString(4);
        clickRoot("G");
        QCOMPARE(windowState(*m_form), selected);
    }

    // Each situation is a list of words that the test looks for with contains(), so steps can be
    // combined in one row.
    void resetReturnsToTheStartState_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("nothing selected") << "";
        QTest::newRow("root selected") << "root";
        QTest::newRow("related chord on show") << "row";
        QTest::newRow("string named") << "string";
        QTest::newRow("help shown") << "help";
        QTest::newRow("string named after H7 in row 6, help shown") << "row6 string help";
    }
    void resetReturnsToTheStartState()
    {
        QFETCH(QString, situation);
        // Taken before any click, so the start state is whatever the window really shows and not a
        // copy written out here.
        const QStringList start = windowState(*m_form);
        if (situation.contains("root"))
            clickRoot("F");
        // "row6" must be tested before "row", because a text that contains the first contains the
        // second too.
        if (situation.contains("row6")) {
            clickRoot("H");
            clickRow(6);
        } else if (situation.contains("row")) {
            clickRoot("E");
            clickRow(3);
        }
        if (situation.contains("string"))
            clickString(1);
        // Help comes last because the clicks before it would hide the overlay again.
        if (situation.contains("help"))
            showHelpOverlay();
        clickReset();
        QCOMPARE(windowState(*m_form), start);
    }

    // C fills rows 0 to 4, so row 5 is its first empty one. The click takes the chord away, but
    // the root stays selected and the row is highlighted like any other.
    void emptyRowClearsButKeepsTheHighlights()
    {
        clickRoot("C");
        clickRow(5);
        QCOMPARE(text(kChordNameBox), QString());
        QCOMPARE(text(kSpokenLine), QString());
        QCOMPARE(boardCells(), "- - - - - -");
        QCOMPARE(background(label(kRootButtons[0])), kYellow);
        QCOMPARE(background(label(kCaptions[5])), kYellow);
        QCOMPARE(background(label(kCaptions[0])), form());
    }

    // Rows 1 and 6 are empty only when no root is selected, or row 6 after any
    // root but H. They clear the board like every other empty row.
    void emptyRowsOneAndSixClearLikeTheOthers()
    {
        clickRoot("D");
        clickRow(6);
        QCOMPARE(boardCells(), "- - - - - -");
        QCOMPARE(text(kChordNameBox), QString());
        // Naming a string empties the name but not the list, so row 1 can still find its Dm.
        clickString(2);
        clickRow(1); // a row that holds Dm still shows it
        QCOMPARE(text(kChordNameBox), "Dm");
        // After the reset row 1 has no caption, so the same click now clears the string's name
        // instead of showing a chord.
        clickReset();
        clickString(3);
        clickRow(1);
        QCOMPARE(text(kSpokenLine), QString());
        QCOMPARE(background(label(kCaptions[1])), kYellow);
    }

    // Before any root is chosen all captions are empty, yet a row can still be highlighted. No
    // root button may light up with it.
    void rowBeforeAnyRootHighlightsAndClearsTheSpokenLine()
    {
        clickString(5);
        QCOMPARE(text(kSpokenLine), "A - Saite");
        clickRow(2);
        QCOMPARE(text(kSpokenLine), QString());
        QCOMPARE(background(label(kCaptions[2])), kYellow);
        QCOMPARE(boardCells(), "- - - - - -");
        for (const char *button : kRootButtons)
            QCOMPARE(background(label(button)), kSilver);
    }

    // Rows 7 to 9 and the hints are display only. The test starts from row 3, so a wrongly handled
    // click would show at least as a moved highlight.
    void rowsSevenToNineAndHintsTakeNoClicks()
    {
        clickRoot("A");
        clickRow(3);
        const QStringList before = windowState(*m_form);
        for (int row : {7, 8, 9})
            clickRow(row);
        for (const char *hint : kHints)
            click(label(hint));
        QCOMPARE(windowState(*m_form), before);
    }

    // Shapes and colours as drawn, after "D" and then "D7".
    void drawsHighlightsDotsAndHintColours()
    {
        const QColor yellow(kYellow), silver(kSilver), green(kGreen);
        const QColor formColour(form());
        // Samples 8 pixels above the centre, which is still inside the dot but clear of its
        // middle.
        const auto dot = [](int k, int f) { return board::dotBox(k, f).center() - QPoint(0, 8); };
        // Corners of a button or caption box, where no letter reaches.
        const QPoint dButton(193, 361), cButton(153, 361), row0(558, 100), row2(558, 148);
        // Hint areas of rows 1 and 2. They lie 24 pixels apart, the same step as between captions:
        // row0 at y 100 and row2 at y 148 are two steps apart.
        const QRect hint1(568, 104, 137, 22), hint2(568, 128, 137, 22);

        clickRoot("D");
        QImage image = grabImage(*m_form);
        QCOMPARE(pixelAt(image, dButton), yellow);
        QCOMPARE(pixelAt(image, cButton), silver);
        QCOMPARE(pixelAt(image, row0), yellow);
        QCOMPARE(pixelAt(image, row2), formColour);
        // D is "2/2 3/3 2/1 ...", so string 1 has its dot at fret 2 in yellow and string 2 at fret
        // 3 in a brighter green than the hint text uses.
        QCOMPARE(pixelAt(image, dot(1, 2)), yellow);
        QCOMPARE(pixelAt(image, dot(2, 3)), QColor("#00ff00"));
        // Smoothed letters have few pixels of the pure colour, so a small minimum is asked for
        // instead of an exact number.
        QVERIFY(countPixels(image, hint1, yellow) > 10); // "plus gelbe 1"
        QVERIFY(countPixels(image, hint2, green) > 10);  // "plus grüne 1"
        QCOMPARE(countPixels(image, hint1, green), 0);

        clickRow(2);
        // The image is a snapshot, so it has to be taken again after the click.
        image = grabImage(*m_form);
        QCOMPARE(pixelAt(image, dButton), yellow);
        QCOMPARE(pixelAt(image, row0), formColour);
        QCOMPARE(pixelAt(image, row2), yellow);
        // D7 is "2/3 1/1 2/2 ...": on string 2 the dot moves from fret 3 to fret 1, and the old
        // place must be back to the background colour.
        QCOMPARE(pixelAt(image, dot(2, 1)), QColor("#00ff00"));
        QCOMPARE(pixelAt(image, dot(2, 3)), formColour);
        QVERIFY(countPixels(image, hint1, yellow) > 10);
    }

    void everyHandlerHidesTheHelpOverlay_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("root") << kRootButtons[4];
        QTest::newRow("row 0") << kCaptions[0];
        QTest::newRow("empty row 6") << kCaptions[6];
        QTest::newRow("reset") << kResetLabel;
        // The board is clicked at a string and not by a control name, so an empty name stands for
        // it.
        QTest::newRow("string") << "";
    }
    void everyHandlerHidesTheHelpOverlay()
    {
        QFETCH(QString, control);
        showHelpOverlay();
        // Without this check the test would also pass if the overlay had never appeared.
        QVERIFY(helpShown());
        if (control.isEmpty())
            clickString(3);
        else
            click(label(control.toLatin1().constData()));
        QVERIFY(!helpShown());
    }
};

// Runs all private slots with a Qt application around them. The moc file is included below because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
