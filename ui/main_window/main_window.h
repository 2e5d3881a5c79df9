#pragma once

#include "chords/guitar_string.h"
#include "chords/root_presets.h"
#include "sound/check_targets.h"
#include "sound/chord_check.h"
#include "sound/strum.h"
#include "sound/tuner.h"
#include "ui/main_window/main_window_model.h"

#include <QWidget>

#include <array>
#include <cstdint>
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
class ListeningMark;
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

    // What the microphone is for: one listener at a time, and the
    // microphone open only while there is one. Opening one closes the other.
    enum class Listener : std::uint8_t { None, Tuner, Check };
    Listener listener() const { return m_listener; }

    // The tuner over the board, opened and closed by the key S or the
    // context menu's entry "Stimmgerät"; Escape and any root, row, reset or
    // help click close it. It listens only while open.
    void setTunerOpen(bool open);
    bool isTunerOpen() const;
    QAction *tunerAction() const { return m_tunerAction; }
    TunerView *tuner() const { return m_tuner; }
    // What the tuner heard, shown while it is open; none: nothing clear.
    void showTunerReading(const std::optional<griffkompass::TunerReading> &reading);

    // The chord on the board checked by ear: the key K or the context menu's
    // entry "Akkord prüfen" starts listening for one strum, the same again,
    // Escape, any click or a new root ends it. Offered only while the board
    // shows a chord of the list.
    void setChecking(bool on);
    QAction *checkAction() const { return m_checkAction; }
    // What the check listens for: the chord on the board and the others of
    // its list; none on an empty board.
    std::optional<CheckTargets> checkTargets() const;
    // The strum's verdict, while the check listens: it ends listening, marks
    // each string at its name, says it on the spoken line and tells screen
    // readers all of it. The marks and the line go with the next click.
    void showVerdict(const griffkompass::ChordVerdict &verdict);

signals:
    // The Info button or the logo was clicked.
    void aboutRequested();
    // A click asks to hear this strum; one of no strings: silence.
    void soundRequested(const griffkompass::Strum &strum);
    // A sound may be asked for soon: a press that may become a click asking
    // for one, or a chord come on show.
    void soundAhead();
    // The board was switched to the left hand or back.
    void leftHandedChanged(bool leftHanded);
    // The tuner opened or closed.
    void tunerOpenChanged(bool open);
    // Start listening for this, or stop (None); what the check listens for
    // is checkTargets() at that moment.
    void listenerChanged(griffkompass::MainWindow::Listener listener);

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
    void setListener(Listener listener);
    void endCheck();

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
    QAction *m_checkAction = nullptr;
    ListeningMark *m_listeningMark = nullptr;
    Listener m_listener = Listener::None;
    std::optional<CheckTargets> m_check; // while the check listens
    QMenu *m_contextMenu = nullptr;      // made at its first showing
    std::array<DesignButton *, 7> m_rootButtons{};
    std::array<DesignButton *, kListRowCount> m_captions{};
    std::array<DesignLabel *, kListRowCount> m_hints{};
};

} // namespace griffkompass
