// The board as drawn: each element probed at pixels only it covers.
#include "chords/chord_catalogue.h"
#include "chords/root_presets.h"
#include "program_fixture.h"
#include "ui/fretboard/board_description.h"
#include "ui/fretboard/fretboard_geometry.h"
#include "ui/fretboard/fretboard_view.h"
#include "widget_test_support.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

// Inside dot (k, f) but above its string line and clear of its finger number.
QPoint dotProbe(int k, int f) { return board::dotBox(k, f).center() - QPoint(0, 8); }

// Inside a barre marker, below its label.
QPoint barreProbe(const QRect &barre) { return barre.bottomLeft() + QPoint(4, -4); }

// A string's dots are filled in the colour of its line, so this one colour serves for the line
// probes and the dot probes alike.
QColor colourOf(GuitarString s) { return toQColor(lookOf(s).lineColour); }

} // namespace

// Every picture is of the whole window, so the board's rectangles are used on it as they stand.
// Mouse events go to the view itself, and for them the top left corner of board::kBounds has to be
// subtracted first.
class FretboardViewTest : public QObject
{
    Q_OBJECT

    ProgramFixture m_program;
    // Belongs to m_program and is good only between init() and cleanup(); each start hands out its
    // window anew.
    MainWindow *m_form = nullptr;

    // Grabs the form and not the board alone: the rectangles in board:: are in window pixels, and
    // the mirrored test also compares what lies around the board.
    QImage showAndGrab(const ChordDiagram &d)
    {
        m_form->board()->showDiagram(d);
        return grabImage(*m_form);
    }
    // The bare background. A probe that finds this colour says that no element covers the pixel.
    QColor form() const { return formColour(m_form->palette()); }

private slots:
    // Qt Test runs this before each test function and again before each data row, so a row may
    // leave the board mirrored or the cursor changed. If the start fails, the test function is not
    // run.
    void init()
    {
        QVERIFY(m_program.start());
        m_form = &m_program.mainWindow();
    }
    // Runs after a failed test too. From here until the next init() m_form must not be used.
    void cleanup() { m_program.stop(); }

    void startsBlankAndBlankShowsNothing()
    {
        // Has to come before showAndGrab(), which would itself make the diagram blank and hide a
        // wrong start.
        QVERIFY(m_form->board()->diagram() == BlankDiagram);
        const QImage image = showAndGrab(BlankDiagram);
        for (int k = 1; k <= kStringCount; ++k) {
            for (int f = 1; f <= kFretCount; ++f)
                QCOMPARE(pixelAt(image, dotProbe(k, f)), form());
            // Each string has an open-mark colour of its own, so it is looked up anew for every
            // box.
            QCOMPARE(countPixels(image, board::openMark(k),
                                 toQColor(lookOf(stringWithNumber(k)).openMarkColour)),
                     0);
        }
        // Mute marks are looked for on strings 1, 5 and 6 alone, here and in
        // marksShowInTheirColours().
        for (int k : {1, 5, 6})
            QCOMPARE(countPixels(image, board::muteMark(k), toQColor(NamedColour::Red)), 0);
        QCOMPARE(pixelAt(image, barreProbe(board::kBarre1)), form());
        QCOMPARE(pixelAt(image, barreProbe(board::kBarre2)), form());
    }

    void fixedDrawingIsThere()
    {
        // The blank diagram leaves no dot or barre that could cover the lines and wires probed
        // here.
        const QImage image = showAndGrab(BlankDiagram);
        for (GuitarString s : kAllStrings) {
            const QRect line = board::stringLine(number(s));
            // Over the nut, between frets and over a fret wire: the string lies on top.
            for (int x : {130, 170, 220, 470})
                QCOMPARE(pixelAt(image, {x, line.center().y()}), colourOf(s));
        }
        // Nut and fret wires between the strings.
        QCOMPARE(pixelAt(image, {132, 137}), toQColor(NamedColour::Gray));
        // Height 164 is below the e' line, which lies near 148, so the probe meets the wire and
        // not a string drawn over it.
        for (int j = 1; j <= kFretCount; ++j)
            QCOMPARE(pixelAt(image, {board::fretWire(j).center().x(), 164}),
                     toQColor(NamedColour::Gray));
        // Name boxes alternate between the form colour and medium gray.
        for (int k = 1; k <= kStringCount; ++k)
            QCOMPARE(pixelAt(image, board::stringName(k).topLeft() + QPoint(1, 1)),
                     k % 2 ? form() : toQColor(NamedColour::MediumGray));
    }

