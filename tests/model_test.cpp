// Random click sequences played into the real window, each click checked
// against a reference model of what the window must show. The model is
// written from the window's rules and uses only the chord data; it does not
// call the window's handlers.
#include "chords/chord_catalogue.h"
#include "chords/root_presets.h"
#include "designed_controls.h"
#include "program_fixture.h"
#include "ui/build_settings.h"
#include "ui/fretboard/fretboard_geometry.h"
#include "ui/main_window/help_overlay.h"
#include "ui/utf8_text.h"
#include "url_catcher.h"
#include "widget_test_support.h"
#include "window_state.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

// Indexed with k - 1, since strings count from 1: k = 4 gives "d".
const char *const kStringNames[] = {"e'", "h", "g", "d", "A", "E"};
// Controls that take no clicks at all.
const char *const kInert[] = {kTitle,        kProductLine,   kCopyrightLine,
                              kFirstHeading, kSecondHeading, kLeftBand,
                              kBottomBand,   kSpokenLine,    kChordNameBox};

// QColor::name() gives lowercase #rrggbb, the form in which windowState() reports colours.
QString hex(NamedColour c) { return toQColor(c).name(); }

// What the window must show, kept as plain values.
struct Model
{
    // Both come from the live window's palette. The test must fill them, and the board, before it
    // calls state() for the first time.
    QString formColour, defaultText;
    // nameColour stays empty until the first root click and is never cleared after that; an empty
    // one counts as defaultText.
    QString name, nameColour, spoken;
    std::array<bool, 7> rootSelected{};
    // Without a value when no row is highlighted, as at the start and after a reset. Row 0 is a
    // real row and cannot stand for "none".
    std::optional<int> highlightedRow;
    std::array<QString, 10> caption, captionColour, hint, hintColour;
    ChordDiagram board;
    bool help = false;
    bool about = false;
    QStringList urls;

    void hideHelp() { help = false; }

    // r runs from 0 to 6 in the order CDEFGAH, the order of kRootButtons.
    void root(int r)
    {
        hideHelp();
        const BasePreset &base = basePreset(RootNote(r));
        name = fromUtf8(base.letter);
        nameColour = hex(base.nameColour);
        spoken = fromUtf8(base.spoken);
        rootSelected.fill(false);
        rootSelected[std::size_t(r)] = true;
        highlightedRow = 0;
        board = base.diagram;
        const RootPreset &rows = listPreset(RootNote(r));
        for (std::size_t i = 0; i < 10; ++i) {
            caption[i] = fromUtf8(rows[i].caption);
            captionColour[i] = nameColour;
            hint[i] = fromUtf8(rows[i].hint);
            // A row without a hint colour keeps the one it had. This does not show while the hint
            // is empty, because state() leaves out the colour of empty texts.
            if (rows[i].hintColour)
                hintColour[i] = hex(*rows[i].hintColour);
        }
    }

    // Leaves nameColour and rootSelected alone: a row changes the chord, not the root.
    void row(int i)
    {
        hideHelp();
        highlightedRow = i;
        // Row and caption are both needed, because H7 stands in rows 1 and 6 with different
        // fingerings. If lookup() finds nothing, only the highlight moves and the chord stays.
        if (const auto entry = lookup(i, caption[std::size_t(i)].toStdString())) {
            name = fromUtf8(entry->caption);
            spoken = fromUtf8(entry->spoken);
            board = entry->diagram;
        }
    }

    // Changes only the two texts and the help. Board, list and highlights stay, so a row can be
    // clicked afterwards with its caption still in place.
    void string(int k)
    {
        hideHelp();
        spoken = QString::fromUtf8(kStringNames[k - 1]) + " - Saite";
        name.clear();
    }

    // The colours are kept, which makes no difference: empty texts are listed without a colour.
    // The about box and the opened links are not part of a reset either.
    void reset()
    {
        hideHelp();
        name.clear();
        spoken.clear();
        highlightedRow.reset();
        rootSelected.fill(false);
        board = BlankDiagram;
        for (std::size_t i = 0; i < 10; ++i) {
            caption[i].clear();
            hint[i].clear();
        }
    }

