/*
 * Paints a filled, outlined shape that lets mouse events pass to what lies beneath.
 */
#include "ui/main_window/shape_widget.h"

#include <QPainter>

namespace griffkompass {

ShapeWidget::ShapeWidget(Kind kind, const QColor &fill, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_fill(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal ShapeWidget::cornerRadius() const
{
    if (m_kind == Kind::Rectangle)
        return 0;
    // Whole-number division comes first: a shorter side of 50 gives 12, hence a radius of 6.0, not
    // 6.25.
    return (std::min(width(), height()) / 4) / 2.0;
}

void ShapeWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_fill);
    // Half a pixel inwards keeps the one-pixel outline within the widget on all sides.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == Kind::Rectangle) {
        p.drawRect(outline);
    } else {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(outline, cornerRadius(), cornerRadius());
    }
}

} // namespace griffkompass

#include "moc_shape_widget.cpp"
