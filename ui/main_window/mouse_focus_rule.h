#pragma once

#include <QObject>

class QWidget;

namespace griffkompass {

// How a window stands while only the mouse is used: its home control (the
// main window's Info button) holds the focus, and no focus mark shows until
// the keyboard moves the focus again. A mouse press anywhere in the window
// puts it back so.
class MouseFocusRule : public QObject
{
    Q_OBJECT

public:
    // Watches the window and the children it has now.
    MouseFocusRule(QWidget *window, QWidget *home);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void returnFocusHome();

    QWidget *m_window;
    QWidget *m_home;
};

} // namespace griffkompass
