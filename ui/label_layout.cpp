/*
 * Turns a table entry into colours and widget settings. makeLabel sets the text and alignment,
 * takes the fill and ink from here and calls placeLabel last. No fill colour means that only the
 * text is drawn.
 */
#include "ui/label_layout.h"

namespace griffkompass::layout {

std::optional<DesignColour> fillOf(const Fill &fill, DesignColour window)
{
    switch (fill.kind) {
    case Fill::Kind::Transparent: return std::nullopt;
    case Fill::Kind::Window: return window;
    case Fill::Kind::ThreeDLight: return DesktopColour::ThreeDLight;
    case Fill::Kind::Colour: return fill.colour;
    }
    return std::nullopt;
}

DesignColour inkOf(const LabelLayout &look)
{
    if (look.textColour)
        return *look.textColour;
    return DesktopColour::WindowText;
}

void placeLabel(QWidget *label, const LabelLayout &look)
{
    label->setObjectName(QString::fromLatin1(look.name));
    // Set before adjustSize, which measures the text in the label's current font.
    label->setFont(designFont(look.font.family, look.font.pixelSize, look.font.bold));
    // An empty size still carries a position. With no text in the entry the label is moved but
    // keeps its size.
    if (look.geometry.isEmpty()) {
        label->move(look.geometry.topLeft());
        if (*look.text != '\0')
            label->adjustSize();
    } else {
        label->setGeometry(look.geometry);
    }
    if (look.handCursor)
        label->setCursor(Qt::PointingHandCursor);
    if (look.accessibleDescription)
        label->setAccessibleDescription(QString::fromUtf8(look.accessibleDescription));
}

} // namespace griffkompass::layout
