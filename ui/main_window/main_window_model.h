#pragma once

#include "chords/chord_diagram.h"
#include "chords/guitar_string.h"
#include "chords/root_presets.h"
#include "ui/design_colours.h"
#include "ui/fretboard/check_marks.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The main window as a value: what the user chose, the transitions a click or
// key makes of it, and what the window shows of it, worked out apart from the
// widgets that show it. The window applies the look; screen readers get their
// words from here.
namespace griffkompass {

// A check's verdict as the window shows it: a line in place of the spoken
// line, and a mark at each string's name.
struct CheckResult
{
    QString line;
    StringMarks marks{};

    bool operator==(const CheckResult &) const = default;
};

struct MainWindowState
{
    std::optional<RootNote> root; // whose chords the list shows
    std::optional<int> row;       // the highlighted row, 0 to 6
    std::optional<int> chordRow;  // the row whose chord is on show; none: the root's base chord
    std::optional<GuitarString> string; // named in place of the chord's name and spoken line
    bool helpShown = false;
    std::optional<CheckResult> check; // until the next click

    bool operator==(const MainWindowState &) const = default;

    // Every transition but showing the help hides it; every one but hiding
    // the help and showing a check's verdict drops the verdict.
    MainWindowState withRoot(RootNote r) const;
    // The row's chord is the one its caption names in the row's own table; a
    // caption without an entry there only moves the highlight.
    MainWindowState withRow(int i) const;
    MainWindowState withString(GuitarString s) const;
    MainWindowState reset() const { return {}; }
    MainWindowState withHelp(bool shown) const;
    MainWindowState withCheck(CheckResult result) const;
    MainWindowState withoutCheck() const;
};

// What a text control shows: its text, its fill (none: it draws only its
// text) and the colour of its text; and what it offers: whether Tab reaches
// it, and the tooltip where the pointer rests (none: it leaves tooltips to
// its window; empty: it shows none now).
struct ControlLook
{
    QString text;
    std::optional<DesignColour> fill;
    DesignColour ink = DesktopColour::WindowText;
    bool focusable = false;
    std::optional<QString> tooltip;

    bool operator==(const ControlLook &) const = default;
};

struct MainWindowLook
{
    ControlLook chordName;
    ControlLook spokenLine;
    std::array<ControlLook, 7> rootButtons; // in the order of RootNote
    std::array<ControlLook, kListRowCount> captions;
    std::array<ControlLook, kListRowCount> hints;
    ControlLook helpOverlay; // shown while its text is not empty
    ChordDiagram board;
    StringMarks checkMarks{};

    bool operator==(const MainWindowLook &) const = default;
};

MainWindowLook lookOf(const MainWindowState &state);

// The help text: its lines joined by CR LF, with one before the first line
// and one after the last.
QString helpText();

// What a screen reader is told when something new shows, headline first.
struct Announcement
{
    QString headline;
    QString details;
};

// The chord on show: its name and how to say it, then the fingering; or
// that the board is empty.
Announcement chordAnnouncement(const MainWindowState &state);
Announcement stringAnnouncement(const MainWindowState &state);
Announcement resetAnnouncement();
// The help's lines without their padding and without the empty ones, in one
// run (Orca reads a notification only up to its first line break).
Announcement helpAnnouncement();

// The string and fret a row's hint names by colour, in words ("g-Saite, 3.
// Bund"); empty where the row shows no hint.
QString hintWords(const MainWindowState &state, int row);
// A row's hint as a screen reader hears it: "plus rote 3: g-Saite, 3. Bund".
QString hintForListener(const MainWindowState &state, int row);

// The chord on the board: the highlighted row's, else the root's base chord,
// else the empty board. A click on the name or a string's line sounds it
// (strumOf).
ChordDiagram shownDiagram(const MainWindowState &state);

} // namespace griffkompass
