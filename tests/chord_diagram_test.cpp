// The cell notation builder: what it makes of good cells, and that it names
// the cell and the rule for every kind of bad one.
#include "chords/chord_diagram.h"

#include <QTest>

using namespace griffkompass;

// QTest stores table values by meta type, so addColumn<CellFault> and QFETCH in rejectsBadCell
// need this declaration. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(griffkompass::CellFault)

class ChordDiagramTest : public QObject
{
    Q_OBJECT

private slots:
    void blankDiagramIsSixDashesAndNoBarre()
    {
        // The cells run from e' down to E, "-" for a string without a mark; the seventh names the
        // barre and is empty for none. toCells leaves that last cell out when there is no barre,
        // hence six dashes and no trailing blank.
        const DiagramBuild build = buildDiagram({"-", "-", "-", "-", "-", "-", ""});
        QVERIFY(!build.error);
        QVERIFY(build.diagram == BlankDiagram);
        QCOMPARE(toCells(BlankDiagram), "- - - - - -");
    }

    void smallFHoldsBarreOneAndNothingUnderIt()
    {
        const DiagramBuild build = buildDiagram({"-", "-", "2/2", "3/3", "(X)", "X", "B1"});
        QVERIFY(!build.error);
        const ChordDiagram &f = build.diagram;
        QVERIFY(f.barre1);
        QVERIFY(!f.barre2);
        // The barre is held apart from the strings it covers: their entries keep the default
        // value, and whoever wants their fret has to ask barreFretOn.
        QVERIFY(f.at(GuitarString::HighE) == StringEntry{});
        QVERIFY(f.at(GuitarString::B) == StringEntry{});
        QCOMPARE(int(f.at(GuitarString::G).fret), 2);
        QCOMPARE(int(f.at(GuitarString::G).finger), 2);
        QCOMPARE(int(f.at(GuitarString::D).fret), 3);
        QCOMPARE(f.at(GuitarString::A).mute, MuteMark::Optional);
        QCOMPARE(f.at(GuitarString::LowE).mute, MuteMark::Muted);
        QCOMPARE(toCells(f), "- - 2/2 3/3 (X) X B1");
    }

    void dotAboveTheBarreOnAStringItSpansIsValid()
    {
        const DiagramBuild build = buildDiagram({"X", "4/4", "-", "4/3", "-", "X", "B2"});
        QVERIFY(!build.error);
        QVERIFY(build.diagram.barre2);
        QCOMPARE(int(build.diagram.at(GuitarString::D).fret), 4);
        // barreFretOn answers for the barre alone: 2 on the d string although its dot lies in fret
        // 4, and 0 on h, which barre 2 does not span. Code after the sounding fret must look at
        // the dot first.
        QCOMPARE(barreFretOn(build.diagram, GuitarString::D), 2);
        QCOMPARE(barreFretOn(build.diagram, GuitarString::B), 0);
    }

    void rejectsBadCell_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("cell");
        QTest::addColumn<CellFault>("fault");
        QTest::addColumn<QString>("message");

        // cell is the zero-based index of the bad cell, while the messages count from 1: index 1
        // is "cell 2". message is only a fragment of the expected text.
        const auto row = [](const char *name, QStringList cells, int cell, CellFault fault,
                            const char *message) {
            QTest::newRow(name) << cells << cell << fault << QString::fromUtf8(message);
        };
        row("X on h", {"o", "X", "o", "o", "o", "o", ""}, 1, CellFault::MuteOnInnerString,
            "cell 2 (string h) \"X\" puts a mute mark");
        row("(X) on g", {"o", "o", "(X)", "o", "o", "o", ""}, 2, CellFault::MuteOnInnerString,
            "cell 3 (string g) \"(X)\"");
        row("X on d", {"o", "o", "o", "X", "o", "o", ""}, 3, CellFault::MuteOnInnerString,
            "cell 4 (string d)");
        row("open under barre 1", {"o", "-", "2/2", "3/3", "(X)", "X", "B1"}, 0,
            CellFault::MarkUnderBarre, "cell 1 (string e')");
        row("(X) under barre 2", {"X", "4/4", "-", "4/3", "(X)", "X", "B2"}, 4,
            CellFault::MarkUnderBarre, "cell 5 (string A)");
        // A dot on a spanned string must lie above the barre, so 1/1 fails under barre 1 and 2/3
        // under barre 2, while 4/3 in the same row passes.
        row("dot in barre 1's fret", {"-", "1/1", "2/2", "3/3", "X", "X", "B1"}, 1,
            CellFault::DotInBarreFret, "cell 2 (string h) \"1/1\"");
        row("dot in barre 2's fret", {"X", "4/4", "2/3", "4/3", "-", "X", "B2"}, 2,
            CellFault::DotInBarreFret, "cell 3 (string g)");
        row("fret 5", {"5/1", "o", "o", "o", "o", "o", ""}, 0, CellFault::UnknownNotation,
            "cell 1 (string e') \"5/1\" is not one of");
        // A dot reads fret/finger. An open string has its own sign, "o", so fret 0 is refused as a
        // dot.
        row("fret 0", {"o", "0/1", "o", "o", "o", "o", ""}, 1, CellFault::UnknownNotation,
            "\"0/1\"");
        row("finger 5", {"o", "o", "o", "o", "o", "2/5", ""}, 5, CellFault::UnknownNotation,
            "cell 6 (string E)");
        row("small x", {"o", "o", "o", "o", "x", "o", ""}, 4, CellFault::UnknownNotation, "\"x\"");
        row("empty string cell", {"o", "", "o", "o", "o", "o", ""}, 1, CellFault::UnknownNotation,
            "cell 2");
        row("dot and open in one cell", {"o", "o", "o", "o", "o", "o2/2", ""}, 5,
            CellFault::UnknownNotation, "\"o2/2\"");
        row("barre 3", {"o", "o", "o", "o", "o", "o", "B3"}, 6, CellFault::UnknownNotation,
            "cell 7 (barre) \"B3\" is not one of B1, B2 or empty");
    }

    void rejectsBadCell()
    {
        QFETCH(QStringList, cells);
        QFETCH(int, cell);
        QFETCH(CellFault, fault);
        QFETCH(QString, message);

        // storage is filled before the cells are taken from it and lives to the end of the test,
        // so text referred to by a cell or by the error stays in place. Each row must supply as
        // many cells as DiagramCells holds.
        std::vector<std::string> storage;
        for (const QString &c : cells)
            storage.push_back(c.toStdString());
        DiagramCells view;
        for (std::size_t i = 0; i < view.size(); ++i)
            view[i] = storage[i];

        const DiagramBuild build = buildDiagram(view);
        // A failed QVERIFY2 leaves the function, which is what allows the lines below to
        // dereference build.error.
        QVERIFY2(build.error, "the builder accepted a bad cell");
        QCOMPARE(build.error->cell, cell);
        QCOMPARE(build.error->fault, fault);
        QCOMPARE(QString::fromStdString(std::string(build.error->text)), cells[cell]);
        const QString described = QString::fromStdString(describe(*build.error));
        QVERIFY2(described.contains(message), qPrintable(described));
    }
};

QTEST_GUILESS_MAIN(ChordDiagramTest)
#include "chord_diagram_test.moc"
