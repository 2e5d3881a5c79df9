/*
 * Draws a tick or a cross for each string that has a mark and skips the others. The mark picks the
 * shape and pen, and the board's geometry gives the box, in window coordinates. The painter gets
 * its earlier state back at the end.
 */
#include "ui/fretboard/check_marks.h"

#include "chords/named_colour.h"
#include "ui/design_colours.h"

#include <QPainter>
#include <QPainterPath>

namespace griffkompass {

void paintCheckMarks(QPainter &p, const StringMarks &marks, board::Hand hand)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (GuitarString s : kAllStrings) {
        const StringMark mark = marks[indexOf(s)];
        if (mark == StringMark::None)
            continue;
        // The inset leaves room for half the 2.5-pixel pen: 12 by 15 becomes 9 by 12. For the left
        // hand only the box moves; the tick keeps its direction.
        const QRectF box =
            QRectF(board::placed(board::checkMark(number(s)), hand)).adjusted(1.5, 1.5, -1.5, -1.5);
        QPainterPath shape;
        if (mark == StringMark::Right) {
            shape.moveTo(box.left(), box.center().y());
            shape.lineTo(box.left() + box.width() * 0.4, box.bottom());
            shape.lineTo(box.right(), box.top());
            p.setPen(QPen(toQColor(NamedColour::Green), 2.5, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
        } else {
            // As wide as the box and centred in its height, so that the strokes cross at right
            // angles.
            const QRectF square(box.left(), box.center().y() - box.width() / 2, box.width(),
                                box.width());
            shape.moveTo(square.topLeft());
            shape.lineTo(square.bottomRight());
            shape.moveTo(square.topRight());
            shape.lineTo(square.bottomLeft());
            p.setPen(QPen(toQColor(NamedColour::Red), 2.5, Qt::SolidLine, Qt::RoundCap));
        }
        p.drawPath(shape);
    }
    p.restore();
}

} // namespace griffkompass
