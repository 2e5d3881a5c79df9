#pragma once

#include "ui/main_window/clickable_label.h"

namespace griffkompass {

// The help text over the board. Its lines are separated by CR LF; a line
// break at the very end starts no further line, and blanks at either end of
// a line are kept. The label is as large as its lines.
class HelpOverlay : public ClickableLabel
{
    Q_OBJECT

public:
    using ClickableLabel::ClickableLabel;

    // The lines as drawn.
    QStringList lines() const;
    // The text as a screen reader should read it: the lines without the
    // blanks that pad them and without the empty ones, in one run (Orca reads
    // a notification only up to its first line break).
    QString readableText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace griffkompass