    void smallFShowsBarreOneAndNothingOnItsStrings()
    {
        const ChordDiagram f = basePreset(RootNote::F).diagram;
        const QImage image = showAndGrab(f);
        QCOMPARE(pixelAt(image, barreProbe(board::kBarre1)), toQColor(NamedColour::White));
        QCOMPARE(pixelAt(image, barreProbe(board::kBarre2)), form());
        QCOMPARE(pixelAt(image, dotProbe(3, 2)), colourOf(GuitarString::G));
        QCOMPARE(pixelAt(image, dotProbe(4, 3)), colourOf(GuitarString::D));
        // Strings 1 and 2 are the ones this barre holds down, so neither a dot nor an open mark
        // may stand on them as well.
        for (int k : {1, 2}) {
            for (int fret : {2, 3, 4})
                QCOMPARE(pixelAt(image, dotProbe(k, fret)), form());
            QCOMPARE(countPixels(image, board::openMark(k),
                                 toQColor(lookOf(stringWithNumber(k)).openMarkColour)),
                     0);
        }
        // An absent mark must leave no red pixel at all, while a present one must leave more than
        // 20, so that a stray pixel or two does not pass for a glyph.
        QCOMPARE(countPixels(image, board::muteMark(1), toQColor(NamedColour::Red)), 0);
        QVERIFY(countPixels(image, board::muteMark(5), toQColor(NamedColour::Red)) > 20);
        QVERIFY(countPixels(image, board::muteMark(6), toQColor(NamedColour::Red)) > 20);
    }

    void barreH7ShowsBarreTwoWithADotBesideIt()
    {
        // lookup() takes the catalogue row and the caption. Its result is used unchecked, so the
        // catalogue must keep an H7 in row 1.
        const QImage image = showAndGrab(lookup(1, "H7")->diagram);
        QCOMPARE(pixelAt(image, barreProbe(board::kBarre2)), toQColor(NamedColour::White));
        QCOMPARE(pixelAt(image, barreProbe(board::kBarre1)), form());
        QCOMPARE(pixelAt(image, dotProbe(4, 4)), colourOf(GuitarString::D));
        QCOMPARE(pixelAt(image, dotProbe(2, 4)), colourOf(GuitarString::B));
        // The barre covers the A string's line in fret 2.
        QCOMPARE(pixelAt(image, {270, board::stringLine(5).center().y()}),
                 toQColor(NamedColour::White));
    }

