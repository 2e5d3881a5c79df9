/*
 * Turns a chord diagram and the player's hand into a list of elements, which then serves painting,
 * tooltips and finding the string under the mouse. A new diagram or hand rebuilds the list, while
 * check marks are kept beside it and only repainted. Mouse clicks and keys meet in chooseString,
 * which remembers the string and emits the signal. Elements are in window coordinates and events
 * in widget coordinates, so the two are converted by the top left corner of kBounds.
 */
#include "ui/fretboard/fretboard_view.h"

#include "ui/design_colours.h"
#include "ui/design_fonts.h"
#include "ui/fretboard/board_description.h"
#include "ui/fretboard/fretboard_geometry.h"
#include "ui/keyboard_focus.h"
#include "ui/utf8_text.h"
#include "ui/widget_painter.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace griffkompass {

namespace {

// A 1-pixel outline drawn inside the shape's box, as the fill is.
QRectF insideOutline(const QRect &r) { return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5); }

} // namespace

FretboardView::FretboardView(QWidget *parent)
    : QWidget(parent), m_elements(board::elementsOf(BlankDiagram)),
      m_nameFont(designFont(FontFamily::Arial, 27)),
      m_fingerFont(designFont(FontFamily::Arial, 16, true)),
      m_openFont(designFont(FontFamily::Arial, 32, true)),
      m_muteFont(designFont(FontFamily::ArialBlack, 27, true)),
      m_barreFont(designFont(FontFamily::Arial, 32, true))
{
    setObjectName(QStringLiteral("FretboardView"));
    // The offset used in painting and hit tests is this same corner, so the widget has to stay
    // here for window coordinates to fit.
    setGeometry(board::kBounds);
    setMouseTracking(true); // the hand cursor shows only over a string
}

void FretboardView::showDiagram(const ChordDiagram &diagram)
{
    m_diagram = diagram;
    showElements();
}

void FretboardView::setHand(board::Hand hand)
{
    // The same hand again costs no rebuild and sends screen readers no event.
    if (hand == m_hand)
        return;
    m_hand = hand;
    showElements();
}

void FretboardView::setCheckMarks(const StringMarks &marks)
{
    if (marks == m_checkMarks)
        return;
    m_checkMarks = marks;
    // The marks are not among the elements, so the list and the spoken description stay as they
    // are and a repaint is enough.
    update();
}

void FretboardView::showElements()
{
    m_elements = board::elementsOf(m_diagram, m_hand);
    // Sent after the list is rebuilt, because a reader that answers by asking for the description
    // gets it made from m_elements.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    update();
}

std::optional<GuitarString> FretboardView::stringAt(QPoint pos) const
{
    // Position (0, 0) in the widget is (16, 128) in the window. String 1's click area starts at y
    // = 144 there, so it answers from y = 16 here.
    const QPoint inWindow = pos + board::kBounds.topLeft();
    for (const board::Element &e : m_elements) {
        if (e.kind == board::ElementKind::ClickArea && e.box.contains(inWindow))
            return e.string;
    }
    return std::nullopt;
}

// Each string's line and name tell the string and its colour in words.
bool FretboardView::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QPoint inWindow = help->pos() + board::kBounds.topLeft();
    for (const board::Element &e : m_elements) {
        const bool names =
            e.kind == board::ElementKind::ClickArea || e.kind == board::ElementKind::NameCell;
        if (names && e.box.contains(inWindow)) {
            // The last argument is the element's box in widget coordinates: Qt hides the tip once
            // the mouse leaves it, so the next string gets its own.
            QToolTip::showText(help->globalPos(), stringWithColour(*e.string), this,
                               e.box.translated(-board::kBounds.topLeft()));
            return true;
        }
    }
    // Away from the strings a tip still showing is taken down. The event counts as handled but is
    // left ignored.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void FretboardView::paintEvent(QPaintEvent *)
{
    WidgetPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Lets everything below paint in window coordinates: the nut, at (120, 128), lands at (104, 0)
    // in the widget.
    p.translate(-board::kBounds.topLeft());
    const DesktopColours desktop = desktopColours(palette());
    for (const board::Element &e : m_elements)
        paintElement(p, e, desktop);
    // After the elements, so that no name cell's fill covers a mark; the focus mark comes last,
    // over both.
    paintCheckMarks(p, m_checkMarks, m_hand);
    if (hasFocus()) {
        // Around the string the keys would name, or the whole board before any.
        const QRect area = m_currentString
                               ? board::placed(board::clickArea(number(*m_currentString)), m_hand)
                                     .adjusted(-2, -3, 2, 3)
                               : board::kBounds;
        paintFocusMark(p, *this, area);
    }
}

