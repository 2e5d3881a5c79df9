#pragma once

#include <QPainter>
#include <QWidget>

namespace griffkompass {

// A painter on a widget that lays text out in the widget's direction; a
// plain one takes the application's, which -reverse turns right to left.
class WidgetPainter : public QPainter
{
public:
    explicit WidgetPainter(QWidget *widget) : QPainter(widget)
    {
        setLayoutDirection(widget->layoutDirection());
    }
};

} // namespace griffkompass
