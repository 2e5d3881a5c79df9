#pragma once

#include "named_colour.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace griffkompass {

inline QColor toQColor(NamedColour colour) { return QColor::fromRgb(rgb(colour)); }

// The three colours that follow the desktop's scheme. Qt has no role for a
// window border; the window background role is what a desktop paints windows
// with, which is what the form colour stands for. The 3D-light colour is the
// shade between a button's face and its highlight, Qt's Midlight.
inline QColor formColour(const QPalette &p) { return p.color(QPalette::Window); }
inline QColor threeDLightColour(const QPalette &p) { return p.color(QPalette::Midlight); }
inline QColor windowTextColour(const QPalette &p) { return p.color(QPalette::WindowText); }

// Colours go through palettes rather than style sheets, which are slow to apply.
inline void setBackground(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

inline void setTextColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace griffkompass
