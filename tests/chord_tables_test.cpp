// The chord tables checked against music rather than against themselves:
// each fingering must sound its chord, each related chord must differ from
// its base chord where its hint says, and every caption must lead somewhere.
#include "chords/chord_catalogue.h"
#include "chords/root_presets.h"
#include "ui/utf8_text.h"

#include <QTest>

#include <set>

using namespace griffkompass;

// Needed for the columns of type RootNote in the data functions below.
Q_DECLARE_METATYPE(griffkompass::RootNote)

namespace {

// Standard tuning as pitch classes (C = 0), strings e' to E.
constexpr int kOpenPitch[kStringCount] = {4, 11, 7, 2, 9, 4};

// What one string contributes when the chord is strummed.
struct Sound
{
    // Maybe stands for (X): the string may ring along, so its tone has to belong to the chord, but
    // no test may count on hearing it.
    enum Kind { Silent, Maybe, Sounds } kind = Silent;
    int fret = 0;
    bool operator==(const Sound &) const = default;
};

// The order of the tests matters. In the barre H7, d has a dot in fret 4 and barreFretOn gives 2
// for it; asking for the barre first would report the wrong fret.
Sound soundOf(const ChordDiagram &d, GuitarString s)
{
    const StringEntry &e = d.at(s);
    if (e.fret != 0) // a dot under a barre always lies above it
        return {Sound::Sounds, e.fret};
    // barreFretOn gives 0 where no barre spans the string, so the value serves as its own
    // condition.
    if (const int barre = barreFretOn(d, s))
        return {Sound::Sounds, barre};
    if (e.open)
        return {Sound::Sounds, 0};
    // The optional string is taken as open, hence fret 0. Both X and a string without a mark fall
    // through to Silent.
    if (e.mute == MuteMark::Optional)
        return {Sound::Maybe, 0};
    return {Sound::Silent, 0};
}

// The fret a string sounds, or -1 when it does not surely sound: X and (X)
// count alike, since a hint speaks only of new tones.
int soundingFret(const ChordDiagram &d, GuitarString s)
{
    const Sound sound = soundOf(d, s);
    // Minus one cannot be confused with a fret, as 0 already stands for the sounding open string.
    // A change from X to (X) therefore leaves the result as it was.
    return sound.kind == Sound::Sounds ? sound.fret : -1;
}

// Semitones above C, on the same scale as kOpenPitch. The letters are the German ones: H is 11,
// and B is not a root here. Other letters give -1, which the caller has to test before
// calculating.
int rootPitch(char letter)
{
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'H': return 11;
    }
    return -1;
}

struct Quality
{
    std::set<int> tones;  // intervals above the root that may sound
    int characteristic;   // the interval that gives the chord its name
    QString spokenSuffix; // how the name is said after the root letter
};

// Intervals are semitones above the root. "4" puts the fourth in place of the third, so a third
// would fail there, while "9" adds the second to the major chord and admits no seventh. An unknown
// suffix gives nullopt.
std::optional<Quality> qualityOf(const QString &suffix)
{
    if (suffix.isEmpty())
        return Quality{{0, 4, 7}, 4, "Dur"};
    if (suffix == "m")
        return Quality{{0, 3, 7}, 3, "Moll"};
    if (suffix == "7")
        return Quality{{0, 4, 7, 10}, 10, "sieben"};
    if (suffix == "7j")
        return Quality{{0, 4, 7, 11}, 11, "sieben major"};
    if (suffix == "6")
        return Quality{{0, 4, 7, 9}, 9, "sechs"};
    if (suffix == "4")
        return Quality{{0, 5, 7}, 5, "vier"};
    if (suffix == "9")
        return Quality{{0, 2, 4, 7}, 2, "neun"};
    return std::nullopt;
}

// Fills the table of whichever test's _data function calls it, one row per captioned entry, so a
// chord added to the catalogue is tested without further work. The caption goes to %s through
// data() and so must end in a NUL.
void addEveryCatalogueEntry()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    for (int row = 0; row < kClickableRowCount; ++row) {
        for (const CatalogueEntry &entry : catalogueRow(row)) {
            if (!entry.caption.empty())
                QTest::addRow("row %d: %s", row, entry.caption.data())
                    << row << fromUtf8(entry.caption);
        }
    }
}

} // namespace

class ChordTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyChordSoundsOnlyItsOwnTones_data() { addEveryCatalogueEntry(); }
    void everyChordSoundsOnlyItsOwnTones()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        const CatalogueEntry entry = *lookup(row, caption.toStdString());
        const int root = rootPitch(caption[0].toLatin1());
        const auto quality = qualityOf(caption.mid(1));
        // Stops here for an unreadable caption, before quality is dereferenced and before a root
        // of -1 could shift the intervals.
        QVERIFY2(root >= 0 && quality, "the caption is not a root letter and a known suffix");

        std::set<int> sure;
        for (GuitarString s : kAllStrings) {
            const Sound sound = soundOf(entry.diagram, s);
            if (sound.kind == Sound::Silent)
                continue;
            // The 12 is added because % keeps the sign in C++: an open d string under root H would
            // give 2 - 11 = -9, but becomes 3. For the barre H7, d in fret 4 gives 2 + 4 - 11 + 12
            // = 7, the fifth, and g in fret 2 gives 10, the seventh.
            const int interval = (kOpenPitch[indexOf(s)] + sound.fret - root + 12) % 12;
            QVERIFY2(quality->tones.count(interval),
                     qPrintable(QStringLiteral("string %1 sounds %2 semitones above the root")
                                    .arg(fromUtf8(lookOf(s).name))
                                    .arg(interval)));
            // An (X) string has passed the check above, but it cannot supply the root or the tone
            // that names the chord, as the player may leave it out.
            if (sound.kind == Sound::Sounds)
                sure.insert(interval);
        }
        // The root may lie on any string; this does not ask for it to be the lowest.
        QVERIFY2(sure.count(0), "the root does not sound");
        QVERIFY2(sure.count(quality->characteristic), "the tone that names the chord is missing");
    }

    void spokenLineFollowsFromCaption_data() { addEveryCatalogueEntry(); }
    void spokenLineFollowsFromCaption()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        const CatalogueEntry entry = *lookup(row, caption.toStdString());
        // Relies on the suffix being one that qualityOf knows, which
        // everyChordSoundsOnlyItsOwnTones checks for the same entries. "H7" yields "sprich: H
        // sieben".
        QString suffix = qualityOf(caption.mid(1))->spokenSuffix;
        if (caption == "F7j")
            suffix = "sieben Major"; // the one line written with a capital M
        QCOMPARE(fromUtf8(entry.spoken), "sprich: " + caption.left(1) + " " + suffix);
    }

    void relatedChordChangesOneStringAsItsHintSays_data()
    {
        QTest::addColumn<RootNote>("root");
        QTest::addColumn<int>("row");
        for (RootNote root : kAllRoots) {
            // Row 0 is the base chord itself, and the caption in row 6 is a second fingering
            // without a hint, so only rows 1 to 5 hold chords to compare with the base.
            for (int row = 1; row <= 5; ++row) {
                const ListRowPreset &preset = listPreset(root)[std::size_t(row)];
                if (!preset.caption.empty())
                    QTest::addRow("%s, row %d: %s", basePreset(root).letter.data(), row,
                                  preset.caption.data())
                        << root << row;
            }
        }
    }
    void relatedChordChangesOneStringAsItsHintSays()
    {
        QFETCH(RootNote, root);
        QFETCH(int, row);
        const ListRowPreset &preset = listPreset(root)[std::size_t(row)];
        const auto hint = parseHint(preset.hint);
        QVERIFY2(hint, "the hint does not read \"plus <colour> <fret>\"");
        const auto related = lookup(row, preset.caption);
        QVERIFY(related);
        const ChordDiagram &base = basePreset(root).diagram;

        // Collects the differing strings as name and new fret. A string that falls silent appears
        // with -1 and so cannot match a hint, which speaks of added tones.
        QStringList changed;
        for (GuitarString s : kAllStrings) {
            const int before = soundingFret(base, s);
            const int after = soundingFret(related->diagram, s);
            if (before != after)
                changed << QStringLiteral("%1 %2").arg(fromUtf8(lookOf(s).name)).arg(after);
        }
        const QString expected =
            QStringLiteral("%1 %2").arg(fromUtf8(lookOf(hint->string).name)).arg(hint->fret);
        // The whole list is compared, so a second changed string fails just as no change does. A
        // hint "plus rote 3" allows exactly one entry, the g string in fret 3.
        QCOMPARE(changed, QStringList{expected});
    }

    void hintColourIsTheColourItsWordNames_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("string");
        QTest::addColumn<int>("fret");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("gelbe") << "plus gelbe 1" << 1 << 1 << rgb(NamedColour::Yellow);
        // Fret 0 is a valid hint and means the open string, so a parser must not take 0 for a
        // missing number.
        QTest::newRow("grüne is green, not lime")
            << "plus grüne 0" << 2 << 0 << rgb(NamedColour::Green);
        QTest::newRow("rote") << "plus rote 3" << 3 << 3 << rgb(NamedColour::Red);
        // The blank before the fret may be absent, but the colour word still has to be recognised
        // in full.
        QTest::newRow("rote without the blank") << "plus rote2" << 3 << 2 << rgb(NamedColour::Red);
    }
    void hintColourIsTheColourItsWordNames()
    {
        QFETCH(QString, hint);
        QFETCH(int, string);
        QFETCH(int, fret);
        QFETCH(quint32, colour);
        const std::string text = hint.toStdString();
        const auto parsed = parseHint(text);
        QVERIFY(parsed);
        QCOMPARE(number(parsed->string), string);
        QCOMPARE(parsed->fret, fret);
        QCOMPARE(rgb(parsed->colour), colour);
    }

    void unreadableHintsAreRejected()
    {
        // These cover missing parts, an unknown colour, a fret out of range, a missing "plus", a
        // second digit and a capital letter. "plus rote 12" must not be read as fret 1 with
        // something left over.
        for (const char *bad : {"", "plus", "plus blaue 1", "plus rote", "plus rote 5", "rote 1",
                                "plus rote 12", "plus Rote 1"})
            QVERIFY2(!parseHint(bad), bad);
    }

    void presetRowsHoldCaptionsWhereDesigned_data()
    {
        QTest::addColumn<RootNote>("root");
        QTest::addColumn<QString>("filled"); // rows with a caption
        QTest::addColumn<QString>("hinted"); // rows with a hint
        QTest::newRow("C") << RootNote::C << "01234"
                           << "1234";
        QTest::newRow("D") << RootNote::D << "012345"
                           << "12345";
        QTest::newRow("E") << RootNote::E << "012345"
                           << "12345";
        QTest::newRow("F") << RootNote::F << "01234"
                           << "1234";
        QTest::newRow("G") << RootNote::G << "0123"
                           << "123";
        QTest::newRow("A") << RootNote::A << "012345"
                           << "12345";
        // H has a caption in row 6, its open H7, but no hint there; it is the one root whose
        // hinted rows are not simply its filled rows without row 0.
        QTest::newRow("H") << RootNote::H << "0126"
                           << "12";
    }
    void presetRowsHoldCaptionsWhereDesigned()
    {
        QFETCH(RootNote, root);
        QFETCH(QString, filled);
        QFETCH(QString, hinted);
        const RootPreset &rows = listPreset(root);
        QString actualFilled, actualHinted;
        // Walks through all the list rows and not just the expected ones, so a caption or hint in
        // the wrong row fails as well as a missing one.
        for (int i = 0; i < kListRowCount; ++i) {
            const ListRowPreset &r = rows[std::size_t(i)];
            if (!r.caption.empty())
                actualFilled += QString::number(i);
            if (!r.hint.empty())
                actualHinted += QString::number(i);
            // A colour without a hint is as wrong as a hint without a colour.
            QCOMPARE(r.hintColour.has_value(), !r.hint.empty());
        }
        QCOMPARE(actualFilled, filled);
        QCOMPARE(actualHinted, hinted);
        QCOMPARE(fromUtf8(rows[0].caption), fromUtf8(basePreset(root).letter));
    }

    void everyCaptionLeadsToAnEntryOfItsRow()
    {
        for (RootNote root : kAllRoots) {
            for (int row = 0; row < kClickableRowCount; ++row) {
                // Empty captions are looked up too: a row left blank for a root must still lead to
                // the empty board.
                const auto caption = listPreset(root)[std::size_t(row)].caption;
                QVERIFY2(
                    lookup(row, caption),
                    qPrintable(QStringLiteral("row %1: \"%2\"").arg(row).arg(fromUtf8(caption))));
            }
        }
    }

    void everyEntryIsReachableFromExactlyOneRoot()
    {
        for (int row = 0; row < kClickableRowCount; ++row) {
            for (const CatalogueEntry &entry : catalogueRow(row)) {
                if (entry.caption.empty())
                    continue;
                // Counts within one row, so H7 in row 1 and H7 in row 6 are separate entries with
                // one root each. Zero would mean an entry that no root offers, and two a caption
                // shared between roots.
                int roots = 0;
                for (RootNote root : kAllRoots)
                    roots += listPreset(root)[std::size_t(row)].caption == entry.caption;
                QVERIFY2(roots == 1, qPrintable(QStringLiteral("row %1: \"%2\" from %3 roots")
                                                    .arg(row)
                                                    .arg(fromUtf8(entry.caption))
                                                    .arg(roots)));
            }
        }
    }

    void everyDiagramReadsBackAsItsCells()
    {
        for (int row = 0; row < kClickableRowCount; ++row) {
            for (const CatalogueEntry &entry : catalogueRow(row)) {
                const std::string cells = toCells(entry.diagram);
                // Starts with empty cells because toCells writes the seventh only for a barre. C
                // splits into six parts and leaves the barre cell empty; the barre H7 fills all
                // seven.
                DiagramCells split{};
                std::vector<std::string> parts;
                std::string part;
                // The appended blank closes the last part, which would otherwise be lost.
                // std::exchange hands over the finished part and leaves an empty one to collect
                // the next.
                for (char c : cells + ' ') {
                    if (c != ' ') {
                        part += c;
                    } else {
                        parts.push_back(std::exchange(part, {}));
                    }
                }
                // The cells are taken only once parts has stopped growing, and parts outlives the
                // call to buildDiagram.
                for (std::size_t i = 0; i < parts.size(); ++i)
                    split[i] = parts[i];
                const DiagramBuild build = buildDiagram(split);
                QVERIFY2(!build.error && build.diagram == entry.diagram, cells.c_str());
            }
        }
    }

    void lookupIsExact_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("cells"); // empty: no entry
        QTest::newRow("C in row 0") << 0 << "C"
                                    << "o 1/1 o 2/2 3/3 (X)";
        QTest::newRow("lower-case c") << 0 << "c"
                                      << "";
        QTest::newRow("C7 is not C") << 0 << "C7"
                                     << "";
        QTest::newRow("C is not C7") << 1 << "C"
                                     << "";
        QTest::newRow("c7") << 1 << "c7"
                            << "";
        QTest::newRow("C7 belongs to row 1 only") << 3 << "C7"
                                                  << "";
        QTest::newRow("H7 in row 1: barre") << 1 << "H7"
                                            << "X 4/4 - 4/3 - X B2";
        QTest::newRow("H7 in row 6: open") << 6 << "H7"
                                           << "2/4 o 2/3 1/1 2/2 X";
        QTest::newRow("trailing blank") << 6 << "H7 "
                                        << "";
        // The empty caption counts as an entry, unlike an unknown one, and it gives six dashes
        // instead of nothing.
        QTest::newRow("empty in row 2") << 2 << ""
                                        << "- - - - - -";
        // Even the empty caption, which succeeds in the clickable rows, is refused here, so the
        // row is checked as well as the text.
        QTest::newRow("row 7 takes no clicks") << 7 << ""
                                               << "";
        QTest::newRow("row -1") << -1 << "C"
                                << "";
    }
    void lookupIsExact()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, cells);
        const auto entry = lookup(row, caption.toStdString());
        // No entry becomes a null QString, which compares equal to the empty text in the table.
        // The two outcomes cannot be mixed up, since even the empty board is written as six
        // dashes.
        QCOMPARE(entry ? QString::fromStdString(toCells(entry->diagram)) : QString(), cells);
    }

    void bothH7FingeringsAreSaidAlike()
    {
        QCOMPARE(fromUtf8(lookup(1, "H7")->spoken), "sprich: H sieben");
        QCOMPARE(fromUtf8(lookup(6, "H7")->spoken), "sprich: H sieben");
    }

    void emptyCaptionClearsEveryRow()
    {
        for (int row = 0; row < kClickableRowCount; ++row) {
            const auto entry = lookup(row, "");
            // A successful lookup with a blank diagram is required, not a failed one: an absent
            // result would leave a caller with no diagram to show.
            QVERIFY(entry);
            QVERIFY(entry->diagram == BlankDiagram);
            QVERIFY(entry->spoken.empty());
        }
    }
};

QTEST_GUILESS_MAIN(ChordTablesTest)
#include "chord_tables_test.moc"
