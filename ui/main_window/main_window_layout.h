#pragma once

#include "design_fonts.h"
#include "named_colour.h"
#include "root_presets.h"

#include <QRect>

#include <array>
#include <optional>

// Where the main window's controls stand and how they look, in pixels of the
// client area. The fretboard's own elements are in fretboard_geometry.h.
namespace griffkompass::layout {

enum class Fill {
    Transparent, // draws only its text
    Form,        // the window's background colour
    ThreeDLight, // the desktop's 3D-light colour
    Colour,      // the label's own background
};

struct FontChoice
{
    FontFamily family = FontFamily::MsSansSerif;
    int pixelSize = 11;
    bool bold = false;
};

inline constexpr FontChoice kWindowFont{};

struct LabelLayout
{
    const char *objectName;
    QRect geometry;   // an empty size: sized to its text
    const char *text; // UTF-8
    FontChoice font;
    Qt::Alignment alignment;
    Fill fill;
    NamedColour background;                // only for Fill::Colour
    std::optional<NamedColour> textColour; // none: the window-text colour
    bool handCursor;
};

inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
inline constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;
inline constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

// Drawn first, so that everything else lies on them.
inline constexpr std::array<LabelLayout, 2> kBands = {{
    {"Label74",
     {0, 0, 33, 417},
     "",
     kWindowFont,
     kLeft,
     Fill::Colour,
     NamedColour::Navy,
     {},
     false},
    {"Label75",
     {32, 344, 721, 73},
     "",
     kWindowFont,
     kLeft,
     Fill::Colour,
     NamedColour::Silver,
     {},
     false},
}};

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

// Labels whose text is fixed or set from the build settings; in stacking order.
inline constexpr std::array<LabelLayout, 7> kFixedLabels = {{
    {"Label2",
     {128, 16, 209, 41},
     "Griffkompass",
     {FontFamily::TimesNewRoman, 32},
     kCentred,
     Fill::Transparent,
     {},
     NamedColour::Olive,
     false},
    {"Label64",
     {560, 8, 105, 13},
     "Tonello System",
     kWindowFont,
     kCentred,
     Fill::Form,
     {},
     {},
     false},
    {"Label65", {552, 24, 113, 13}, nullptr, kWindowFont, kCentred, Fill::Form, {}, {}, false},
    {"Label72",
     {512, 64, 193, 13},
     " Es ändert sich immer nur ein Ton. ",
     kWindowFont,
     kLeft,
     Fill::ThreeDLight,
     {},
     {},
     false},
    {"Label73",
     {512, 240, 193, 13},
     "... hier  noch andere Gitarrengriffe",
     kWindowFont,
     kLeft,
     Fill::ThreeDLight,
     {},
     {},
     false},
    {"Label83",
     {16, 352, 27, 55},
     "?",
     {FontFamily::Arial, 48},
     kLeft,
     Fill::Form,
     {},
     NamedColour::Red,
     true},
    {"Label4",
     {592, 368, 120, 13},
     "Alles zurücksetzen! ",
     {FontFamily::MsSansSerif, 11, true},
     kRight,
     Fill::Colour,
     NamedColour::Cream,
     {},
     true},
}};

inline constexpr LabelLayout kSpokenLine{
    "Label62", {128, 64, 209, 25}, "", {FontFamily::MsSansSerif, 19},
    kCentred,  Fill::Transparent,  {}, {},
    false};
inline constexpr LabelLayout kChordNameBox{
    "Label76", {344, 24, 121, 57}, "", {FontFamily::Arial, 48}, kLeft, Fill::Transparent, {}, {},
    false};
// Sized to the home-page address it shows.
inline constexpr LabelLayout kLinkLabel{
    "Label63", {536, 384, 0, 0},  nullptr, {FontFamily::MsSansSerif, 19}, kLeft, Fill::Transparent,
    {},        NamedColour::Navy, true};
// Sized to its text; empty and hidden until the help is asked for.
inline constexpr LabelLayout kHelpOverlay{
    "Label84", {60, 120, 0, 0}, "", {FontFamily::TimesNewRoman, 16}, kLeft, Fill::Form, {}, {},
    true};

inline constexpr QRect kLogo{8, 8, 105, 97};
inline constexpr QRect kInfoButton{48, 384, 49, 25};

struct RootButtonLayout
{
    const char *objectName;
    int left;
    int width;
    std::optional<NamedColour> letterColour; // none: the window-text colour
};

inline constexpr int kRootButtonTop = 360;
inline constexpr int kRootButtonHeight = 45;
inline constexpr FontChoice kRootButtonFont{FontFamily::ArialBlack, 32, true};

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

struct ListRowLayout
{
    const char *captionName;
    const char *hintName;
    int top;
};

inline constexpr QRect kCaptionBox{512, 0, 49, 22}; // top from the row
inline constexpr QRect kHintBox{568, 0, 137, 22};
inline constexpr FontChoice kCaptionFont{FontFamily::Arial, 19, true};
inline constexpr FontChoice kHintFont{FontFamily::TimesNewRoman, 19};

// Rows 0 to 5 under the first heading, 6 to 9 under the second.
inline constexpr std::array<ListRowLayout, kListRowCount> kListRows = {{
    {"Label12", "Label22", 80},
    {"Label3", "Label17", 104},
    {"Label8", "Label18", 128},
    {"Label9", "Label19", 152},
    {"Label10", "Label20", 176},
    {"Label11", "Label21", 200},
    {"Label13", "Label23", 256},
    {"Label14", "Label24", 280},
    {"Label15", "Label25", 304},
    {"Label16", "Label26", 328},
}};

} // namespace griffkompass::layout
