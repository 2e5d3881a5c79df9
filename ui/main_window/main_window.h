#pragma once

#include "chords/guitar_string.h"
#include "chords/root_presets.h"
#include "sound/strum.h"
#include "sound/tuner.h"
#include "ui/main_window/main_window_model.h"

#include <QWidget>

#include <array>
#include <optional>

class QAction;
class QMenu;
class QPushButton;

namespace griffkompass {

class Announcer;
class DesignButton;
class DesignLabel;
class FretboardView;
class HelpOverlay;
class TunerView;

// The main window: a fixed-size panel of absolutely placed controls. What
// the user chose is a value (MainWindowState); a click or key makes the next
// one, and the window shows its look (lookOf).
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
    const MainWindowState &state() const { return m_state; }

    // The click handlers, public so that tests and tools can drive them.
    void selectRoot(RootNote root);
    // A string chosen on the board: its name is shown, then its note played.
    void showStringName(GuitarString string);
    void playString(GuitarString string);
    void resetAll();
    void selectRow(int row);
    void showHelp();
    void openHomePage();
    void playChord();

    // The board mirrored for a left-handed player, or as designed. The key L
    // and the entry "Linkshänder" of the context menu switch it.
    void setLeftHanded(bool leftHanded);
    bool isLeftHanded() const;
    // The context menu's entry "Linkshänder", checked while mirrored.
    QAction *leftHandedAction() const { return m_leftHandedAction; }

    // The tuner over the board, opened and closed by the key S or the
    // context menu's entry "Stimmgerät"; Escape and any root, row, reset or
    // help click close it. It listens only while open.
    void setTunerOpen(bool open);
    bool isTunerOpen() const;
    QAction *tunerAction() const { return m_tunerAction; }
    TunerView *tuner() const { return m_tuner; }
    // What the tuner heard, shown while it is open; none: nothing clear.
    void showTunerReading(const std::optional<griffkompass::TunerReading> &reading);

signals:
    // The Info button or the logo was clicked.
    void aboutRequested();
    // A click asks to hear this strum; one of no strings: silence.
    void soundRequested(const griffkompass::Strum &strum);
    // The board was switched to the left hand or back.
    void leftHandedChanged(bool leftHanded);
    // The tuner opened or closed: listen, or stop listening.
    void tunerOpenChanged(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildLayout();
    void buildDecorations();
    void buildBoard();
    void buildLabels();
    void buildRootButtons();
    void buildList();
    void buildHelpOverlay();
    void buildTuner();
    void buildInfoButton();
    void buildKeyboard();
    void buildFocusChain();
    void buildShortcuts();
    void applyState(const MainWindowState &next);
    void keepFocusOnTheList();
    void tellListenersTheListChanged();
    void hideHelp();
    void requestAbout();
    void setLinkUnderlined(bool underlined);
    void showContextMenu(QPoint globalPos);

    MainWindowState m_state;
    MainWindowLook m_look;
    FretboardView *m_board = nullptr;
    Announcer *m_announcer = nullptr;
    QList<QWidget *> m_decorations;
    DesignButton *m_helpLabel = nullptr;
    DesignButton *m_resetLabel = nullptr;
    DesignButton *m_chordNameBox = nullptr;
    DesignLabel *m_spokenLine = nullptr;
    HelpOverlay *m_helpOverlay = nullptr;
    DesignButton *m_link = nullptr;
    QPushButton *m_infoButton = nullptr;
    QAction *m_leftHandedAction = nullptr;
    QAction *m_tunerAction = nullptr;
    TunerView *m_tuner = nullptr;
    QMenu *m_contextMenu = nullptr; // made at its first showing
    std::array<DesignButton *, 7> m_rootButtons{};
    std::array<DesignButton *, kListRowCount> m_captions{};
    std::array<DesignLabel *, kListRowCount> m_hints{};
};

} // namespace griffkompass
