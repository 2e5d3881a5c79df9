#pragma once

#include "chords/guitar_string.h"
#include "chords/root_presets.h"

#include <QWidget>

#include <array>
#include <optional>

class QHelpEvent;
class QLabel;
class QPushButton;

namespace griffkompass {

class Announcer;
class ClickableLabel;
class FretboardView;
class HelpOverlay;

// The main window: a fixed-size panel of absolutely placed controls.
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
    const Announcer *announcer() const { return m_announcer; }
    // What screen readers see of the window, in stacking order: every
    // control but the bands and frames, and the announcer.
    QList<QObject *> accessibleParts() const;
    // The list as screen readers read it: the row a caption or hint stands
    // in, and a row's hint with its string and fret in words beside the
    // colour it names them by ("plus rote 3: g-Saite, 3. Bund").
    std::optional<int> captionRow(const QWidget *label) const;
    std::optional<int> hintRow(const QWidget *label) const;
    QString hintForListener(int row) const;

    // The click handlers, public so that tests and tools can drive them.
    void selectRoot(RootNote root);
    void showStringName(GuitarString string);
    void resetAll();
    void selectRow(int row);
    void showHelp();
    void openHomePage();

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
    void announceChord();
    bool showHintWords(int row, const QHelpEvent &event);
    QString hintWords(int row) const;
    void setShownText(QLabel *label, const QString &text);
    void tellListenersTheListChanged();
    void hideHelp();
    void requestAbout();
    void highlightRow(std::optional<int> row);
    void clearList();
    void setNameAndSpokenLine(const QString &name, const QString &spoken);
    void setLinkUnderlined(bool underlined);

    FretboardView *m_board = nullptr;
    Announcer *m_announcer = nullptr;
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
