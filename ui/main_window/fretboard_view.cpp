/*
 * Draws a chord diagram on the board and turns left clicks on it into string clicks. showDiagram()
 * stores the diagram, renews the spoken description and asks for a repaint; paintEvent() then
 * draws the fixed board first and the stored diagram over it. The board geometry is in window
 * coordinates, so painting and hit testing both shift by the top left corner of board::kBounds. A
 * press remembers its string until the release, which decides whether it was a click.
 */
#include "fretboard_view.h"

#include "design_colours.h"
#include "design_fonts.h"
#include "fretboard_geometry.h"

#include <QMouseEvent>
#include <QPainter>

namespace griffkompass {

namespace {

// A 1-pixel outline drawn inside the shape's box, as the fill is.
QRectF insideOutline(const QRect &r) { return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5); }

QString muteText(MuteMark mark)
{
    switch (mark) {
    case MuteMark::Muted: return QStringLiteral("X");
    case MuteMark::Optional: return QStringLiteral("(X)");
    case MuteMark::None: break;
    }
    return {};
}

QString stringName(GuitarString s) { return QString::fromUtf8(lookOf(s).name); }

} // namespace

// Barres come first, then one sentence for each string in the order of kAllStrings, joined by
// blanks.
QString describeForListener(const ChordDiagram &d)
{
    // Without this, a blank diagram would be read out as "ohne Angabe" string after string.
    if (d == BlankDiagram)
        return QStringLiteral("Kein Akkord angezeigt.");
    QStringList parts;
    if (d.barre1)
        parts << QStringLiteral("Barré mit Finger 1 im 1. Bund über e' und h.");
    if (d.barre2)
        parts << QStringLiteral("Barré mit Finger 1 im 2. Bund über g, d und A.");
    for (GuitarString s : kAllStrings) {
        const StringEntry &e = d.at(s);
        QString what;
        // The first match wins, so each string gets one phrase. A finger of its own comes before a
        // barre across the string, and both come before the open and mute entries: fret 3 with
        // finger 4 gives "3. Bund, Finger 4" even where a barre lies behind it.
        if (e.fret != 0)
            what = QStringLiteral("%1. Bund, Finger %2").arg(e.fret).arg(e.finger);
        else if (barreFretOn(d, s))
            what = QStringLiteral("Barré");
        else if (e.open)
            what = QStringLiteral("leer");
        else if (e.mute == MuteMark::Muted)
            what = QStringLiteral("nicht spielen");
        else if (e.mute == MuteMark::Optional)
            what = QStringLiteral("nach Gehör");
        else
            what = QStringLiteral("ohne Angabe");
        parts << stringName(s) + QStringLiteral(": ") + what + u'.';
    }
    return parts.join(u' ');
}

FretboardView::FretboardView(QWidget *parent)
    : QWidget(parent), m_nameFont(designFont(FontFamily::Arial, 27)),
      m_fingerFont(designFont(FontFamily::Arial, 16, true)),
      m_openFont(designFont(FontFamily::Arial, 32, true)),
      m_muteFont(designFont(FontFamily::ArialBlack, 27, true)),
      m_barreFont(designFont(FontFamily::Arial, 32, true))
{
    setObjectName(QStringLiteral("FretboardView"));
    setAccessibleName(QStringLiteral("Griffbrett"));
    // Describes the initial diagram, as showDiagram() has not run yet.
    setAccessibleDescription(describeForListener(m_diagram));
    setGeometry(board::kBounds);
    setMouseTracking(true); // the hand cursor shows only over a string
}

void FretboardView::showDiagram(const ChordDiagram &diagram)
{
    m_diagram = diagram;
    setAccessibleDescription(describeForListener(m_diagram));
    update();
}

// Gives the string whose click area holds a point in widget coordinates, or nothing between and
// beside the areas. Should areas overlap, the earlier string in kAllStrings wins.
std::optional<GuitarString> FretboardView::stringAt(QPoint pos) const
{
    // Widget point (0, 0) is the top left corner of kBounds in the window.
    const QPoint inWindow = pos + board::kBounds.topLeft();
    for (GuitarString s : kAllStrings) {
        if (board::clickArea(number(s)).contains(inWindow))
            return s;
    }
    return std::nullopt;
}

void FretboardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A painter takes the application's direction, not the widget's.
    p.setLayoutDirection(layoutDirection());
    p.setRenderHint(QPainter::Antialiasing);
    // The reverse of the shift in stringAt(): from here on, shapes are given in window
    // coordinates.
    p.translate(-board::kBounds.topLeft());
    paintFixedDrawing(p);
    paintDiagram(p);
}

