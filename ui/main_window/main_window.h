#pragma once

#include "guitar_string.h"
#include "root_presets.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace griffkompass {

class ChordAnnouncer;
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
    // Tells screen readers what was just shown.
    const ChordAnnouncer *announcer() const { return m_announcer; }
    // What screen readers see of the window, in stacking order: every
    // control but the bands and frames, and the announcer.
    QList<QObject *> accessibleParts() const;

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

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildKeyboard();
    void followDesktopColours();
    void returnFocusToInfo();
    void updateRowFocus();
    void describeRow(int row);
    void announceChord(const QString &name, const QString &spoken);
    void hideHelp();
    void requestAbout();
    void highlightRow(std::optional<int> row);
    void clearList();
    void setNameAndSpokenLine(const QString &name, const QString &spoken);
    void setLinkUnderlined(bool underlined);

    FretboardView *m_board = nullptr;
    ChordAnnouncer *m_announcer = nullptr;
    QList<QWidget *> m_decorations;
    ClickableLabel *m_helpLabel = nullptr;
    ClickableLabel *m_resetLabel = nullptr;
    QLabel *m_chordNameBox = nullptr;
    QLabel *m_spokenLine = nullptr;
    HelpOverlay *m_helpOverlay = nullptr;
    ClickableLabel *m_link = nullptr;
    QPushButton *m_infoButton = nullptr;
    std::array<ClickableLabel *, 7> m_rootButtons{};
    std::array<ClickableLabel *, kListRowCount> m_captions{};
    std::array<QLabel *, kListRowCount> m_hints{};
};

} // namespace griffkompass
