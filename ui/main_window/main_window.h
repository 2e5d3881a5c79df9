#pragma once

#include "guitar_string.h"
#include "root_presets.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace griffkompass {

class ClickableLabel;
class FretboardView;
class HelpOverlay;

// The main window, Form1: a fixed-size panel of absolutely placed controls.
// What is selected lives in the controls themselves (texts, colours,
// highlights); there is no model behind them.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize kClientSize{727, 415};

    explicit MainWindow(QWidget *parent = nullptr);

    // Centres the window's frame on the monitor with the mouse pointer (or the
    // primary one), never left of or above its origin. Called once, before
    // the first show.
    void centreOnDesktop();

    FretboardView *board() const { return m_board; }

    // The click handlers, public so that tests and tools can drive them.
    void selectRoot(RootNote root);
    void nameString(GuitarString string);
    void resetAll();
    void selectRow(int row);
    void showHelp();
    void openHomePage();

    // The help text: its lines joined by CR LF, with one before the first
    // line and one after the last.
    static QString helpText();

signals:
    // The Info button or the logo was clicked.
    void aboutRequested();

private:
    void buildLayout();
    void hideHelp();
    void requestAbout();
    void highlightRow(std::optional<int> row);
    void clearList();
    void setNameAndSpokenLine(const QString &name, const QString &spoken);
    void setLinkUnderlined(bool underlined);

    FretboardView *m_board = nullptr;
    QLabel *m_chordNameBox = nullptr;
    QLabel *m_spokenLine = nullptr;
    HelpOverlay *m_helpOverlay = nullptr;
    ClickableLabel *m_link = nullptr;
    std::array<ClickableLabel *, 7> m_rootButtons{};
    std::array<ClickableLabel *, kListRowCount> m_captions{};
    std::array<QLabel *, kListRowCount> m_hints{};
};

} // namespace griffkompass
