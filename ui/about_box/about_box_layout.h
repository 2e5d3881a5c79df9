#pragma once

#include "ui/build_settings.h"
#include "ui/label_layout.h"

#include <array>

// Where the about box's controls stand and how they look, in pixels of its
// client area. Labels without a size are sized to their text.
namespace griffkompass::layout::about {

inline constexpr QRect kLogo{8, 8, 105, 97};
// What a screen reader calls the logo, which has no text of its own.
inline constexpr char kLogoAccessibleName[] = "Logo Tonello System";

inline constexpr std::array<LabelLayout, 6> kLabels = {{
    {.name = "Label1",
     .geometry = {120, 8, 257, 17},
     .text = "Ein Griffkompass für den Anfangsunterricht Gitarre"},
    {.name = "Label5",
     .geometry = {120, 24, 0, 0},
     .text = "Freeware",
     .font = {FontFamily::MsSansSerif, 19, true},
     .textColour = NamedColour::Yellow},
    {.name = "Label2", .geometry = {120, 56, 0, 0}, .text = settings::kContactEmail},
    {.name = "Label3", .geometry = {120, 72, 0, 0}, .text = settings::kMakerWebAddress},
    {.name = "Label4", .geometry = {120, 88, 0, 0}, .text = settings::kCopyright},
    {.name = "Label6",
     .geometry = {280, 88, 89, 17},
     .text = "Version 1.0",
     .font = {FontFamily::TimesNewRoman, 11},
     .alignment = kCentred,
     .textColour = NamedColour::Yellow},
}};

inline constexpr char kOkButtonName[] = "OKButton";
inline constexpr QRect kOkButton{280, 60, 90, 25};

} // namespace griffkompass::layout::about
