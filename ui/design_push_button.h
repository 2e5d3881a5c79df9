#pragma once

#include "chords/named_colour.h"

#include <QPushButton>

#include <optional>

namespace griffkompass {

// Qt's push button as it stands on a window of the design: drawn from the
// desktop's palette with the window's own colours in it (designPalette), and
// `windowFill` as the window colour where the window has a fill of its own.
// Read when painted, so that a change of the desktop's scheme needs nothing
// put back.
class DesignPushButton : public QPushButton
{
    Q_OBJECT

public:
    DesignPushButton(const QString &text, std::optional<NamedColour> windowFill, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<NamedColour> m_windowFill;
};

} // namespace griffkompass
