#pragma once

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
extern const Picture kLogo;   // logo.jpg, the logo of both windows
extern const Picture kIcon16; // icon-16.png, the program's window icon
} // namespace pictures

} // namespace griffkompass
