#include "ui/fretboard/fretboard_accessible.h"

#include "ui/fretboard/board_description.h"
#include "ui/fretboard/fretboard_view.h"

namespace griffkompass {

FretboardAccessible::FretboardAccessible(FretboardView *view)
    : QAccessibleWidget(view, QAccessible::Graphic)
{
}

QString FretboardAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: return QStringLiteral("Griffbrett");
    case QAccessible::Description:
        return describeBoard(static_cast<const FretboardView *>(widget())->elements());
    default: return QAccessibleWidget::text(t);
    }
}

} // namespace griffkompass
