#pragma once

#include <QWidget>

namespace griffkompass {

class FretboardView;

// The main window, Form1: a fixed-size panel of absolutely placed controls.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize kClientSize{727, 415};

    explicit TForm1(QWidget *parent = nullptr);

    // Centres the window on the whole desktop (all screens), never left of or
    // above its origin. Called once, before the first show.
    void centreOnDesktop();
    static QPoint centredTopLeft(const QRect &desktop, QSize window);

    FretboardView *board() const { return m_board; }

private:
    FretboardView *m_board = nullptr;
};

} // namespace griffkompass
