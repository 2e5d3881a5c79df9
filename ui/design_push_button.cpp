/*
 * Draws a push button through the current style with a palette swapped in for that one paint. The
 * widget's own palette stays as it is.
 */
#include "ui/design_push_button.h"

#include "ui/design_colours.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace griffkompass {

DesignPushButton::DesignPushButton(const QString &text, std::optional<NamedColour> windowFill,
                                   QWidget *parent)
    : QPushButton(text, parent), m_windowFill(windowFill)
{
}

// As QPushButton paints itself, with the design's palette.
void DesignPushButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = designPalette(palette());
    // Has to follow designPalette(), which sets Window to the form colour and would replace this
    // fill.
    if (m_windowFill)
        option.palette.setColor(QPalette::Window, toQColor(*m_windowFill));
    p.drawControl(QStyle::CE_PushButton, option);
}

} // namespace griffkompass

#include "moc_design_push_button.cpp"
