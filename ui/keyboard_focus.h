#pragma once

#include "ui/design_colours.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

// How a control with the keyboard focus looks and which keys click it; the
// same for the board and the main window's clickable labels.

namespace griffkompass {

// The mark of the control with the keyboard focus: a dotted 1-pixel outline
// just inside `area`, in the window's text colour (not the control's own,
// which may be a letter colour).
inline void paintFocusMark(QPainter &p, const QWidget &w, const QRect &area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(windowTextColour(w.window()->palette()), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.adjusted(0, 0, -1, -1));
    p.restore();
}

// The keys that act on a focused control as a click does.
inline bool isClickKey(const QKeyEvent &event)
{
    if (event.isAutoRepeat() || event.modifiers() & ~Qt::KeypadModifier)
        return false;
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return ||
           event.key() == Qt::Key_Enter;
}

} // namespace griffkompass
