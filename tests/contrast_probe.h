#pragma once

// Text contrast read from pixels, for the colour-scheme tests: the fill of an
// area is its commonest colour, its text the pixels that stand out from it.
// WCAG 2 relative luminance, written out here rather than taken from the
// program, so that a fault there cannot hide.

#include "chords/root_presets.h"
#include "ui/fretboard/fretboard_geometry.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cmath>

namespace griffkompass::testing {

inline double relativeLuminance(const QColor &c)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

inline double contrast(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TextOnFill
{
    QColor fill;
    QColor text;      // the pixel that stands out most
    double ratio = 1; // of that pixel against the fill
    int readable = 0; // pixels at the wanted ratio or more
};

inline TextOnFill measureText(const QImage &image, const QRect &area, double wanted)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    TextOnFill m;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            m.fill = QColor::fromRgb(it.key());
        }
    }
    m.text = m.fill;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrast(QColor::fromRgb(it.key()), m.fill);
        if (ratio > m.ratio) {
            m.ratio = ratio;
            m.text = QColor::fromRgb(it.key());
        }
        if (ratio >= wanted)
            m.readable += it.value();
    }
    return m;
}

// A text counts as readable when at least this many of its pixels reach the
// ratio: the cores of its strokes, not a stray corner.
inline constexpr int kReadablePixels = 12;

struct TextProbe
{
    QString what;
    QRect area; // window coordinates, kept clear of frame outlines
    double wanted;
};

// The design's ratios on the classic grey (2.07 and 1.93) less a margin;
// text in the desktop's colour or a fixed dark one as WCAG asks of body text.
inline constexpr double kWhiteOnForm = 1.9;
inline constexpr double kYellowOnForm = 1.8;
inline constexpr double kBodyText = 4.5;

// Where the window shows text after a click on "D", as designed.
inline QList<TextProbe> textProbesAfterD()
{
    QList<TextProbe> probes;
    for (int k : {1, 3, 5}) // the names on the form colour; 2, 4, 6 stand on medium grey
        probes.append({QStringLiteral("white string name %1").arg(k),
                       board::stringName(k).adjusted(0, 0, 0, -1), kWhiteOnForm});
    constexpr int kRowTops[] = {80, 104, 128, 152, 176, 200, 256, 280, 304, 328};
    const RootPreset &rows = listPreset(RootNote::D);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].hintColour == NamedColour::Yellow)
            probes.append({QStringLiteral("yellow hint in row %1").arg(i),
                           QRect(568, kRowTops[i], 137, 22), kYellowOnForm});
    }
    // Inside the white frames, clear of their black outlines.
    probes.append({QStringLiteral("spoken line"), QRect(132, 66, 201, 21), kBodyText});
    probes.append({QStringLiteral("chord name"), QRect(347, 27, 115, 51), kBodyText});
    probes.append({QStringLiteral("reset label"), QRect(592, 368, 120, 13), kBodyText});
    probes.append({QStringLiteral("root button E"), QRect(232, 360, 23, 45), kBodyText});
    probes.append({QStringLiteral("root button G"), QRect(304, 360, 27, 45), kBodyText});
    return probes;
}

inline QString describe(const TextProbe &probe, const TextOnFill &m)
{
    return QStringLiteral("%1: %2 on %3, %4 : 1, %5 pixels at %6 : 1 or more")
        .arg(probe.what, m.text.name(), m.fill.name())
        .arg(m.ratio, 0, 'f', 2)
        .arg(m.readable)
        .arg(probe.wanted);
}

// Measures every probe and tells of each; returns those that do not read.
inline QStringList unreadableTexts(const QImage &image, const QList<TextProbe> &probes)
{
    QStringList unreadable;
    for (const TextProbe &probe : probes) {
        const TextOnFill m = measureText(image, probe.area, probe.wanted);
        qInfo("%s", qPrintable(describe(probe, m)));
        if (m.readable < kReadablePixels)
            unreadable << describe(probe, m);
    }
    return unreadable;
}

} // namespace griffkompass::testing