    // Must give the same lines in the same order and wording as windowState(), since mismatch()
    // compares them by position. The about box and the links have no line here and are checked
    // there separately.
    QStringList state() const
    {
        QStringList lines;
        // Writes "C7" in quotes followed by its colour, but an empty text as two quotes alone.
        const auto text = [](const QString &t, const QString &colour) {
            return t.isEmpty() ? QStringLiteral("\"\"")
                               : QStringLiteral("\"%1\" %2").arg(t, colour);
        };
        lines << QStringLiteral("%1: %2").arg(
            kNameKey, text(name, nameColour.isEmpty() ? defaultText : nameColour));
        lines << QStringLiteral("%1: %2").arg(kSpokenKey, spoken);
        for (std::size_t r = 0; r < 7; ++r)
            lines << QStringLiteral("%1: %2").arg(kRootButtons[r], rootSelected[r]
                                                                       ? hex(NamedColour::Yellow)
                                                                       : hex(NamedColour::Silver));
        for (std::size_t i = 0; i < 10; ++i) {
            const bool highlighted = highlightedRow && std::size_t(*highlightedRow) == i;
            const QString colour = captionColour[i].isEmpty() ? defaultText : captionColour[i];
            lines << QStringLiteral("%1: %2 on %3")
                         .arg(kCaptions[i], text(caption[i], colour),
                              highlighted ? hex(NamedColour::Yellow) : formColour);
            // Before a root has given a hint its colour, the label counts as red.
            lines << QStringLiteral("%1: %2").arg(
                kHints[i],
                text(hint[i], hintColour[i].isEmpty() ? hex(NamedColour::Red) : hintColour[i]));
        }
        lines << "board: " + QString::fromStdString(toCells(board));
        lines << QStringLiteral("help: ") + (help ? "shown" : "hidden");
        return lines;
    }
};

} // namespace

// Each Action clicks the real control and makes the matching change to the Model, then mismatch()
// compares the two. The test picks actions at random, starts every sequence with a fresh program
// and a fresh model, and reports the seed and the clicks that led to the first difference.
class ModelTest : public QObject
{
    Q_OBJECT

    UrlCatcher m_urls;

    // Click and model change sit in one function so that neither can be played without the other.
    // Program and model are passed in on each call, which lets one list of actions serve all
    // sequences.
    struct Action
    {
        QString name;
        std::function<void(ProgramFixture &, Model &)> run;
    };

    // Searches only direct children of the main window. A wrong name stops a debug build here and
    // prints that name.
    static QWidget *widget(ProgramFixture &p, const char *name)
    {
        auto *w = p.mainWindow().findChild<QWidget *>(QString::fromLatin1(name),
                                                      Qt::FindDirectChildrenOnly);
        Q_ASSERT_X(w, "widget", name);
        return w;
    }

    // Every control of both windows, clickable or not.
    static std::vector<Action> allActions()
    {
        // The order of this list is part of what a seed means: adding, removing or moving an
        // action makes old seeds play other clicks.
        std::vector<Action> actions;
        // The lambdas run long after the loops have ended, so they capture the counters by value.
        for (int r = 0; r < 7; ++r)
            actions.push_back(
                {QStringLiteral("root %1").arg("CDEFGAH"[r]), [r](ProgramFixture &p, Model &m) {
                     click(widget(p, kRootButtons[r]));
                     m.root(r);
                 }});
        for (int i = 0; i < 10; ++i) {
            actions.push_back(
                {QStringLiteral("caption %1").arg(i), [i](ProgramFixture &p, Model &m) {
                     click(widget(p, kCaptions[i]));
                     // Captions 7 to 9 are clicked as well, but the model stays as it is, so any
                     // reaction of the window shows up as a mismatch.
                     if (i < 7)
                         m.row(i);
                 }});
            actions.push_back({QStringLiteral("hint %1").arg(i),
                               [i](ProgramFixture &p, Model &) { click(widget(p, kHints[i])); }});
        }
        for (int k = 1; k <= 6; ++k)
            actions.push_back(
                {QStringLiteral("string %1").arg(k), [k](ProgramFixture &p, Model &m) {
                     clickString(widget(p, kBoard), k);
                     m.string(k);
                 }});
        actions.push_back({"board between strings", [](ProgramFixture &p, Model &) {
                               QWidget *board = widget(p, kBoard);
                               // Half-way between the e' and h string lines.
                               const int between =
                                   (board::stringLine(1).bottom() + board::stringLine(2).top()) / 2;
                               // The point is worked out in window coordinates and moved into the
                               // board's own by subtracting its position. Such a click must change
                               // nothing, and an open help overlay stays open.
                               click(board, QPoint(300, between) - board->pos());
                           }});
        // These clicks leave the help overlay open too. The chord name box belongs here because
        // its click changes nothing that mismatch() compares.
        for (const char *inert : kInert)
            actions.push_back({QStringLiteral("inert %1").arg(inert),
                               [inert](ProgramFixture &p, Model &) { click(widget(p, inert)); }});
        actions.push_back({"reset", [](ProgramFixture &p, Model &m) {
                               click(widget(p, kResetLabel));
                               m.reset();
                           }});
        actions.push_back({"link", [](ProgramFixture &p, Model &m) {
                               click(widget(p, kLinkLabel));
                               m.hideHelp();
                               m.urls << "http://" + QString::fromUtf8(settings::kHomePage);
                           }});
        // Sets the flag instead of flipping it: a second click on "?" keeps the help open.
        actions.push_back({"?", [](ProgramFixture &p, Model &m) {
                               click(widget(p, kHelpLabel));
                               m.help = true;
                           }});
        actions.push_back({"overlay", [](ProgramFixture &p, Model &m) {
                               // Where the overlay stands; with the overlay hidden that
                               // spot is plain window background.
                               if (m.help)
                                   click(widget(p, kHelpOverlay), {40, 5});
                               else
                                   click(&p.mainWindow(), {100, 125});
                               m.help = false;
                           }});
        actions.push_back({"Info", [](ProgramFixture &p, Model &m) {
                               click(widget(p, kInfoButton));
                               m.hideHelp();
                               m.about = true;
                           }});
        actions.push_back({"logo", [](ProgramFixture &p, Model &m) {
                               click(widget(p, kLogo));
                               m.hideHelp();
                               m.about = true;
                           }});
        // The other actions go on while the about box is open, so it can stay up over many clicks
        // until OK is drawn.
        actions.push_back({"OK", [](ProgramFixture &p, Model &m) {
                               if (!m.about)
                                   return; // nothing to click
                               click(p.aboutBox().findChild<QPushButton *>(kOkButton));
                               m.about = false;
                           }});
        return actions;
    }

