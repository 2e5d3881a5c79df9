/*
 * Computes the next state of the window from a choice, and from a state its full look and the
 * words for screen readers; no widget is touched here. The state methods leave their object
 * unchanged and return a new value, which lookOf then turns into texts, colours and marks.
 * shownChord settles which chord is on show, so the board, the spoken line and the chord
 * announcement agree. Lookups in the catalogue go by row and caption, and the captions depend on
 * the chosen root.
 */
#include "ui/main_window/main_window_model.h"

#include "chords/chord_catalogue.h"
#include "chords/tone_change.h"
#include "sound/strum.h"
#include "ui/fretboard/board_description.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/utf8_text.h"

namespace griffkompass {

namespace {

// The two views own no text, so they must point to storage that outlives the call that fills them.
struct ShownChord
{
    std::string_view name;
    std::string_view spoken;
    ChordDiagram diagram;
};

// Empty without a root. The row is not checked, so callers must pass a valid list row.
std::string_view captionOf(const MainWindowState &s, int row)
{
    return s.root ? listPreset(*s.root)[std::size_t(row)].caption : std::string_view{};
}

ShownChord shownChord(const MainWindowState &s)
{
    // A chord picked from the list wins over the root's base chord. If the lookup finds nothing,
    // control falls through to the base chord, and without a root to the blank board.
    if (s.chordRow) {
        if (const auto entry = lookup(*s.chordRow, captionOf(s, *s.chordRow)))
            return {entry->caption, entry->spoken, entry->diagram};
    }
    if (s.root) {
        const BasePreset &base = basePreset(*s.root);
        return {base.letter, base.spoken, base.diagram};
    }
    return {{}, {}, BlankDiagram};
}

// The order is the precedence: a verdict hides a string's name, and that name hides the chord's
// spoken form. Once the verdict is dropped, the line beneath it shows again.
QString spokenLineOf(const MainWindowState &s)
{
    if (s.check)
        return s.check->line;
    if (s.string)
        return fromUtf8(lookOf(*s.string).name) + QStringLiteral(" - Saite");
    return fromUtf8(shownChord(s).spoken);
}

// A list row: its caption in the chord name's colour on the highlight or the
// form colour, and its hint in the colour of the string it names.
void putRowLook(const MainWindowState &state, int i, DesignColour nameColour, ControlLook &caption,
                ControlLook &hint)
{
    // The highlight follows row, not chordRow, so a row that holds no chord can be yellow while
    // the board keeps its former one.
    caption.fill =
        i == state.row ? DesignColour(NamedColour::Yellow) : DesignColour(DesktopColour::Form);
    caption.ink = nameColour;
    hint.fill = DesktopColour::Form;
    // Dereferenced unchecked: kHint must keep a text colour.
    hint.ink = *layout::kHint.textColour;
    if (state.root) {
        const ListRowPreset &preset = listPreset(*state.root)[std::size_t(i)];
        caption.text = fromUtf8(preset.caption);
        hint.text = fromUtf8(preset.hint);
        if (preset.hintColour)
            hint.ink = *preset.hintColour;
    }
    // Only rows that hold a chord are in the focus chain.
    caption.focusable = i < kClickableRowCount && !caption.text.isEmpty();
    // A hint names its string by colour; the tooltip names it in words.
    hint.tooltip = hintWords(state, i);
}

} // namespace

MainWindowState MainWindowState::withRoot(RootNote r) const
{
    // Starts from a default state instead of a copy, so a list chord, string, verdict or help from
    // before does not carry over.
    MainWindowState next;
    next.root = r;
    next.row = 0; // the base chord counts as selected
    return next;
}

MainWindowState MainWindowState::withRow(int i) const
{
    MainWindowState next = withoutCheck();
    next.helpShown = false;
    next.row = i;
    // Only a row found in the catalogue changes the board and drops the chosen string. Otherwise
    // just the highlight moves, and the string's name stays on show.
    if (lookup(i, captionOf(*this, i))) {
        next.chordRow = i;
        next.string.reset();
    }
    return next;
}

// Root and chordRow stay, so the board keeps its chord while the spoken line names the string.
MainWindowState MainWindowState::withString(GuitarString s) const
{
    MainWindowState next = withoutCheck();
    next.helpShown = false;
    next.string = s;
    return next;
}

MainWindowState MainWindowState::withHelp(bool shown) const
{
    // Showing the help drops a verdict, as withCheck hides the help, so neither leaves both on
    // show. Hiding it changes nothing else.
    MainWindowState next = shown ? withoutCheck() : *this;
    next.helpShown = shown;
    return next;
}

MainWindowState MainWindowState::withCheck(CheckResult result) const
{
    MainWindowState next = *this;
    next.helpShown = false;
    next.check = std::move(result);
    return next;
}

MainWindowState MainWindowState::withoutCheck() const
{
    MainWindowState next = *this;
    next.check.reset();
    return next;
}

// Text colours of empty controls do not show; they keep the designed ones.
MainWindowLook lookOf(const MainWindowState &state)
{
    MainWindowLook look;
    const ShownChord chord = shownChord(state);
    const DesignColour nameColour = state.root ? DesignColour(basePreset(*state.root).nameColour)
                                               : DesignColour(DesktopColour::WindowText);
    // A chosen string empties the name but not the tooltip below, which depends only on the
    // diagram.
    look.chordName.text = state.string ? QString() : fromUtf8(chord.name);
    look.chordName.ink = nameColour;
    // Only while a chord is on the board, which a click on the name plays.
    look.chordName.tooltip =
        strumOf(shownDiagram(state)).empty() ? QString() : QString::fromUtf8(layout::kChordNameTip);
    look.spokenLine.text = spokenLineOf(state);
    look.board = chord.diagram;
    if (state.check)
        look.checkMarks = state.check->marks;

    for (RootNote r : kAllRoots) {
        const auto &place = layout::kRootButtons[static_cast<std::size_t>(r)];
        ControlLook &button = look.rootButtons[static_cast<std::size_t>(r)];
        button.text = fromUtf8(basePreset(r).letter);
        // Without a root the comparison is false for every button, so all stay silver.
        button.fill = r == state.root ? NamedColour::Yellow : NamedColour::Silver;
        if (place.letterColour)
            button.ink = *place.letterColour;
        button.focusable = true;
    }

    for (int i = 0; i < kListRowCount; ++i)
        putRowLook(state, i, nameColour, look.captions[std::size_t(i)], look.hints[std::size_t(i)]);

    look.helpOverlay.text = state.helpShown ? helpText() : QString();
    look.helpOverlay.fill = NamedColour::Olive;
    return look;
}

QString helpText()
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = crlf;
    for (const char *line : layout::kHelpLines)
        text += QString::fromUtf8(line) + crlf;
    return text;
}