void FretboardView::paintFixedDrawing(QPainter &p) const
{
    // Without a pen each shape fills just its own rectangle; an outline would make the fret wires
    // wider.
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(NamedColour::Gray));
    p.drawRoundedRect(QRectF(board::kNut), board::kCornerRadius, board::kCornerRadius);
    for (int j = 1; j <= kFretCount; ++j)
        p.drawRect(board::fretWire(j));

    // The string lines lie over the nut and the frets.
    for (GuitarString s : kAllStrings)
        p.fillRect(board::stringLine(number(s)), toQColor(lookOf(s).lineColour));

    p.setFont(m_nameFont);
    p.setPen(toQColor(NamedColour::White));
    for (GuitarString s : kAllStrings) {
        const int k = number(s);
        const QRect box = board::stringName(k);
        // The name boxes alternate: odd string numbers take the form colour, even ones medium
        // gray.
        p.fillRect(box, k % 2 == 1 ? formColour(palette()) : toQColor(NamedColour::MediumGray));
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, stringName(s));
    }
}

void FretboardView::paintDiagram(QPainter &p) const
{
    // Dots first, then finger numbers, marks and barres on top.
    p.setPen(QPen(toQColor(NamedColour::Black), 1));
    for (GuitarString s : kAllStrings) {
        const StringEntry &e = m_diagram.at(s);
        if (e.fret == 0)
            continue;
        const QRect box = board::dotBox(number(s), e.fret);
        // A circle as wide as the box, centred in its height: a box 20 wide and 30 high gets a
        // circle 20 across that starts 5 pixels down.
        const QRect circle(box.x(), box.y() + (box.height() - box.width()) / 2, box.width(),
                           box.width());
        p.setBrush(toQColor(lookOf(s).lineColour));
        p.drawEllipse(insideOutline(circle));
    }

    p.setFont(m_fingerFont);
    for (GuitarString s : kAllStrings) {
        const StringEntry &e = m_diagram.at(s);
        if (e.fret == 0)
            continue;
        // A string without a finger colour of its own falls back to the palette's text colour.
        const auto colour = lookOf(s).fingerColour;
        p.setPen(colour ? toQColor(*colour) : windowTextColour(palette()));
        p.drawText(board::fingerNumber(number(s), e.fret), Qt::AlignCenter,
                   QString::number(e.finger));
    }

    p.setFont(m_openFont);
    for (GuitarString s : kAllStrings) {
        if (!m_diagram.at(s).open)
            continue;
        p.setPen(toQColor(lookOf(s).openMarkColour));
        p.drawText(board::openMark(number(s)), Qt::AlignCenter, QStringLiteral("o"));
    }

    p.setFont(m_muteFont);
    p.setPen(toQColor(NamedColour::Red));
    for (GuitarString s : kAllStrings) {
        const MuteMark mark = m_diagram.at(s).mute;
        // A mute entry is drawn only on strings whose look has a place for the mark.
        if (mark != MuteMark::None && lookOf(s).hasMuteMark)
            p.drawText(board::muteMark(number(s)), Qt::AlignRight | Qt::AlignTop, muteText(mark));
    }

    // Sets pen, brush and font anew for each barre, because the label changes the pen that the
    // next outline needs. The white fill covers whatever was drawn beneath it, so the barres come
    // last.
    const auto paintBarre = [&](const QRect &shape, const QRect &label) {
        p.setPen(QPen(toQColor(NamedColour::Black), 1));
        p.setBrush(toQColor(NamedColour::White));
        p.drawRoundedRect(insideOutline(shape), board::kCornerRadius, board::kCornerRadius);
        p.setFont(m_barreFont);
        p.setPen(windowTextColour(palette()));
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("1"));
    };
    if (m_diagram.barre1)
        paintBarre(board::kBarre1, board::kBarre1Label);
    if (m_diagram.barre2)
        paintBarre(board::kBarre2, board::kBarre2Label);
}

void FretboardView::mouseMoveEvent(QMouseEvent *event)
{
    if (stringAt(event->position().toPoint()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void FretboardView::mousePressEvent(QMouseEvent *event)
{
    // Forgets any earlier press first, so that a press with another button or beside the strings
    // cannot leave an old string behind.
    m_pressedString.reset();
    if (event->button() == Qt::LeftButton)
        m_pressedString = stringAt(event->position().toPoint());
    // An ignored press goes on to the parent widget.
    if (!m_pressedString)
        event->ignore();
}

// A click counts where it is pressed and released on the same string.
void FretboardView::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the signal goes out, so a press counts for one release at most, whatever the
    // receiver does.
    const auto pressed = std::exchange(m_pressedString, std::nullopt);
    // A release beside the strings gives nullopt, which never equals the pressed string.
    if (event->button() == Qt::LeftButton && pressed &&
        stringAt(event->position().toPoint()) == pressed) {
        emit stringClicked(*pressed);
        return;
    }
    event->ignore();
}

} // namespace griffkompass
