#pragma once

#include "chords/root_presets.h"
#include "ui/build_settings.h"
#include "ui/label_layout.h"

#include <array>

// Where the main window's controls stand and how they look, in pixels of the
// client area. The fretboard's own elements are in fretboard_geometry.h. The
// object names ("Label76") are the stable names tests and tools find the
// controls by.
namespace griffkompass::layout {

// Drawn first, so that everything else lies on them.
inline constexpr LabelLayout kLeftBand{
    .name = "Label74", .geometry = {0, 0, 33, 417}, .fill = filled(NamedColour::Navy)};
inline constexpr LabelLayout kBottomBand{
    .name = "Label75", .geometry = {32, 344, 721, 73}, .fill = filled(NamedColour::Silver)};

struct FrameLayout
{
    const char *objectName;
    QRect geometry;
    bool rounded;
};

inline constexpr std::array<FrameLayout, 3> kFrames = {{
    {"Shape45", {128, 8, 345, 97}, true},    // behind the title
    {"Shape44", {336, 24, 129, 65}, true},   // behind the chord name
    {"Shape16", {504, 48, 209, 313}, false}, // around the chord list
}};

inline constexpr QRect kLogo{8, 8, 105, 97};
inline constexpr char kLogoAccessibleName[] = "Logo, zeigt Informationen zum Programm";

// Labels with a fixed text or one from the build settings, in stacking order.
inline constexpr std::array<LabelLayout, 5> kFixedLabels = {{
    {.name = "Label2",
     .geometry = {128, 16, 209, 41},
     .text = "Griffkompass",
     .font = {FontFamily::TimesNewRoman, 32},
     .alignment = kCentred,
     .fill = kTransparent,
     .textColour = NamedColour::Olive},
    {.name = "Label64",
     .geometry = {560, 8, 105, 13},
     .text = "Tonello System",
     .alignment = kCentred},
    {.name = "Label65",
     .geometry = {552, 24, 113, 13},
     .text = settings::kCopyright,
     .alignment = kCentred},
    {.name = "Label72",
     .geometry = {512, 64, 193, 13},
     .text = " Es ändert sich immer nur ein Ton. ",
     .fill = kThreeDLight},
    {.name = "Label73",
     .geometry = {512, 240, 193, 13},
     .text = "... hier  noch andere Gitarrengriffe",
     .fill = kThreeDLight},
}};

inline constexpr LabelLayout kHelpLabel{.name = "Label83",
                                        .geometry = {16, 352, 27, 55},
                                        .text = "?",
                                        .font = {FontFamily::Arial, 48},
                                        .textColour = NamedColour::Red,
                                        .handCursor = true,
                                        .accessibleDescription = "Hilfe anzeigen"};
inline constexpr LabelLayout kResetLabel{.name = "Label4",
                                         .geometry = {592, 368, 120, 13},
                                         .text = "Alles zurücksetzen! ",
                                         .font = {FontFamily::MsSansSerif, 11, true},
                                         .alignment = kRight,
                                         .fill = filled(NamedColour::Cream),
                                         .handCursor = true,
                                         .accessibleDescription = "Alles zurücksetzen"};
inline constexpr LabelLayout kSpokenLine{.name = "Label62",
                                         .geometry = {128, 64, 209, 25},
                                         .font = {FontFamily::MsSansSerif, 19},
                                         .alignment = kCentred,
                                         .fill = kTransparent,
                                         .accessibleDescription = "Aussprache"};
inline constexpr LabelLayout kChordNameBox{.name = "Label76",
                                           .geometry = {344, 24, 121, 57},
                                           .font = {FontFamily::Arial, 48},
                                           .fill = kTransparent,
                                           .accessibleDescription = "Akkordname"};
// Sized to the home-page address it shows.
inline constexpr LabelLayout kLinkLabel{.name = "Label63",
                                        .geometry = {536, 384, 0, 0},
                                        .text = settings::kHomePage,
                                        .font = {FontFamily::MsSansSerif, 19},
                                        .fill = kTransparent,
                                        .textColour = NamedColour::Navy,
                                        .handCursor = true,
                                        .accessibleDescription = "Homepage öffnen"};
// Sized to its text; empty and hidden until the help is asked for.
inline constexpr LabelLayout kHelpOverlay{.name = "Label84",
                                          .geometry = {60, 120, 0, 0},
                                          .font = {FontFamily::TimesNewRoman, 16},
                                          .handCursor = true,
                                          .accessibleDescription = "Hilfetext"};

inline constexpr char kInfoButtonName[] = "Button1";
inline constexpr QRect kInfoButton{48, 384, 49, 25};
inline constexpr char kInfoAccessibleDescription[] = "Informationen zum Programm";

// The chord's name plays the chord on the board: said by its tooltip, and
// after its description to screen readers, who reach it by the board's key.
inline constexpr char kChordNameTip[] = "Klicken: Akkord anhören";
inline constexpr char kChordNameListen[] = "zum Anhören klicken oder auf dem Griffbrett P drücken";

// Each root button: this look, with its letter as the text and in the
// description (%1), at its own place.
inline constexpr LabelLayout kRootButton{.geometry = {0, 360, 0, 45},
                                         .font = {FontFamily::ArialBlack, 32, true},
                                         .fill = filled(NamedColour::Silver),
                                         .handCursor = true,
                                         .accessibleDescription = "Grundton %1"};

struct RootButtonLayout
{
    const char *objectName;
    int left;
    int width;
    std::optional<NamedColour> letterColour; // none: the window-text colour
};

// In the order of RootNote; D and F show a navy letter although their chord
// names are written blue.
inline constexpr std::array<RootButtonLayout, 7> kRootButtons = {{
    {"Label1", 152, 25, NamedColour::Maroon},
    {"Label27", 192, 25, NamedColour::Navy},
    {"Label28", 232, 23, {}},
    {"Label29", 272, 21, NamedColour::Navy},
    {"Label30", 304, 27, {}},
    {"Label31", 344, 25, NamedColour::Maroon},
    {"Label32", 384, 27, NamedColour::Maroon},
}};

// Each list row: a caption and a hint in these looks, moved down to the
// row's top; %1 in the descriptions is the row's number from 1.
inline constexpr LabelLayout kCaption{.geometry = {512, 0, 49, 22},
                                      .font = {FontFamily::Arial, 19, true},
                                      .accessibleDescription = "Akkord, Zeile %1"};
inline constexpr LabelLayout kHint{.geometry = {568, 0, 137, 22},
                                   .font = {FontFamily::TimesNewRoman, 19},
                                   .textColour = NamedColour::Red,
                                   .accessibleDescription = "Hinweis, Zeile %1"};

struct ListRowLayout
{
    const char *captionName;
    const char *hintName;
    int top;
    bool handCursor; // row 6 takes clicks, but shows the arrow
};

// Rows 0 to 5 under the first heading, 6 to 9 under the second.
inline constexpr std::array<ListRowLayout, kListRowCount> kListRows = {{
    {"Label12", "Label22", 80, true},
    {"Label3", "Label17", 104, true},
    {"Label8", "Label18", 128, true},
    {"Label9", "Label19", 152, true},
    {"Label10", "Label20", 176, true},
    {"Label11", "Label21", 200, true},
    {"Label13", "Label23", 256, false},
    {"Label14", "Label24", 280, false},
    {"Label15", "Label25", 304, false},
    {"Label16", "Label26", 328, false},
}};

// The help text's lines, shown joined by CR LF with one before the first line
// and one after the last. Blanks at either end belong to the text.
inline constexpr std::array<const char *, 9> kHelpLines = {
    "   Der Griffkompass von Tonello hilft dir beim Erlernen der ersten Akkorde.   ",
    "",
    "   Merke dir als kleine Eselsbrücke:",
    "   Bei den Akkorden oben rechts, ändert sich immer nur ein Ton - im Vergleich zum "
    "Grundakkord.   ",
    "",
    "   X - vor einer Saite - Ton darf nicht gespielt werden",
    "   (X) - Lass deine Ohren entscheiden, ob du ihn mitspielst oder nicht. ",
    "",
    "   Klick mich und ich bin  wieder weg!",
};

} // namespace griffkompass::layout
