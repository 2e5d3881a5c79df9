#include "ui/label_layout.h"

#include "ui/design_colours.h"

namespace griffkompass::layout {

void applyLayout(QLabel *label, const LabelLayout &look)
{
    label->setObjectName(QString::fromLatin1(look.name));
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(look.text));
    label->setFont(designFont(look.font.family, look.font.pixelSize, look.font.bold));
    label->setAlignment(look.alignment);
    if (look.geometry.isEmpty()) {
        label->move(look.geometry.topLeft());
        if (!label->text().isEmpty())
            label->adjustSize();
    } else {
        label->setGeometry(look.geometry);
    }

    switch (look.fill.kind) {
    case Fill::Kind::Transparent: break;
    case Fill::Kind::Form: label->setAutoFillBackground(true); break;
    case Fill::Kind::ThreeDLight:
        // designPalette() puts the lighter grey in Midlight.
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Midlight);
        break;
    case Fill::Kind::Colour:
        label->setAutoFillBackground(true);
        setBackground(label, toQColor(look.fill.colour));
        break;
    }
    if (look.textColour)
        setTextColour(label, toQColor(*look.textColour));
    if (look.handCursor)
        label->setCursor(Qt::PointingHandCursor);
    if (look.accessibleDescription)
        label->setAccessibleDescription(QString::fromUtf8(look.accessibleDescription));
}

} // namespace griffkompass::layout
