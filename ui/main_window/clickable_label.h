#pragma once

#include <QLabel>

namespace griffkompass {

// A label that reports clicks (press and release inside it, left button; a
// double-click is one click) and the mouse entering and leaving it. With the
// keyboard focus, which only the keyboard can give it, Space and Return click
// it and a dotted outline marks it.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // What a click does; keys and screen readers press it this way.
    void press() { emit clicked(); }
    // Whether anything listens to its clicks; a label nobody listens to is text.
    bool takesClicks() const;

    // Like setText. Qt gives a text label that takes the focus a text document
    // of its own, for selecting and following links; this one needs neither,
    // and without the document it draws the same text at a fraction of the cost.
    void setPlainText(const QString &text);

    // Screen readers present it as a link rather than a button.
    void setLinkRole(bool link) { m_linkRole = link; }
    bool hasLinkRole() const { return m_linkRole; }

signals:
    void clicked();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
    bool m_linkRole = false;
};

} // namespace griffkompass
