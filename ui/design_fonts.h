#pragma once

#include <QFont>
#include <QStringList>

namespace griffkompass {

// The families the window asks for, by the names it was designed with.
enum class FontFamily { Arial, ArialBlack, TimesNewRoman, MsSansSerif };

// Sizes are pixel sizes, as the window's layout is in pixels.
QFont designFont(FontFamily family, int pixelSize, bool bold = false);

// Maps the design's families onto free faces with the same metrics where
// there are such (Liberation), and onto the nearest one where there are not.
// Call once, before the first widget is made.
void installFontSubstitutes();

// Every face the design's families are drawn with, fall-backs included.
QStringList freeFaces();

} // namespace griffkompass
