#pragma once

#include "chords/named_colour.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <variant>

namespace griffkompass {

inline QColor toQColor(NamedColour colour) { return QColor::fromRgb(rgb(colour)); }

// The three colours that follow the desktop's scheme, as far as the design
// stays readable with them; desktopColours() holds the rule.
struct DesktopColours
{
    QColor form;        // the windows' own grey ("form colour"): Qt's Mid role
    QColor threeDLight; // the list headings' lighter grey ("3D light"): Qt's Midlight
    QColor windowText;  // the default text colour: Qt's WindowText
};

// WCAG 2 contrast of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// Which colours the windows show for a desktop palette. Accepts a window's
// own palette as well (see designPalette), giving the same answer.
DesktopColours desktopColours(const QPalette &desktop);

// A colour as the design names it: fixed, or one the desktop's scheme decides.
enum class DesktopColour : std::uint8_t { Form, ThreeDLight, WindowText };
using DesignColour = std::variant<NamedColour, DesktopColour>;

QColor toQColor(const DesignColour &colour, const DesktopColours &desktop);
// For tests and tools: "navy", "form colour".
std::string_view nameOf(const DesignColour &colour);

inline QColor formColour(const QPalette &p) { return desktopColours(p).form; }
inline QColor threeDLightColour(const QPalette &p) { return desktopColours(p).threeDLight; }
inline QColor windowTextColour(const QPalette &p) { return desktopColours(p).windowText; }

// The desktop's palette with the three colours in the roles the windows'
// widgets read them from: the form colour as Window (and Mid), the 3D light
// as Midlight, the text as WindowText.
QPalette designPalette(const QPalette &desktop);

} // namespace griffkompass
