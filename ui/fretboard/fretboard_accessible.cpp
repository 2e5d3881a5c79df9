/*
 * Gives a screen reader a fixed name and a description made from the view's current elements and
 * hand; other texts come from the base class. The cast holds because the constructor takes only a
 * FretboardView.
 */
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
    case QAccessible::Description: {
        const auto *view = static_cast<const FretboardView *>(widget());
        return describeBoard(view->elements(), view->hand());
    }
    default: return QAccessibleWidget::text(t);
    }
}

} // namespace griffkompass