void FretboardView::paintElement(QPainter &p, const board::Element &e,
                                 const DesktopColours &desktop) const
{
    using K = board::ElementKind;
    // Reads the colour without a test, so an element must bring each colour its kind uses below.
    // Only the outline's ink may be absent, which means no outline.
    const auto colour = [&](const std::optional<board::Colour> &c) {
        return toQColor(*c, desktop);
    };
    const auto outlineOrNone = [&] {
        if (e.ink)
            p.setPen(QPen(colour(e.ink), 1));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(colour(e.fill));
    };
    // The box is used as the list gives it for the hand; only the alignment is turned here. The
    // mute mark's right alignment becomes left on the mirrored board.
    const auto text = [&](const QFont &font, Qt::Alignment alignment) {
        p.setFont(font);
        p.setPen(colour(e.ink));
        p.drawText(e.box, board::placed(alignment, m_hand), fromUtf8(e.text));
    };

    switch (e.kind) {
    case K::Nut:
        outlineOrNone();
        p.drawRoundedRect(QRectF(e.box), board::kCornerRadius, board::kCornerRadius);
        break;
    case K::Fret:
        outlineOrNone();
        p.drawRect(e.box);
        break;
    case K::StringLine: p.fillRect(e.box, colour(e.fill)); break;
    case K::NameCell:
        p.fillRect(e.box, colour(e.fill));
        text(m_nameFont, Qt::AlignHCenter | Qt::AlignTop);
        break;
    case K::Dot:
        outlineOrNone();
        p.drawEllipse(insideOutline(e.box));
        break;
    case K::FingerNumber: text(m_fingerFont, Qt::AlignCenter); break;
    case K::OpenMark: text(m_openFont, Qt::AlignCenter); break;
    case K::MuteMark: text(m_muteFont, Qt::AlignRight | Qt::AlignTop); break;
    case K::Barre:
        outlineOrNone();
        // Half a pixel in on each side, a 25 by 57 box gives a 24 by 56 shape, and its 1-pixel
        // outline ends at the box's edge.
        p.drawRoundedRect(insideOutline(e.box), board::kCornerRadius, board::kCornerRadius);
        break;
    case K::BarreFinger: text(m_barreFont, Qt::AlignHCenter | Qt::AlignTop); break;
    // Paints nothing: it is in the list for stringAt and the tooltips.
    case K::ClickArea: break;
    }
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
    // Any new press drops the earlier one, so pressing the right button while the left is held
    // cancels the click.
    m_pressedString.reset();
    if (event->button() == Qt::LeftButton)
        m_pressedString = stringAt(event->position().toPoint());
    if (!m_pressedString) {
        event->ignore();
        return;
    }
    emit stringPressed(*m_pressedString);
}

// A click counts where it is pressed and released on the same string.
void FretboardView::mouseReleaseEvent(QMouseEvent *event)
{
    // Emptied before the tests, so that one press gives at most one click, even if this release is
    // elsewhere. Off the strings stringAt gives nullopt, which differs from a pressed string.
    const auto pressed = std::exchange(m_pressedString, std::nullopt);
    if (event->button() == Qt::LeftButton && pressed &&
        stringAt(event->position().toPoint()) == pressed) {
        chooseString(*pressed);
        return;
    }
    event->ignore();
}

void FretboardView::chooseString(GuitarString string)
{
    // Set before the signal, so that a receiver and the next arrow key start from the new string.
    // A mouse click moves the keys' place too; the repaint is needed only while the focus mark
    // shows.
    m_currentString = string;
    if (hasFocus())
        update();
    emit stringChosen(string);
}

void FretboardView::keyPressEvent(QKeyEvent *event)
{
    // 0 stands for no string chosen yet. Space then gives string 1, Down gives 1 and Up gives the
    // last string.
    const int current = m_currentString ? number(*m_currentString) : 0;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (isClickKey(*event)) {
        chooseString(stringWithNumber(std::max(current, 1)));
    } else if (event->key() == Qt::Key_Down && plain) {
        // The ends do not wrap: Down on the last string chooses it again and emits stringChosen
        // again, as Up does on string 1.
        chooseString(stringWithNumber(std::min(current + 1, kStringCount)));
    } else if (event->key() == Qt::Key_Up && plain) {
        chooseString(stringWithNumber(current == 0 ? kStringCount : std::max(current - 1, 1)));
    } else if (event->key() == Qt::Key_P && plain && !event->isAutoRepeat()) {
        emit playRequested();
    } else {
        QWidget::keyPressEvent(event);
    }
}

} // namespace griffkompass

#include "moc_fretboard_view.cpp"
