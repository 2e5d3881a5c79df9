// The board as data: what stands on each string, and where.
#include "chords/chord_catalogue.h"
#include "chords/root_presets.h"
#include "ui/fretboard/board_description.h"
#include "ui/fretboard/board_model.h"
#include "ui/fretboard/fretboard_geometry.h"
#include "ui/utf8_text.h"

#include <QTest>

#include <algorithm>

using namespace griffkompass;
using namespace griffkompass::board;

namespace {

// Spells a colour out by its name, so a failed comparison prints words. An element may have no ink
// or no fill; that reads "none" instead of dereferencing an empty optional.
QString colourName(const std::optional<Colour> &c)
{
    return c ? fromUtf8(nameOf(*c)) : QStringLiteral("none");
}

// Copies the matching elements in the order the board lists them. The copies outlive a temporary
// board, which the loops over elementsOf(...) results need, and the kept order lets
// everyElementStandsOnItsString pair dots and digits by index.
std::vector<Element> ofKind(const std::vector<Element> &elements, ElementKind kind)
{
    std::vector<Element> found;
    std::ranges::copy_if(elements, std::back_inserter(found),
                         [kind](const Element &e) { return e.kind == kind; });
    return found;
}

// One line a string, as a player reads the board, then one a barre:
//   "e': dot fret 2 yellow, finger 3 window text", "E: mute (X) red", "h: barre"
QStringList readBoard(const std::vector<Element> &elements)
{
    // The first six lines are the strings from e' down to E, one each even when nothing stands
    // there; the barre lines follow. The tests compare the whole list, so an element too many
    // fails as surely as a missing one.
    QStringList lines;
    for (GuitarString s : kAllStrings) {
        QStringList items;
        for (const Element &e : elements) {
            // An element without a string compares unequal to each string and is passed over here;
            // barres get their turn below.
            if (e.string != s)
                continue;
            switch (e.kind) {
            case ElementKind::Dot:
                items << QStringLiteral("dot fret %1 %2").arg(e.fret).arg(colourName(e.fill));
                break;
            case ElementKind::FingerNumber:
                items << QStringLiteral("finger %1 %2").arg(fromUtf8(e.text), colourName(e.ink));
                break;
            case ElementKind::OpenMark:
                items << QStringLiteral("open %1 %2").arg(fromUtf8(e.text), colourName(e.ink));
                break;
            case ElementKind::MuteMark:
                items << QStringLiteral("mute %1 %2").arg(fromUtf8(e.text), colourName(e.ink));
                break;
            // Some fixed drawing, such as the click areas, belongs to a string too but tells the
            // player nothing about the chord.
            default: break;
            }
        }
        // A barre is one element for several strings, so which strings it holds comes from
        // stringsUnderBarre. It is added after the string's own marks: in the barred H7 the d
        // string reads "dot fret 4 blue, finger 3 window text, barre".
        for (const Element &barre : ofKind(elements, ElementKind::Barre)) {
            if (std::ranges::count(stringsUnderBarre(barre.fret), s))
                items << QStringLiteral("barre");
        }
        lines << fromUtf8(lookOf(s).name) + QStringLiteral(": ") +
                     (items.isEmpty() ? QStringLiteral("nothing")
                                      : items.join(QStringLiteral(", ")));
    }
    // Walks the elements once, so the barre and its finger appear in the order the board lists
    // them, and the expected lists below depend on that order.
    for (const Element &e : elements) {
        if (e.kind == ElementKind::Barre)
            lines << QStringLiteral("barre fret %1 %2").arg(e.fret).arg(colourName(e.fill));
        if (e.kind == ElementKind::BarreFinger)
            lines << QStringLiteral("barre finger %1 %2").arg(fromUtf8(e.text), colourName(e.ink));
    }
    return lines;
}

// The caption must stand in that row, because the result of lookup is dereferenced unchecked. The
// row is part of the key: H7 stands in row 1 with a barre and in row 6 open.
ChordDiagram chord(int row, const char *caption) { return lookup(row, caption)->diagram; }

} // namespace

