#pragma once

// Shared by the widget tests: a machine-independent look, and pixel probes
// that speak of colours and areas rather than of glyph shapes.

#include "app/startup.h"
#include "ui/design_colours.h"
#include "ui/design_fonts.h"
#include "ui/fretboard/fretboard_geometry.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

namespace griffkompass::testing {

// Fusion and its own palette, whatever the desktop would give; the program's
// own start-up settings (fonts, names) on top.
inline void pinStyleAndPalette()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    prepareApplication();
}

// A left click where a user's would go: the middle of the control, or a
// point in its own coordinates.
inline void click(QWidget *w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); }
inline void click(QWidget *w) { click(w, w->rect().center()); }

// A click in the middle of string line k (1 = e'), on the board as it stands
// in its window.
inline void clickString(QWidget *board, int k)
{
    click(board, board::stringLine(k).center() - board->pos());
}

// The family a font asks for when the design names `designed`: the free face
// itself where it is installed, else the design's name.
inline QString requestedFamily(const QString &designed)
{
    static const QHash<QString, FontFamily> families{
        {QStringLiteral("Arial"), FontFamily::Arial},
        {QStringLiteral("Arial Black"), FontFamily::ArialBlack},
        {QStringLiteral("Times New Roman"), FontFamily::TimesNewRoman},
        {QStringLiteral("MS Sans Serif"), FontFamily::MsSansSerif}};
    const auto family = families.constFind(designed);
    return family == families.cend() ? designed : designFont(*family, 10).family();
}

// Where a label stands and how it is lettered, in the design's family names.
// An empty size in `geometry` means sized to its text. The caller returns when
// QTest::currentTestFailed().
inline void compareBoxAndFont(const QWidget *label, QRect geometry, const QString &family,
                              int pixelSize, bool bold)
{
    if (geometry.isEmpty()) {
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->size(), label->sizeHint());
    } else {
        QCOMPARE(label->geometry(), geometry);
    }
    QCOMPARE(label->font().family(), requestedFamily(family));
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
}

inline QImage grabImage(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor pixelAt(const QImage &image, QPoint p) { return image.pixelColor(p); }

// How many pixels of exactly this colour lie in the rectangle.
inline int countPixels(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    const QRgb wanted = colour.rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == wanted;
    }
    return count;
}

} // namespace griffkompass::testing