Announcement chordAnnouncement(const MainWindowState &state)
{
    const ShownChord chord = shownChord(state);
    const QString fingering = describeBoard(board::elementsOf(chord.diagram));
    // With no name to lead, the fingering moves up to the first part.
    if (chord.name.empty())
        return {fingering, {}};
    return {fromUtf8(chord.name) + QStringLiteral(", ") + fromUtf8(chord.spoken), fingering};
}

Announcement stringAnnouncement(const MainWindowState &state) { return {spokenLineOf(state), {}}; }

Announcement resetAnnouncement()
{
    return {QStringLiteral("Alles zurückgesetzt."), describeBoard(board::elementsOf(BlankDiagram))};
}

Announcement helpAnnouncement()
{
    // Of the nine help lines three are empty, so six are trimmed and joined by single blanks.
    QStringList readable;
    for (const char *line : layout::kHelpLines) {
        if (const QString trimmed = QString::fromUtf8(line).trimmed(); !trimmed.isEmpty())
            readable << trimmed;
    }
    return {readable.join(u' '), {}};
}

// Where the row's chord differs from the base chord in one tone.
QString hintWords(const MainWindowState &state, int row)
{
    // Row 0 is the base chord itself and has nothing to be compared with. The root must be tested
    // first, since listPreset dereferences it.
    if (!state.root || row == 0 || listPreset(*state.root)[std::size_t(row)].hint.empty())
        return {};
    const auto base = lookup(0, captionOf(state, 0));
    const auto related = lookup(row, captionOf(state, row));
    if (!base || !related)
        return {};
    const auto change = toneChange(base->diagram, related->diagram);
    return change ? toneInWords(change->string, change->fret) : QString();
}

QString hintForListener(const MainWindowState &state, int row)
{
    if (!state.root)
        return {};
    const QString hint = fromUtf8(listPreset(*state.root)[std::size_t(row)].hint);
    const QString words = hintWords(state, row);
    // Gives the hint, a colon and the words for the changed tone, or the bare hint when hintWords
    // finds none, as for row 0.
    return words.isEmpty() ? hint : hint + QStringLiteral(": ") + words;
}

ChordDiagram shownDiagram(const MainWindowState &state) { return shownChord(state).diagram; }

} // namespace griffkompass
