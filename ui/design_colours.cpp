#include "ui/design_colours.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace griffkompass {

namespace {

double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The classic light look, which the window was drawn for: #B4B4B4 grey, the
// headings' #E3E3E3 and black text.
const DesktopColours kClassicColours{QColor(0xB4, 0xB4, 0xB4), QColor(0xE3, 0xE3, 0xE3),
                                     QColor(Qt::black)};

// Whether the design reads as drawn with these colours. White string names
// and yellow hints stand on the form colour; the text colour stands on the
// form, the 3D light and the design's fixed fills (black on olive, the
// darkest of them, is 5 : 1). Dark schemes never pass: their light text
// would stand on the white frames.
bool keepsTheDesignReadable(const DesktopColours &c)
{
    const QColor white = toQColor(NamedColour::White);
    if (contrastRatio(white, c.form) < 1.9 ||
        contrastRatio(toQColor(NamedColour::Yellow), c.form) < 1.8)
        return false;
    // The string-name cells alternate form and medium grey, the grey nut and
    // frets stand on the form, and the list headings stand out from it: each
    // must show as a shade of its own.
    constexpr double kDistinctShade = 1.1;
    for (const QColor &shade :
         {toQColor(NamedColour::MediumGray), toQColor(NamedColour::Gray), c.threeDLight}) {
        if (contrastRatio(c.form, shade) < kDistinctShade)
            return false;
    }
    constexpr double kReadableText = 4.5;
    for (const QColor &fill :
         {c.form, c.threeDLight, white, toQColor(NamedColour::Cream), toQColor(NamedColour::Silver),
          toQColor(NamedColour::Yellow), toQColor(NamedColour::Olive)}) {
        if (contrastRatio(c.windowText, fill) < kReadableText)
            return false;
    }
    return true;
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Qt has no role for an active window border. Mid is the shade Qt's styles
// draw frames and borders with, and on Qt's own light palette it is #B8B8B8,
// next to the border grey the design was drawn on (#B4B4B4); Midlight, the 3D
// light, lies between it and the button face. Window, which desktops fill
// windows with, is near white and would wash out the white and yellow texts.
// Where the desktop's colours would not keep the design readable, above all
// in dark schemes, the design's classic values stand in for all three
// together, so that they always fit one another.
DesktopColours desktopColours(const QPalette &desktop)
{
    // Styles derive their shades in finer steps or other colour models than
    // a screen shows; the window draws, and compares, plain 8-bit RGB.
    const auto shown = [&](QPalette::ColorRole role) {
        return QColor::fromRgb(desktop.color(role).rgb());
    };
    const DesktopColours own{shown(QPalette::Mid), shown(QPalette::Midlight),
                             shown(QPalette::WindowText)};
    return keepsTheDesignReadable(own) ? own : kClassicColours;
}

QColor toQColor(const DesignColour &colour, const DesktopColours &desktop)
{
    if (const auto *named = std::get_if<NamedColour>(&colour))
        return toQColor(*named);
    switch (std::get<DesktopColour>(colour)) {
    case DesktopColour::Form: return desktop.form;
    case DesktopColour::ThreeDLight: return desktop.threeDLight;
    case DesktopColour::WindowText: return desktop.windowText;
    }
    return {};
}

std::string_view nameOf(const DesignColour &colour)
{
    if (const auto *named = std::get_if<NamedColour>(&colour))
        return nameOf(*named);
    switch (std::get<DesktopColour>(colour)) {
    case DesktopColour::Form: return "form colour";
    case DesktopColour::ThreeDLight: return "3D light";
    case DesktopColour::WindowText: return "window text";
    }
    return {};
}

// Mid carries the form colour too, so that desktopColours() of the result
// is the same as of the desktop's palette.
QPalette designPalette(const QPalette &desktop)
{
    const DesktopColours colours = desktopColours(desktop);
    QPalette p = desktop;
    p.setColor(QPalette::Window, colours.form);
    p.setColor(QPalette::Mid, colours.form);
    p.setColor(QPalette::Midlight, colours.threeDLight);
    p.setColor(QPalette::WindowText, colours.windowText);
    return p;
}

} // namespace griffkompass