// Two kinds of test work together here. Written-out boards pin what a few chosen chords show, and
// loops over the blank board and each chord of the clickable rows check rules of place. Both start
// from elementsOf, which turns a diagram into the elements to draw.
class BoardModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a diagram and the text readBoard must make of it. The chords are chosen for
    // their differences: "(X)" against "X", open strings, a digit on a black dot, and barres at
    // frets 1 and 2.
    void eachStringShowsWhatThePlayerDoes_data()
    {
        QTest::addColumn<ChordDiagram>("diagram");
        QTest::addColumn<QStringList>("board");
        // The ink of the digits in this table, but for the one on the black E dot of G, which must
        // be white to be seen.
        const QString ink = QStringLiteral("window text");
        // clang-format off
        QTest::newRow("blank") << BlankDiagram << QStringList{
            "e': nothing", "h: nothing", "g: nothing", "d: nothing", "A: nothing", "E: nothing"};
        QTest::newRow("C, with (X) on E") << chord(0, "C") << QStringList{
            "e': open o yellow",
            "h: dot fret 1 lime, finger 1 " + ink,
            "g: open o red",
            "d: dot fret 2 blue, finger 2 " + ink,
            "A: dot fret 3 maroon, finger 3 " + ink,
            "E: mute (X) red"};
        // The d string has two blues: its open mark is navy, while its dots, as in C and E, are
        // blue.
        QTest::newRow("D, (X) on A and X on E") << chord(0, "D") << QStringList{
            "e': dot fret 2 yellow, finger 2 " + ink,
            "h: dot fret 3 lime, finger 3 " + ink,
            "g: dot fret 2 red, finger 1 " + ink,
            "d: open o navy",
            "A: mute (X) red",
            "E: mute X red"};
        QTest::newRow("E, open in its own colours") << chord(0, "E") << QStringList{
            "e': open o yellow",
            "h: open o lime",
            "g: dot fret 1 red, finger 1 " + ink,
            "d: dot fret 2 blue, finger 3 " + ink,
            "A: dot fret 2 maroon, finger 2 " + ink,
            "E: open o black"};
        QTest::newRow("G, white finger on the black E") << chord(0, "G") << QStringList{
            "e': dot fret 3 yellow, finger 4 " + ink,
            "h: open o lime",
            "g: open o red",
            "d: open o navy",
            "A: dot fret 2 maroon, finger 2 " + ink,
            "E: dot fret 3 black, finger 3 white"};
        // Here e' and h have no dot of their own and sound the barre's fret, so "barre" is all
        // they read. The barre and its finger then get their lines after the six strings.
        QTest::newRow("small F, barre 1") << basePreset(RootNote::F).diagram << QStringList{
            "e': barre",
            "h: barre",
            "g: dot fret 2 red, finger 2 " + ink,
            "d: dot fret 3 blue, finger 3 " + ink,
            "A: mute (X) red",
            "E: mute X red",
            "barre fret 1 white",
            "barre finger 1 " + ink};
        // The d string lies under the barre and is also stopped above it, at fret 4, so both the
        // dot and the barre are expected on it.
        QTest::newRow("H7 in row 1, barre 2") << chord(1, "H7") << QStringList{
            "e': mute X red",
            "h: dot fret 4 lime, finger 4 " + ink,
            "g: barre",
            "d: dot fret 4 blue, finger 3 " + ink + ", barre",
            "A: barre",
            "E: mute X red",
            "barre fret 2 white",
            "barre finger 1 " + ink};
        QTest::newRow("H7 in row 6, open") << chord(6, "H7") << QStringList{
            "e': dot fret 2 yellow, finger 4 " + ink,
            "h: open o lime",
            "g: dot fret 2 red, finger 3 " + ink,
            "d: dot fret 1 blue, finger 1 " + ink,
            "A: dot fret 2 maroon, finger 2 " + ink,
            "E: mute X red"};
        // clang-format on
    }
    void eachStringShowsWhatThePlayerDoes()
    {
        // The names given to QFETCH must match the columns added in the _data function, in
        // spelling and in type.
        QFETCH(ChordDiagram, diagram);
        QFETCH(QStringList, board);
        QCOMPARE(readBoard(elementsOf(diagram)), board);
    }

    // Every chord of the tables: each mark stands on its own string's row,
    // dots in their fret column, digits inside their dots, marks left of the nut.
    void everyElementStandsOnItsString()
    {
        // The blank diagram is put in by hand; the loop then takes the chords of the clickable
        // rows.
        std::vector<ChordDiagram> all{BlankDiagram};
        for (int row = 0; row < kClickableRowCount; ++row) {
            for (const CatalogueEntry &entry : catalogueRow(row))
                all.push_back(entry.diagram);
        }
        for (const ChordDiagram &d : all) {
            const std::vector<Element> elements = elementsOf(d);
            // Names the diagram by its cells in the failure messages, as the loop has no test rows
            // to tell one chord from another.
            const QByteArray chord = QByteArray::fromStdString(toCells(d));
            for (const Element &e : elements) {
                // 0 stands for an element without a string in the message.
                const QByteArray what = chord + ", " + fromUtf8(e.text).toUtf8() + " on string " +
                                        QByteArray::number(e.string ? number(*e.string) : 0);
                // Checked before the skip below, so elements without a string, such as the nut,
                // must lie within the board as well.
                QVERIFY2(kBounds.contains(e.box), what);
                if (!e.string)
                    continue;
                const QRect line = stringLine(number(*e.string));
                // The box need not be centred on the string; it is enough that the middle of the
                // line passes through it, edges included.
                QVERIFY2(e.box.top() <= line.center().y() && line.center().y() <= e.box.bottom(),
                         what + " is off its string's row");
                switch (e.kind) {
                case ElementKind::Dot:
                case ElementKind::FingerNumber: {
                    // Fret n is the space between wire n - 1 and wire n. Fret 1 has no wire before
                    // it, so the nut is its left border. A dot at fret 3 must start right of wire
                    // 2 and end left of wire 3. QRect::right() is the last pixel inside, so the
                    // strict comparisons allow no shared pixel.
                    const int left = e.fret == 1 ? kNut.right() : fretWire(e.fret - 1).right();
                    QVERIFY2(left < e.box.left() && e.box.right() < fretWire(e.fret).left(),
                             what + " is outside its fret column");
                    break;
                }
                case ElementKind::OpenMark:
                case ElementKind::MuteMark:
                    QVERIFY2(e.box.right() < kNut.left(), what + " is not left of the nut");
                    break;
                default: break;
                }
            }
            const auto dots = ofKind(elements, ElementKind::Dot);
            const auto fingers = ofKind(elements, ElementKind::FingerNumber);
            // Equal counts come first: a failed QCOMPARE leaves the test, so fingers[i] below
            // stays within its range.
            QCOMPARE(dots.size(), fingers.size());
            for (std::size_t i = 0; i < dots.size(); ++i)
                QVERIFY2(dots[i].box.contains(fingers[i].box), chord);
        }
    }

    // Fixed whatever the chord: the names on alternating cells, the coloured
    // lines and a click area along each line.
    void fixedDrawingNamesEveryString()
    {
        // Lines and names are gathered in a single pass, so the expected list also fixes their
        // order: the six string lines, then the six name cells, each from e' to E.
        QStringList drawn;
        for (const Element &e : elementsOf(chord(0, "D"))) {
            if (e.kind == ElementKind::NameCell)
                drawn << QStringLiteral("%1 %2 on %3")
                             .arg(fromUtf8(e.text), colourName(e.ink), colourName(e.fill));
            if (e.kind == ElementKind::StringLine)
                drawn << QStringLiteral("line %1").arg(colourName(e.fill));
        }
        const QStringList expected = {
            "line yellow",
            "line lime",
            "line red",
            "line blue",
            "line maroon",
            "line black",
            "e' white on form colour",
            "h white on medium gray",
            "g white on form colour",
            "d white on medium gray",
            "A white on form colour",
            "E white on medium gray",
        };
        QCOMPARE(drawn, expected);

        // Each click area must name its string, as it is dereferenced here. The area covers the
        // whole line and ends exactly 24 pixels beyond its right end.
        for (const Element &area : ofKind(elementsOf(BlankDiagram), ElementKind::ClickArea)) {
            const QRect line = stringLine(number(*area.string));
            QVERIFY(area.box.contains(line));
            QCOMPARE(area.box.right(), line.right() + 24);
        }
    }

    // What a screen reader hears of the board, string by string.
    void boardInWords_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("description");
        QTest::newRow("blank") << 2 << ""
                               << "Kein Akkord angezeigt.";
        // The barre is announced first with its strings, then each string from e' to E. Unlike
        // readBoard, the words give the d string only its own dot, since that is the fret it
        // sounds.
        QTest::newRow("H7 with the barre")
            << 1 << "H7"
            << "Barré mit Finger 1 im 2. Bund über g, d und A. e': nicht spielen. "
               "h: 4. Bund, Finger 4. g: Barré. d: 4. Bund, Finger 3. A: Barré. E: nicht spielen.";
        QTest::newRow("H7 open")
            << 6 << "H7"
            << "e': 2. Bund, Finger 4. h: leer. g: 2. Bund, Finger 3. d: 1. Bund, Finger 1. "
               "A: 2. Bund, Finger 2. E: nicht spielen.";
        // The "(X)" on E is read as "nach Gehör", while a plain "X" elsewhere in this table is
        // read as "nicht spielen".
        QTest::newRow("C with an optional string")
            << 0 << "C"
            << "e': leer. h: 1. Bund, Finger 1. g: leer. d: 2. Bund, Finger 2. "
               "A: 3. Bund, Finger 3. E: nach Gehör.";
    }
    void boardInWords()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, description);
        // The byte array made by toUtf8() lives until the end of the full expression, so the
        // pointer into it is valid while chord() runs.
        QCOMPARE(describeBoard(elementsOf(chord(row, caption.toUtf8().constData()))), description);
    }

    // For the left hand every element stands as far from the board's right
    // edge as it stands from its left edge in the design: the nut on the
    // right, the marks right of it, the names at the right edge, each click
    // area reaching past its line's left end. Everything else is the same.
    void mirroredBoardIsTheDesignSeenFromTheOtherSide()
    {
        std::vector<ChordDiagram> all{BlankDiagram};
        for (int row = 0; row < kClickableRowCount; ++row) {
            for (const CatalogueEntry &entry : catalogueRow(row))
                all.push_back(entry.diagram);
        }
        for (const ChordDiagram &d : all) {
            const std::vector<Element> designed = elementsOf(d);
            const std::vector<Element> mirrored = elementsOf(d, Hand::Left);
            const QByteArray chord = QByteArray::fromStdString(toCells(d));
            // Both boards must list their elements in the same order, as the loop compares them by
            // index; the size is checked first to keep that index in range.
            QCOMPARE(mirrored.size(), designed.size());
            for (std::size_t i = 0; i < designed.size(); ++i) {
                const QRect was = designed[i].box, is = mirrored[i].box;
                QVERIFY2(is.top() == was.top() && is.size() == was.size(), chord);
                // The gap to the right edge must equal the design's gap to the left edge. Together
                // with the equal top and size above, this fixes the mirrored box completely.
                QVERIFY2(kBounds.right() - is.right() == was.left() - kBounds.left(), chord);
                // Puts the design's box into a copy, so that the comparison finds a difference in
                // anything but the place.
                Element moved = mirrored[i];
                moved.box = was;
                QVERIFY2(moved == designed[i], chord);
            }
        }

        const std::vector<Element> c = elementsOf(chord(0, "C"), Hand::Left);
        const QRect nut = ofKind(c, ElementKind::Nut).front().box;
        // QRect takes left, top, width and height, so the nut spans x 368 to 392 and y 128 to 328.
        // The checks above only relate the two boards to each other and to kBounds; this one fixes
        // a place in numbers.
        QCOMPARE(nut, QRect(368, 128, 25, 201));
        for (ElementKind kind : {ElementKind::OpenMark, ElementKind::MuteMark}) {
            for (const Element &mark : ofKind(c, kind))
                QVERIFY(mark.box.left() > nut.right());
        }
        for (const Element &name : ofKind(c, ElementKind::NameCell))
            QCOMPARE(name.box.right(), kBounds.right());
        for (const Element &area : ofKind(c, ElementKind::ClickArea)) {
            // The line is mirrored first, so the 24 pixels beyond its end now lie on the left.
            const QRect line = placed(stringLine(number(*area.string)), Hand::Left);
            QVERIFY(area.box.contains(line));
            QCOMPARE(area.box.left(), line.left() - 24);
        }
    }

    void mirroredBoardSaysSoInWords()
    {
        // The hand is given twice, once to place the elements and once to describe them; the
        // announcement of the mirroring comes before the rest.
        QCOMPARE(describeBoard(elementsOf(BlankDiagram, Hand::Left), Hand::Left),
                 "Für Linkshänder gespiegelt, der Sattel rechts. Kein Akkord angezeigt.");
        const ChordDiagram f = basePreset(RootNote::F).diagram;
        // The expected text is built from the right-handed description, so nothing but the opening
        // sentence may differ.
        QCOMPARE(describeBoard(elementsOf(f, Hand::Left), Hand::Left),
                 "Für Linkshänder gespiegelt, der Sattel rechts. " + describeBoard(elementsOf(f)));
    }

    void barresHoldTheirStrings()
    {
        // The fret alone decides which strings a barre holds: e' and h at fret 1; g, d and A at
        // fret 2. Comparing vectors fixes the order as well.
        QCOMPARE(stringsUnderBarre(1), (std::vector{GuitarString::HighE, GuitarString::B}));
        QCOMPARE(stringsUnderBarre(2),
                 (std::vector{GuitarString::G, GuitarString::D, GuitarString::A}));
    }
};

// Runs without an application object, so no test here may rely on an event loop or a window.
QTEST_APPLESS_MAIN(BoardModelTest)
#include "board_model_test.moc"
