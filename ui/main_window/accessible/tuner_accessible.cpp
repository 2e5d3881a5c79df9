/*
 * Reads the description from the tuner view at each request, so no copy goes stale; the other
 * texts come from QAccessibleWidget.
 */
#include "ui/main_window/accessible/tuner_accessible.h"

#include "ui/main_window/tuner_view.h"

namespace griffkompass {

TunerAccessible::TunerAccessible(TunerView *view) : QAccessibleWidget(view, QAccessible::Grouping)
{
}

QString TunerAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description)
        return static_cast<TunerView *>(widget())->words();
    return QAccessibleWidget::text(t);
}

} // namespace griffkompass
