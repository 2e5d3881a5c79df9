#pragma once

#include "ui/design_button.h"

namespace griffkompass {

// The help text over the board. Its lines are separated by CR LF; a line
// break at the very end starts no further line, and blanks at either end of
// a line are kept. The control is as large as its lines.
class HelpOverlay : public DesignButton
{
    Q_OBJECT

public:
    using DesignButton::DesignButton;

    // The lines as drawn.
    QStringList lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace griffkompass