    // Compares everything the model knows with what the window shows.
    QString mismatch(ProgramFixture &p, const Model &m) const
    {
        const QStringList expected = m.state();
        const QStringList actual = windowState(p.mainWindow());
        // Walks through the expected lines and reports the first that differs. A window that
        // returns fewer lines is caught as well, with an empty text in the message.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            if (i >= actual.size() || actual[i] != expected[i])
                return QStringLiteral("expected \"%1\", window shows \"%2\"")
                    .arg(expected[i], i < actual.size() ? actual[i] : QString());
        }
        // Whether the overlay is visible is already in the state lines. Its text and colour matter
        // only while it is shown.
        const auto *overlay = p.mainWindow().findChild<HelpOverlay *>(kHelpOverlay);
        if (m.help &&
            (overlay->text() != kHelpText || background(overlay) != hex(NamedColour::Olive)))
            return "the help overlay lacks its text or its olive background";
        // The message says what the window does, so an expected box that is missing reads
        // "hidden".
        if (p.aboutBox().isVisible() != m.about)
            return QStringLiteral("about box %1").arg(m.about ? "hidden" : "shown");
        QStringList opened;
        for (const QUrl &url : m_urls.urls)
            opened << url.toString();
        // Compares order and number too, so a link opened twice by one click is found.
        if (opened != m.urls)
            return QStringLiteral("opened %1, expected %2")
                .arg(opened.join(", "), m.urls.join(", "));
        return {};
    }

private slots:
    void randomClicksMatchTheModel()
    {
        // Unset, zero or unreadable gives 100 sequences; a larger number makes a longer search.
        const int sequences = qEnvironmentVariableIntValue("MODEL_SEQUENCES") > 0
                                  ? qEnvironmentVariableIntValue("MODEL_SEQUENCES")
                                  : 100;
        const int length = 200;
        // Unset gives 0, so a plain run always plays seeds 0 to 99. To replay a reported seed 37
        // alone, set MODEL_SEED=37 and MODEL_SEQUENCES=1.
        const quint32 firstSeed = quint32(qEnvironmentVariableIntValue("MODEL_SEED"));
        const std::vector<Action> actions = allActions();

        for (int s = 0; s < sequences; ++s) {
            const quint32 seed = firstSeed + quint32(s);
            QRandomGenerator random(seed);
            // The catcher outlives each program, while every new model starts with no links, so
            // the old ones must go first.
            m_urls.urls.clear();
            ProgramFixture program;
            QVERIFY(program.start());
            Model model;
            model.formColour = colourName(formColour(program.mainWindow().palette()));
            model.defaultText = colourName(windowTextColour(program.mainWindow().palette()));
            model.board = BlankDiagram;

            QStringList played;
            // The start state is compared before any click; if it is already wrong, no step is
            // played.
            QString wrong = mismatch(program, model);
            for (int step = 0; step < length && wrong.isEmpty(); ++step) {
                const Action &action = actions[random.bounded(quint32(actions.size()))];
                played << action.name;
                action.run(program, model);
                wrong = mismatch(program, model);
            }
            // Checked after every click, so the first mismatch ends the shortest failing prefix.
            if (!wrong.isEmpty()) {
                // The seed and the list of clicks are both printed: the first replays the run, the
                // second shows the way by hand. QFAIL leaves the function, so later seeds are not
                // tried.
                QFAIL(qPrintable(QStringLiteral("seed %1, after %2 clicks: %3\n  clicks: %4")
                                     .arg(seed)
                                     .arg(played.size())
                                     .arg(wrong, played.join(" | "))));
            }
        }
    }
};

QTEST_MAIN(ModelTest)
#include "model_test.moc"
