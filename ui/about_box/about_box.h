#pragma once

#include <QWidget>

namespace griffkompass {

// The information window: made once, hidden at start, shown without being
// modal and hidden again by OK or its close button.
class AboutBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize kClientSize{376, 111};

    // The owner is the main window, over which the box is centred at its first showing.
    explicit AboutBox(QWidget *owner);

    // Shows the box, or brings it forward when it is shown already.
    void showAbout();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();

    bool m_built = false;
    bool m_placed = false;
};

} // namespace griffkompass
