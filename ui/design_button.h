#pragma once

#include "ui/design_control.h"

#include <QAbstractButton>
#include <QPixmap>

namespace griffkompass {

// A text or picture in the design's colours that takes clicks, as a button
// does: a click is a press and a release inside it with the left button (a
// double-click is one click). With the keyboard focus, which only the
// keyboard gives it, Space and Return click it and a dotted outline marks it.
class DesignButton : public DesignControl<QAbstractButton>
{
    Q_OBJECT

public:
    explicit DesignButton(QWidget *parent = nullptr);

    // What a click does; keys and screen readers press it this way.
    void press() { click(); }
    // Whether anything listens to its clicks; a control nobody listens to is text.
    bool takesClicks() const;

    // Drawn at the top-left in place of a text.
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

    // Screen readers present it as a link rather than a button.
    void setLinkRole(bool link) { m_linkRole = link; }
    bool hasLinkRole() const { return m_linkRole; }

    QSize sizeHint() const override { return textSize(text()); }

signals:
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const QPixmap &pictureForScreen() const;

    QPixmap m_picture;
    mutable QPixmap m_scaledPicture;
    bool m_linkRole = false;
};

} // namespace griffkompass