    // The three last columns list string numbers as digits: "126" means strings 1, 2 and 6, and an
    // empty text means none. The row goes to lookup() together with the caption.
    void marksShowInTheirColours_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("muted");    // strings with X
        QTest::addColumn<QString>("optional"); // strings with (X)
        QTest::addColumn<QString>("open");
        QTest::newRow("C: (X) on E") << "C" << 0 << ""
                                     << "6"
                                     << "13";
        QTest::newRow("D: (X) on A, X on E") << "D" << 0 << "6"
                                             << "5"
                                             << "4";
        // With nothing in the open column, this row demands that none of the six strings shows an
        // open mark.
        QTest::newRow("H: X on e' and E") << "H" << 0 << "16"
                                          << ""
                                          << "";
        QTest::newRow("E: every mark open") << "E" << 0 << ""
                                            << ""
                                            << "126";
        QTest::newRow("F7j: (X) on A and E") << "F7j" << 1 << ""
                                             << "56"
                                             << "1";
    }
    // Both directions are tested: a mark that is listed must show, and one that is not listed must
    // not.
    void marksShowInTheirColours()
    {
        QFETCH(QString, caption);
        QFETCH(int, row);
        QFETCH(QString, muted);
        QFETCH(QString, optional);
        QFETCH(QString, open);
        const QImage image = showAndGrab(lookup(row, caption.toStdString())->diagram);
        const QColor red = toQColor(NamedColour::Red);

        // X and (X) are both red, so they are counted alike and this test does not tell them
        // apart. For D, string 6 is muted and string 5 optional, so both need more than 20 red
        // pixels, and string 1 must stay at 20 or below.
        for (int k : {1, 5, 6}) {
            const int reds = countPixels(image, board::muteMark(k), red);
            const bool marked =
                muted.contains(QString::number(k)) || optional.contains(QString::number(k));
            QVERIFY2(marked == (reds > 20),
                     qPrintable(QStringLiteral("string %1: %2 red pixels").arg(k).arg(reds)));
        }
        // Unlike the mute marks, open marks are checked on all the strings, each against its own
        // colour.
        for (int k = 1; k <= kStringCount; ++k) {
            const QColor markColour = toQColor(lookOf(stringWithNumber(k)).openMarkColour);
            const int pixels = countPixels(image, board::openMark(k), markColour);
            QVERIFY2(open.contains(QString::number(k)) == (pixels > 20),
                     qPrintable(QStringLiteral("string %1: %2 pixels of its open-mark colour")
                                    .arg(k)
                                    .arg(pixels)));
        }
    }

    // What the board shows must depend on the last diagram only. A chain of random diagrams on the
    // running board is compared with a newly started program that was shown just the last one;
    // anything left over from an earlier chord makes the pictures differ.
    void boardEqualsTheLastDiagramAlone()
    {
        std::vector<ChordDiagram> all;
        for (int row = 0; row < kClickableRowCount; ++row) {
            for (const CatalogueEntry &entry : catalogueRow(row))
                all.push_back(entry.diagram);
        }
        // The seed is fixed, so every run goes through the same sequences and a failure can be
        // repeated.
        QRandomGenerator random(20261215);
        for (int round = 0; round < 12; ++round) {
            // bounded(8) gives 0 to 7, so a sequence has one to eight diagrams and last is always
            // set.
            const int length = 1 + int(random.bounded(8));
            ChordDiagram last;
            for (int i = 0; i < length; ++i) {
                last = all[random.bounded(quint32(all.size()))];
                m_form->board()->showDiagram(last);
            }
            // Only the board is compared; the rest of the window is no concern of this test.
            const QImage afterSequence = grabImage(*m_form).copy(board::kBounds);

            // A new program for each round, running beside the one under test, so its board has no
            // history of its own.
            ProgramFixture fresh;
            QVERIFY(fresh.start());
            fresh.mainWindow().board()->showDiagram(last);
            // The model is compared before the pixels: if this passes and the next check fails,
            // the fault is in the drawing. The message there gives the diagram as cells.
            QVERIFY(m_form->board()->diagram() == last);
            QVERIFY2(afterSequence == grabImage(fresh.mainWindow()).copy(board::kBounds),
                     toCells(last).c_str());
        }
    }

    // The painter draws the model: every finger number in its colour, inside
    // its dot, where the model puts it.
    void fingerNumbersAreDrawnWhereTheModelSays_data()
    {
        QTest::addColumn<ChordDiagram>("diagram");
        QTest::newRow("D") << basePreset(RootNote::D).diagram;
        QTest::newRow("G, white on the black E") << basePreset(RootNote::G).diagram;
        QTest::newRow("H7 with the barre") << lookup(1, "H7")->diagram;
    }
    // Where to look and in which ink comes from the view's own elements, so this test ties the
    // painting to the model and does not check the model itself.
    void fingerNumbersAreDrawnWhereTheModelSays()
    {
        QFETCH(ChordDiagram, diagram);
        const QImage image = showAndGrab(diagram);
        const QPalette palette = m_form->palette();
        int digits = 0;
        for (const board::Element &e : m_form->board()->elements()) {
            if (e.kind != board::ElementKind::FingerNumber)
                continue;
            // Counted so that the test cannot pass by finding no finger number at all.
            ++digits;
            // The ink is either a named colour or, for any other alternative, the palette's text
            // colour. It is read unchecked, so a finger number must always carry an ink.
            const QColor ink = std::holds_alternative<NamedColour>(*e.ink)
                                   ? toQColor(std::get<NamedColour>(*e.ink))
                                   : windowTextColour(palette);
            // The middle of the box, clear of the dot's outline.
            const int pixels = countPixels(image, e.box.adjusted(3, 3, -3, -3), ink);
            // Six pixels are enough here, because the box is cut by 3 on every side and a digit
            // has thin strokes.
            QVERIFY2(pixels >= 6, qPrintable(QStringLiteral("%1: finger %2 in fret %3 not drawn "
                                                            "(%4 pixels of %5 in its box)")
                                                 .arg(QString::fromUtf8(lookOf(*e.string).name))
                                                 .arg(QString::fromUtf8(e.text))
                                                 .arg(e.fret)
                                                 .arg(pixels)
                                                 .arg(ink.name())));
        }
        QVERIFY(digits > 0);
    }

    // Over a string line (and the click area past its end) the hand; beside it the arrow.
    void handCursorOnlyOverAString_data()
    {
        // An empty string name in the second column means that the arrow is expected; otherwise
        // the name only serves the failure message.
        QTest::addColumn<QPoint>("where"); // in window pixels
        QTest::addColumn<QString>("string");
        for (GuitarString s : kAllStrings) {
            const QRect line = board::stringLine(number(s));
            const QString name = QString::fromUtf8(lookOf(s).name);
            QTest::addRow("over %s", qPrintable(name)) << line.center() << name;
            QTest::addRow("%s past the line's end", qPrintable(name))
                << QPoint(line.right() + 20, line.center().y()) << name;
            // Two pixels below the line's last row is already off the string, so the area that
            // reacts may not be much taller than the line.
            QTest::addRow("just below %s", qPrintable(name))
                << QPoint(line.center().x(), line.bottom() + 2) << QString();
        }
        QTest::newRow("on a name cell") << board::stringName(1).center() << QString();
    }
    void handCursorOnlyOverAString()
    {
        QFETCH(QPoint, where);
        QFETCH(QString, string);
        FretboardView *view = m_form->board();
        // Start from the other cursor, so that a cursor that never changes fails.
        view->setCursor(string.isEmpty() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // The event carries the place twice, in the view's pixels and in the window's. No button
        // is down, as when the pointer merely passes over.
        QMouseEvent move(QEvent::MouseMove, QPointF(where - board::kBounds.topLeft()),
                         QPointF(where), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        const Qt::CursorShape expected =
            string.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor;
        QVERIFY2(view->cursor().shape() == expected,
                 qPrintable(QStringLiteral("at (%1, %2)%3: cursor %4, expected %5")
                                .arg(where.x())
                                .arg(where.y())
                                .arg(string.isEmpty() ? QString() : " over " + string)
                                .arg(view->cursor().shape())
                                .arg(expected == Qt::ArrowCursor ? "the arrow" : "the hand")));
    }

    // The points mark the edges of the click area: x 496 still names E, while x 497 is already
    // outside. Height 190 falls in the gap between the h and g lines.
    void clickOnAStringLineNamesTheString_data()
    {
        QTest::addColumn<QPoint>("where"); // in window pixels
        QTest::addColumn<int>("string");   // 0: none
        QTest::newRow("e' at its left end") << QPoint(128, 144) << 1;
        QTest::newRow("g in the middle") << QPoint(300, 212) << 3;
        QTest::newRow("E past the line's right end") << QPoint(496, 312) << 6;
        QTest::newRow("between h and g") << QPoint(300, 190) << 0;
        QTest::newRow("right of the click area") << QPoint(497, 148) << 0;
        QTest::newRow("on a name box") << QPoint(30, 150) << 0;
    }
    // The view announces a click through stringChosen, which the spy records.
    void clickOnAStringLineNamesTheString()
    {
        QFETCH(QPoint, where);
        QFETCH(int, string);
        FretboardView *view = m_form->board();
        QSignalSpy spy(view, &FretboardView::stringChosen);
        const QPoint local = where - board::kBounds.topLeft();
        QTest::mouseClick(view, Qt::LeftButton, {}, local);
        if (string == 0) {
            QCOMPARE(spy.count(), 0);
        } else {
            // Exactly one signal per click. QCOMPARE leaves the function when it fails, so at(0)
            // below is reached only with a signal recorded.
            QCOMPARE(spy.count(), 1);
            QCOMPARE(number(spy.at(0).at(0).value<GuitarString>()), string);
        }
    }

    // The words themselves are board_model_test's; here, that a screen reader
    // gets them for what the view shows now.
    void screenReadersHearTheDiagram()
    {
        FretboardView *view = m_form->board();
        // Asked for once and kept while the diagram changes, so the description has to follow the
        // view and not stay as it was at the first query.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(view);
        QVERIFY(reader);
        view->showDiagram(lookup(0, "F")->diagram); // something else first
        const QString withF = reader->text(QAccessible::Description);
        view->showDiagram(lookup(1, "H7")->diagram);
        const QString withH7 = reader->text(QAccessible::Description);
        // The expected text is built from the diagram directly, without the view. The fixed words
        // checked below make sure that the two do not agree merely by being empty.
        QCOMPARE(withH7, describeBoard(board::elementsOf(lookup(1, "H7")->diagram)));
        QVERIFY(withH7 != withF);
        QVERIFY(withH7.startsWith("Barré mit Finger 1 im 2. Bund"));
        QCOMPARE(reader->text(QAccessible::Name), "Griffbrett");
        QCOMPARE(reader->role(), QAccessible::Graphic);
    }

    // Mirrored for the left hand, each drawn element shows in its mirrored
    // box what the design shows in its own: moved, not reflected, so that
    // every digit, name and mark reads as it does; the mute marks, aligned
    // to the nut, keep their glyphs. Outside the board nothing changes.
    void mirroredBoardMovesEveryElementAndReflectsNoGlyph_data()
    {
        QTest::addColumn<ChordDiagram>("diagram");
        QTest::newRow("blank") << BlankDiagram;
        QTest::newRow("C") << basePreset(RootNote::C).diagram;
        QTest::newRow("F with its barre") << basePreset(RootNote::F).diagram;
        QTest::newRow("G, white finger") << basePreset(RootNote::G).diagram;
        QTest::newRow("H7 with the long barre") << lookup(1, "H7")->diagram;
    }
    // The same diagram is grabbed in both hands, and each element's box is cut out of both
    // pictures and compared. Nut, fret wires, string lines and click areas are left out of this
    // comparison; nut and wires get pixel probes at the end.
    void mirroredBoardMovesEveryElementAndReflectsNoGlyph()
    {
        QFETCH(ChordDiagram, diagram);
        // Has to be grabbed before the switch. The diagram is not shown again afterwards, so the
        // switch alone must redraw it.
        const QImage designed = showAndGrab(diagram);
        m_form->setLeftHanded(true);
        const QImage mirrored = grabImage(*m_form);
        using K = board::ElementKind;
        const QColor red = toQColor(NamedColour::Red);
        // The ink of the mute mark: the smallest rectangle of its red.
        const auto redIn = [&](const QImage &image, const QRect &box) {
            // Starts as a null rectangle, which a union ignores, and remains empty if the box
            // holds no red.
            QRect ink;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (image.pixelColor(x, y) == red)
                        ink |= QRect(x, y, 1, 1);
            return ink;
        };
        for (const board::Element &e : board::elementsOf(diagram)) {
            // elementsOf() gives the boxes as designed; placed() says where the same box belongs
            // for the left hand.
            const QRect there = board::placed(e.box, board::Hand::Left);
            const QString what = QStringLiteral("%1 \"%2\" at (%3, %4)")
                                     .arg(int(e.kind))
                                     .arg(QString::fromUtf8(e.text))
                                     .arg(e.box.x())
                                     .arg(e.box.y());
            if (e.kind == K::MuteMark) {
                // The mark does not sit at the same offset in both boxes, so the red ink is
                // compared and not the box. The check for emptiness must come first, since copy()
                // of a null rectangle returns the whole image.
                const QRect was = redIn(designed, e.box), is = redIn(mirrored, there);
                QVERIFY2(!was.isEmpty() && designed.copy(was) == mirrored.copy(is),
                         qPrintable(what));
                // Mirrored, the nut is on the right of the frets and the marks stand beyond it, so
                // the ink must begin right of the nut.
                QVERIFY2(is.left() > board::placed(board::kNut, board::Hand::Left).right(),
                         qPrintable(what));
            } else if (e.kind != K::Nut && e.kind != K::Fret && e.kind != K::StringLine &&
                       e.kind != K::ClickArea) {
                // A digit's box reaches the dot's outline at its corners.
                const QMargins inside =
                    e.kind == K::FingerNumber ? QMargins(2, 2, 2, 2) : QMargins();
                // Both cuts have the same size, so any difference between them is in the pixels. A
                // glyph that was reflected would show here.
                QImage was = designed.copy(e.box - inside), is = mirrored.copy(there - inside);
                if (e.kind == K::Dot) {
                    // Its digit, mirrored to its odd-sized box's other side,
                    // stands a pixel further right in the dot; compared above.
                    const QRect digit = board::fingerNumber(number(*e.string), e.fret);
                    // Covers the digit's place in the designed dot and in the mirrored one, both
                    // counted from the dot's corner. The same rectangle has to be blacked out in
                    // both cuts, or the blacking itself would make them differ.
                    const QRect both =
                        digit.translated(-e.box.topLeft()) |
                        board::placed(digit, board::Hand::Left).translated(-there.topLeft());
                    // The painter is a temporary and ends with the statement, so the image is
                    // finished when it is compared.
                    QPainter(&was).fillRect(both, Qt::black);
                    QPainter(&is).fillRect(both, Qt::black);
                }
                QVERIFY2(was == is, qPrintable(what));
            }
        }
        // The strips above, below and right of the board in a window of 727 by 415: the board ends
        // at row 344 (345 + 70 = 415) and at column 496 (497 + 230 = 727).
        for (const QRect &outside :
             {QRect(0, 0, 727, 128), QRect(0, 345, 727, 70), QRect(497, 0, 230, 415)})
            QVERIFY(designed.copy(outside) == mirrored.copy(outside));
        // The nut at the right, the first fret wire left of it.
        QCOMPARE(pixelAt(mirrored, {380, 137}), toQColor(NamedColour::Gray));
        // Near the nut's designed place only the form may be left.
        QCOMPARE(pixelAt(mirrored, {140, 137}), form());
        // Switching back must restore the picture to the pixel, with nothing left from the
        // mirrored board.
        m_form->setLeftHanded(false);
        QVERIFY(grabImage(*m_form) == designed);
    }

    // Each mirrored string line names its string, as far as its click area
    // reaches past the line's left end; the names' side takes no click.
    void clickOnAMirroredStringLineNamesTheString_data()
    {
        QTest::addColumn<QPoint>("where"); // in window pixels
        QTest::addColumn<int>("string");   // 0: none
        for (int k = 1; k <= kStringCount; ++k) {
            const QRect line = board::placed(board::stringLine(k), board::Hand::Left);
            QTest::addRow("string %d in the middle", k) << line.center() << k;
            QTest::addRow("string %d at the nut's end", k)
                << QPoint(line.right(), line.center().y()) << k;
        }
        // Points mirror about x 256: 16 is the counterpart of 496, the last column of the designed
        // click area, as 380 is that of the nut probe at 132.
        QTest::newRow("E past the line's left end") << QPoint(16, 312) << 6;
        // On the e' line in the design, but beyond the nut once mirrored, so a click area that
        // stayed in its old place would be caught here.
        QTest::newRow("e' where the design's line ends") << QPoint(440, 148) << 0;
        QTest::newRow("on a name box") << QPoint(480, 150) << 0;
    }
    void clickOnAMirroredStringLineNamesTheString()
    {
        QFETCH(QPoint, where);
        QFETCH(int, string);
        m_form->setLeftHanded(true);
        FretboardView *view = m_form->board();
        QSignalSpy spy(view, &FretboardView::stringChosen);
        // The same offset as for the right hand: the view keeps its place in the window and only
        // its contents are mirrored.
        QTest::mouseClick(view, Qt::LeftButton, {}, where - board::kBounds.topLeft());
        QCOMPARE(spy.count(), string == 0 ? 0 : 1);
        if (string != 0)
            QCOMPARE(number(spy.at(0).at(0).value<GuitarString>()), string);
    }

    // Both points lie on a string, so a view that chose on the press alone or on the release alone
    // would send a signal and fail.
    void pressOnOneStringAndReleaseOnAnotherIsNoClick()
    {
        FretboardView *view = m_form->board();
        QSignalSpy spy(view, &FretboardView::stringChosen);
        const QPoint origin = board::kBounds.topLeft();
        QTest::mousePress(view, Qt::LeftButton, {}, board::stringLine(1).center() - origin);
        QTest::mouseRelease(view, Qt::LeftButton, {}, board::stringLine(2).center() - origin);
        QCOMPARE(spy.count(), 0);
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(FretboardViewTest)
#include "fretboard_view_test.moc"
