#pragma once

#include <QAccessibleWidget>

namespace griffkompass {

class TunerView;

// The tuner as a named region, "Stimmgerät", whose description is what a
// screen reader was last told of it.
class TunerAccessible : public QAccessibleWidget
{
public:
    explicit TunerAccessible(TunerView *view);

    QString text(QAccessible::Text t) const override;
};

} // namespace griffkompass
