#pragma once

// The window's control names and fixed texts as designed, written once for
// the tests (not taken from the program, so that the tests can catch a
// wrong name or text there).

#include <QString>

namespace griffkompass::testing {

// The main window and what lies on it.
inline constexpr char kMainWindow[] = "Form1";
inline constexpr char kBoard[] = "FretboardView";
inline constexpr char kLeftBand[] = "Label74";   // navy, down the left edge
inline constexpr char kBottomBand[] = "Label75"; // silver, under the board
inline constexpr char kTitleFrame[] = "Shape45";
inline constexpr char kNameFrame[] = "Shape44";
inline constexpr char kListFrame[] = "Shape16";
inline constexpr char kTitle[] = "Label2";
inline constexpr char kProductLine[] = "Label64";
inline constexpr char kCopyrightLine[] = "Label65";
inline constexpr char kFirstHeading[] = "Label72";  // above rows 0 to 5
inline constexpr char kSecondHeading[] = "Label73"; // above rows 6 to 9
inline constexpr char kChordNameBox[] = "Label76";
inline constexpr char kSpokenLine[] = "Label62";
inline constexpr char kResetLabel[] = "Label4";
inline constexpr char kLinkLabel[] = "Label63";
inline constexpr char kHelpLabel[] = "Label83"; // the red "?"
inline constexpr char kHelpOverlay[] = "Label84";
inline constexpr char kLogo[] = "Image1";
inline constexpr char kInfoButton[] = "Button1";

// C D E F G A H
inline const char *const kRootButtons[] = {"Label1",  "Label27", "Label28", "Label29",
                                           "Label30", "Label31", "Label32"};
// Rows 0 to 9; rows 0 to 6 take clicks.
inline const char *const kCaptions[] = {"Label12", "Label3",  "Label8",  "Label9",  "Label10",
                                        "Label11", "Label13", "Label14", "Label15", "Label16"};
inline const char *const kHints[] = {"Label22", "Label17", "Label18", "Label19", "Label20",
                                     "Label21", "Label23", "Label24", "Label25", "Label26"};

// The about box. Its names repeat the main window's for other controls: its
// "Label4" is the copyright line, not the reset label, and "Label1" is not
// root button C.
inline constexpr char kAboutBox[] = "AboutBox";
inline constexpr char kAboutLogo[] = "Image1";
inline constexpr char kAboutDescription[] = "Label1";
inline constexpr char kFreeware[] = "Label5";
inline constexpr char kContactEmail[] = "Label2";
inline constexpr char kMakerWeb[] = "Label3";
inline constexpr char kAboutCopyright[] = "Label4";
inline constexpr char kVersionLine[] = "Label6";
inline constexpr char kOkButton[] = "OKButton";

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
