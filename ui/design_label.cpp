/*
 * Stores the label's text and asks for a repaint only when it changes; the base template draws
 * fill and text.
 */
#include "ui/design_label.h"

namespace griffkompass {

DesignLabel::DesignLabel(QWidget *parent) : DesignControl<QWidget>(parent) {}

void DesignLabel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    update();
}

void DesignLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintText(p, m_text);
}

} // namespace griffkompass

#include "moc_design_label.cpp"
