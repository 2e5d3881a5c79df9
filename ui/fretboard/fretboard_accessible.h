#pragma once

#include <QAccessibleWidget>

namespace griffkompass {

class FretboardView;

// The board as a picture named "Griffbrett", described in words string by
// string. The words are made when a screen reader asks for them.
class FretboardAccessible : public QAccessibleWidget
{
public:
    explicit FretboardAccessible(FretboardView *view);

    QString text(QAccessible::Text t) const override;
};

} // namespace griffkompass
