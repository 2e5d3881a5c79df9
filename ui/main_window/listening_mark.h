#pragma once

#include <QRect>
#include <QWidget>

namespace griffkompass {

// A small microphone that shows while the program listens to the learner's
// chord. It stands above the board's top right corner, where the window is
// empty in every state it was designed with, and takes no clicks.
class ListeningMark : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRect kPlace{480, 106, 14, 14};

    explicit ListeningMark(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace griffkompass
