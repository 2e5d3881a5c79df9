#pragma once

#include <QIcon>
#include <QPixmap>

#include <cstdint>

namespace griffkompass {

// A picture compiled into the program: rows of 0xAARRGGBB pixels, opaque or
// with an alpha channel that is not premultiplied. Made at build time from
// the pictures in resources/, so that no image file is read at start-up.
struct Picture
{
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    const std::uint32_t *pixels = nullptr;

    QPixmap toPixmap() const;
};

namespace pictures {
extern const Picture kLogo; // logo.jpg, the logo of both windows
// icon-16.png to icon-256.png, the program's icon as painted for each size
extern const Picture kIcon16;
extern const Picture kIcon32;
extern const Picture kIcon48;
extern const Picture kIcon64;
extern const Picture kIcon128;
extern const Picture kIcon256;

// The program's window icon in all its sizes, so that a task bar or window
// switcher shows the one that fits instead of blowing up the smallest.
QIcon windowIcon();
} // namespace pictures

} // namespace griffkompass
