#include "ui/main_window/listening_mark.h"

#include "chords/named_colour.h"
#include "ui/design_colours.h"

#include <QPainter>

namespace griffkompass {

ListeningMark::ListeningMark(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeningMark"));
    setGeometry(kPlace);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Hört zu: spiel den Akkord"));
    hide();
}

// The capsule in red, as recording is shown elsewhere, its holder and stand
// in the text colour of the desktop's scheme.
void ListeningMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    p.setPen(QPen(ink, 1));
    p.setBrush(toQColor(NamedColour::Red));
    p.drawRoundedRect(QRectF(4.5, 0.5, 5, 8), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(2.5, 2.5, 9, 8), 180 * 16, 180 * 16);
    p.drawLine(QPointF(7, 10.5), QPointF(7, 13));
    p.drawLine(QPointF(4.5, 13), QPointF(9.5, 13));
}

} // namespace griffkompass

#include "moc_listening_mark.cpp"
