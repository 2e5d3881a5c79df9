#pragma once

#include "chords/chord_diagram.h"
#include "ui/fretboard/board_model.h"
#include "ui/fretboard/check_marks.h"

#include <QFont>
#include <QWidget>

#include <optional>

namespace griffkompass {

// The fretboard: a fixed drawing of nut, frets and coloured strings, with one
// chord diagram painted over it. It stands at board::kBounds in the main
// window and paints in the window's coordinates. With the keyboard focus, Up
// and Down choose a string and name it, Space and Return name it again.
class FretboardView : public QWidget
{
    Q_OBJECT

public:
    explicit FretboardView(QWidget *parent = nullptr);

    // Replaces everything the board shows.
    void showDiagram(const ChordDiagram &diagram);
    const ChordDiagram &diagram() const { return m_diagram; }
    // The designed board, or its mirror image for a left-handed player.
    void setHand(board::Hand hand);
    board::Hand hand() const { return m_hand; }
    // A check's verdict at the strings' names; all None: none shown.
    void setCheckMarks(const StringMarks &marks);
    const StringMarks &checkMarks() const { return m_checkMarks; }
    // What is painted, bottom to top.
    const std::vector<board::Element> &elements() const { return m_elements; }

    // The string whose click area holds pos (in this widget's coordinates).
    std::optional<GuitarString> stringAt(QPoint pos) const;

signals:
    void stringChosen(griffkompass::GuitarString string);
    // A press on a string, which a release there makes its click.
    void stringPressed(griffkompass::GuitarString string);
    // P, with the board focused: the keyboard's click on the chord's name.
    // Held down, it plays once.
    void playRequested();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintElement(QPainter &p, const board::Element &e, const DesktopColours &desktop) const;
    void chooseString(GuitarString string);
    void showElements();

    ChordDiagram m_diagram;
    board::Hand m_hand = board::Hand::Right;
    std::vector<board::Element> m_elements;
    StringMarks m_checkMarks{};
    std::optional<GuitarString> m_pressedString;
    std::optional<GuitarString> m_currentString;
    QFont m_nameFont;
    QFont m_fingerFont;
    QFont m_openFont;
    QFont m_muteFont;
    QFont m_barreFont;
};

} // namespace griffkompass
