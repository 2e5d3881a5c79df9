#pragma once

// The window's control names and fixed texts as designed, written once for
// the tests (not taken from the program, so that the tests can catch a
// wrong name or text there).

#include <QString>

namespace griffkompass::testing {

// C D E F G A H
inline const char *const kRootButtons[] = {"Label1",  "Label27", "Label28", "Label29",
                                           "Label30", "Label31", "Label32"};
// Rows 0 to 9; rows 0 to 6 take clicks.
inline const char *const kCaptions[] = {"Label12", "Label3",  "Label8",  "Label9",  "Label10",
                                        "Label11", "Label13", "Label14", "Label15", "Label16"};
inline const char *const kHints[] = {"Label22", "Label17", "Label18", "Label19", "Label20",
                                     "Label21", "Label23", "Label24", "Label25", "Label26"};

// The help text, byte for byte: CR LF before the first line and after the last.
inline const QString kHelpText = QString::fromUtf8(
    "\r\n"
    "   Der Griffkompass von Tonello hilft dir beim Erlernen der ersten Akkorde.   \r\n"
    "\r\n"
    "   Merke dir als kleine Eselsbrücke:\r\n"
    "   Bei den Akkorden oben rechts, ändert sich immer nur ein Ton - im Vergleich zum "
    "Grundakkord.   \r\n"
    "\r\n"
    "   X - vor einer Saite - Ton darf nicht gespielt werden\r\n"
    "   (X) - Lass deine Ohren entscheiden, ob du ihn mitspielst oder nicht. \r\n"
    "\r\n"
    "   Klick mich und ich bin  wieder weg!\r\n");

} // namespace griffkompass::testing
