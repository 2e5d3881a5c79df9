#include "ui/main_window/main_window.h"

#include "chords/chord_catalogue.h"
#include "ui/build_settings.h"
#include "ui/design_button.h"
#include "ui/design_colours.h"
#include "ui/design_label.h"
#include "ui/design_push_button.h"
#include "ui/fretboard/board_description.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/label_layout.h"
#include "ui/main_window/announcer.h"
#include "ui/main_window/help_overlay.h"
#include "ui/main_window/listening_mark.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/mouse_focus_rule.h"
#include "ui/main_window/shape_widget.h"
#include "ui/main_window/tuner_view.h"
#include "ui/picture.h"
#include "ui/utf8_text.h"
#include "ui/window_placement.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QUrl>

#include <algorithm>

namespace griffkompass {

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Griffkompass - Tonello System"));
    setFixedSize(kClientSize);
    // The fixed layout reads left to right, also under -reverse or a
    // right-to-left language.
    setLayoutDirection(Qt::LeftToRight);
    setFont(designFont(FontFamily::MsSansSerif, 11));
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent fills it all
    buildLayout();
    buildKeyboard();
    applyState(m_state);
}

// Children are stacked in the order they are made: bands and frames at the
// bottom, then the board, the labels, the help overlay, the tuner and the
// Info button.
void MainWindow::buildLayout()
{
    buildDecorations();
    buildBoard();
    buildLabels();
    buildRootButtons();
    buildList();
    buildHelpOverlay();
    buildTuner();
    m_listeningMark = new ListeningMark(this);
    buildInfoButton();
    m_announcer = new Announcer(this);
}

void MainWindow::buildDecorations()
{
    using namespace layout;
    m_decorations << makeLabel(kLeftBand, this) << makeLabel(kBottomBand, this);
    for (const FrameLayout &frame : kFrames) {
        auto *shape = new ShapeWidget(frame.rounded ? ShapeWidget::Kind::RoundedRectangle
                                                    : ShapeWidget::Kind::Rectangle,
                                      toQColor(NamedColour::White), this);
        shape->setObjectName(QString::fromLatin1(frame.objectName));
        shape->setGeometry(frame.geometry);
        m_decorations << shape;
    }
}

void MainWindow::buildBoard()
{
    m_board = new FretboardView(this);
    connect(m_board, &FretboardView::playRequested, this, &MainWindow::playChord);
    connect(m_board, &FretboardView::stringChosen, this, &MainWindow::showStringName);
    connect(m_board, &FretboardView::stringChosen, this, &MainWindow::playString);
    connect(m_board, &FretboardView::stringPressed, this, [this](GuitarString string) {
        if (!strumOf(shownDiagram(m_state), string).empty())
            emit soundAhead();
    });
}

// The logo, the titles, the help and reset labels, the spoken line, the
// chord's name (a click plays the chord) and the home-page link.
void MainWindow::buildLabels()
{
    using namespace layout;
    auto *logo = new DesignButton(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(kLogo);
    logo->setCursor(Qt::PointingHandCursor);
    logo->setPicture(pictures::kLogo.toPixmap());
    logo->setAccessibleName(QString::fromUtf8(kLogoAccessibleName));
    connect(logo, &DesignButton::clicked, this, &MainWindow::requestAbout);

    for (const LabelLayout &look : kFixedLabels)
        makeLabel(look, this);
    m_helpLabel = makeLabel<DesignButton>(kHelpLabel, this);
    connect(m_helpLabel, &DesignButton::clicked, this, &MainWindow::showHelp);
    m_resetLabel = makeLabel<DesignButton>(kResetLabel, this);
    connect(m_resetLabel, &DesignButton::clicked, this, &MainWindow::resetAll);

    m_spokenLine = makeLabel(kSpokenLine, this);
    m_chordNameBox = makeLabel<DesignButton>(kChordNameBox, this);
    m_chordNameBox->setWords([this](QAccessible::Text t) {
        return t == QAccessible::Description && !strumOf(shownDiagram(m_state)).empty()
                   ? QString::fromUtf8(kChordNameListen)
                   : QString();
    });
    connect(m_chordNameBox, &DesignButton::clicked, this, &MainWindow::playChord);
    connect(m_chordNameBox, &DesignButton::pressed, this, [this] {
        if (!strumOf(shownDiagram(m_state)).empty())
            emit soundAhead();
    });

    m_link = makeLabel<DesignButton>(kLinkLabel, this);
    m_link->setLinkRole(true);
    connect(m_link, &DesignButton::entered, this, [this] { setLinkUnderlined(true); });
    connect(m_link, &DesignButton::left, this, [this] { setLinkUnderlined(false); });
    connect(m_link, &DesignButton::clicked, this, &MainWindow::openHomePage);
}

void MainWindow::buildRootButtons()
{
    using namespace layout;
    for (RootNote root : kAllRoots) {
        const RootButtonLayout &place = kRootButtons[static_cast<std::size_t>(root)];
        auto *button = makeLabel<DesignButton>(kRootButton, this);
        button->setObjectName(QString::fromLatin1(place.objectName));
        button->setGeometry(place.left, kRootButton.geometry.top(), place.width,
                            kRootButton.geometry.height());
        button->setAccessibleDescription(QString::fromUtf8(kRootButton.accessibleDescription)
                                             .arg(fromUtf8(basePreset(root).letter)));
        connect(button, &DesignButton::clicked, this, [this, root] { selectRoot(root); });
        m_rootButtons[static_cast<std::size_t>(root)] = button;
    }
}

// Each row: its caption, which takes clicks in the rows that hold chords,
// and its hint.
void MainWindow::buildList()
{
    using namespace layout;
    for (int i = 0; i < kListRowCount; ++i) {
        const ListRowLayout &row = kListRows[std::size_t(i)];
        const auto place = [&](QWidget *label, const LabelLayout &look, const char *name) {
            label->setObjectName(QString::fromLatin1(name));
            label->setGeometry(look.geometry.translated(0, row.top));
            label->setAccessibleDescription(
                QString::fromUtf8(look.accessibleDescription).arg(i + 1));
        };
        auto *caption = makeLabel<DesignButton>(kCaption, this);
        place(caption, kCaption, row.captionName);
        if (row.handCursor)
            caption->setCursor(Qt::PointingHandCursor);
        if (i < kClickableRowCount)
            connect(caption, &DesignButton::clicked, this, [this, i] { selectRow(i); });
        auto *hint = makeLabel(kHint, this);
        place(hint, kHint, row.hintName);
        // A screen reader hears a row's hint with the string and fret it
        // names in words: "plus rote 3: g-Saite, 3. Bund".
        caption->setWords([this, i](QAccessible::Text t) {
            return t == QAccessible::Description ? hintForListener(m_state, i) : QString();
        });
        hint->setWords([this, i](QAccessible::Text t) {
            return t == QAccessible::Name ? hintForListener(m_state, i) : QString();
        });
        m_captions[std::size_t(i)] = caption;
        m_hints[std::size_t(i)] = hint;
    }
}

void MainWindow::buildHelpOverlay()
{
    m_helpOverlay = makeLabel<HelpOverlay>(layout::kHelpOverlay, this);
    m_helpOverlay->hide();
    m_helpOverlay->setWords([this](QAccessible::Text t) {
        return t == QAccessible::Name && m_state.helpShown ? helpAnnouncement().headline
                                                           : QString();
    });
    connect(m_helpOverlay, &DesignButton::clicked, this, &MainWindow::hideHelp);
}

// Over the board, hidden until opened.
void MainWindow::buildTuner()
{
    m_tuner = new TunerView(this);
    m_tuner->setGeometry(m_board->geometry());
    m_tuner->hide();
    connect(m_tuner, &TunerView::wordsChanged, this, [this](const QString &words) {
        m_announcer->announce([words] { return Announcement{words, {}}; });
    });
}

// Holds the focus at start and after every mouse click, so that Enter and
// Space press it.
void MainWindow::buildInfoButton()
{
    m_infoButton = new DesignPushButton(QStringLiteral("Info"), std::nullopt, this);
    m_infoButton->setObjectName(QString::fromLatin1(layout::kInfoButtonName));
    m_infoButton->setGeometry(layout::kInfoButton);
    m_infoButton->setCursor(Qt::PointingHandCursor);
    m_infoButton->setAutoDefault(true);
    m_infoButton->setFocus();
    m_infoButton->setAccessibleDescription(QString::fromUtf8(layout::kInfoAccessibleDescription));
    connect(m_infoButton, &QPushButton::clicked, this, &MainWindow::requestAbout);
}

// Beside the design's mouse clicks: Tab and Shift+Tab through the controls
// that take clicks, letters for the roots, F1 and Escape for the help. Only
// the keyboard gives these controls the focus; mouse clicks anywhere in the
// window leave it on Info.
void MainWindow::buildKeyboard()
{
    buildFocusChain();
    buildShortcuts();
    new MouseFocusRule(this, m_infoButton);
}

// In reading order: the board and the list, then the bottom band from left
// to right. Every member takes the focus while the chain is set up, which
// Qt's setTabOrder needs to keep the order as given (with the empty rows
// left out, Tab skipped the board); the look then tells which rows Tab
// reaches.
void MainWindow::buildFocusChain()
{
    QList<QWidget *> chain{m_board};
    for (int i = 0; i < kClickableRowCount; ++i)
        chain << m_captions[std::size_t(i)];
    chain << m_helpLabel << m_infoButton;
    for (DesignButton *button : m_rootButtons)
        chain << button;
    chain << m_resetLabel << m_link;
    for (QWidget *w : chain) {
        if (w != m_infoButton)
            w->setFocusPolicy(Qt::TabFocus);
    }
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::buildShortcuts()
{
    for (RootNote root : kAllRoots) {
        const QChar letter = fromUtf8(basePreset(root).letter).at(0);
        for (const QKeySequence &keys : {QKeySequence(Qt::Key(letter.unicode())),
                                         QKeySequence(Qt::SHIFT | Qt::Key(letter.unicode()))}) {
            connect(new QShortcut(keys, this), &QShortcut::activated, this,
                    [this, root] { selectRoot(root); });
        }
    }
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, &MainWindow::showHelp);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, [this] {
        hideHelp();
        setListener(Listener::None);
    });

    // L in either case, wherever the focus is, as the root letters; the
    // context menu shows the key beside its entry.
    m_leftHandedAction = new QAction(QStringLiteral("Linkshänder"), this);
    m_leftHandedAction->setCheckable(true);
    m_leftHandedAction->setShortcuts(
        {QKeySequence(Qt::Key_L), QKeySequence(Qt::SHIFT | Qt::Key_L)});
    addAction(m_leftHandedAction);
    connect(m_leftHandedAction, &QAction::toggled, this, &MainWindow::setLeftHanded);
    m_tunerAction = new QAction(QStringLiteral("Stimmgerät"), this);
    m_tunerAction->setCheckable(true);
    m_tunerAction->setShortcuts({QKeySequence(Qt::Key_S), QKeySequence(Qt::SHIFT | Qt::Key_S)});
    addAction(m_tunerAction);
    connect(m_tunerAction, &QAction::toggled, this, &MainWindow::setTunerOpen);
    m_checkAction = new QAction(QStringLiteral("Akkord prüfen"), this);
    m_checkAction->setCheckable(true);
    m_checkAction->setShortcuts({QKeySequence(Qt::Key_K), QKeySequence(Qt::SHIFT | Qt::Key_K)});
    addAction(m_checkAction);
    connect(m_checkAction, &QAction::toggled, this, &MainWindow::setChecking);
    // Qt opens the context menu for the Menu key; Shift+F10 is the other
    // desktops' key for it. Both open it at the control with the focus.
    connect(new QShortcut(Qt::SHIFT | Qt::Key_F10, this), &QShortcut::activated, this, [this] {
        const QWidget *focus = focusWidget() ? focusWidget() : this;
        showContextMenu(focus->mapToGlobal(focus->rect().center()));
    });
}

// In the form colour of whatever scheme the desktop has now.
void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), formColour(palette()));
}

// No control of the window takes the right button, so the menu opens over
// any of them.
void MainWindow::contextMenuEvent(QContextMenuEvent *event) { showContextMenu(event->globalPos()); }

void MainWindow::showContextMenu(QPoint globalPos)
{
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(this);
        // What listens first, then how the board is drawn.
        m_contextMenu->addActions({m_tunerAction, m_checkAction});
        m_contextMenu->addSeparator();
        m_contextMenu->addActions({m_leftHandedAction});
    }
    m_contextMenu->popup(globalPos);
}

void MainWindow::setLeftHanded(bool leftHanded)
{
    if (leftHanded == isLeftHanded())
        return;
    m_board->setHand(leftHanded ? board::Hand::Left : board::Hand::Right);
    m_leftHandedAction->setChecked(leftHanded);
    emit leftHandedChanged(leftHanded);
}

bool MainWindow::isLeftHanded() const { return m_board->hand() == board::Hand::Left; }

// The tuner shows that it listens; the check has its small mark. The
// actions' toggles find the window as it should be.
void MainWindow::setListener(Listener listener)
{
    if (listener == m_listener)
        return;
    const bool tunerWasOpen = isTunerOpen();
    m_listener = listener;
    if (listener != Listener::Check)
        m_check.reset();
    m_tuner->clear();
    if (listener == Listener::Tuner)
        hideHelp();
    m_tuner->setVisible(listener == Listener::Tuner);
    m_listeningMark->setVisible(listener == Listener::Check);
    m_tunerAction->setChecked(listener == Listener::Tuner);
    m_checkAction->setChecked(listener == Listener::Check);
    if (tunerWasOpen != isTunerOpen())
        emit tunerOpenChanged(isTunerOpen());
    emit listenerChanged(listener);
}

void MainWindow::setTunerOpen(bool open)
{
    if (open != isTunerOpen())
        setListener(open ? Listener::Tuner : Listener::None);
}

bool MainWindow::isTunerOpen() const { return m_listener == Listener::Tuner; }

void MainWindow::showTunerReading(const std::optional<TunerReading> &reading)
{
    if (isTunerOpen())
        m_tuner->showReading(reading);
}

std::optional<CheckTargets> MainWindow::checkTargets() const
{
    if (!m_state.root || strumOf(shownDiagram(m_state)).empty())
        return std::nullopt;
    return checkTargetsFor(*m_state.root, m_state.chordRow.value_or(0));
}

void MainWindow::setChecking(bool on)
{
    if (on == (m_listener == Listener::Check))
        return;
    if (!on) {
        setListener(Listener::None);
        return;
    }
    m_check = checkTargets();
    if (!m_check) {
        m_checkAction->setChecked(false);
        return;
    }
    // A new check starts from a clean board.
    applyState(m_state.withHelp(false).withoutCheck());
    const QString chord = fromUtf8(m_check->asked.name);
    setListener(Listener::Check);
    m_announcer->announce([chord] {
        return Announcement{QStringLiteral("Hört zu: spiel %1").arg(chord), {}};
    });
}

namespace {

StringMarks marksOf(const ChordVerdict &verdict)
{
    StringMarks marks{};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        switch (verdict.strings[i]) {
        case StringCall::Right: marks[i] = StringMark::Right; break;
        case StringCall::NotJudged: marks[i] = StringMark::None; break;
        default: marks[i] = StringMark::Wrong; break;
        }
    }
    return marks;
}

} // namespace

void MainWindow::showVerdict(const ChordVerdict &verdict)
{
    if (m_listener != Listener::Check || !m_check)
        return;
    const CheckTargets check = *m_check;
    setListener(Listener::None);
    applyState(m_state.withCheck(
        {fromUtf8(verdictLine(verdict, check.asked, check.related)), marksOf(verdict)}));
    const QString words = fromUtf8(verdictInWords(verdict, check.asked, check.related));
    m_announcer->announce([words] { return Announcement{words, {}}; });
}

// A click ends the check's listening and takes its verdict away; the tuner
// stays open.
void MainWindow::endCheck()
{
    if (m_listener == Listener::Check)
        setListener(Listener::None);
    if (m_state.check)
        applyState(m_state.withoutCheck());
}

void MainWindow::selectRoot(RootNote root)
{
    setListener(Listener::None);
    applyState(m_state.withRoot(root));
    m_announcer->announce([state = m_state] { return chordAnnouncement(state); });
}

void MainWindow::showStringName(GuitarString string)
{
    endCheck();
    applyState(m_state.withString(string));
    m_announcer->announce([state = m_state] { return stringAnnouncement(state); });
}

void MainWindow::playString(GuitarString string)
{
    emit soundRequested(strumOf(shownDiagram(m_state), string));
}

void MainWindow::playChord()
{
    endCheck();
    emit soundRequested(strumOf(shownDiagram(m_state)));
}

void MainWindow::resetAll()
{
    setListener(Listener::None);
    applyState(m_state.reset());
    m_announcer->announce(resetAnnouncement);
}

// A row whose caption names no chord in its table only takes the highlight.
void MainWindow::selectRow(int row)
{
    setListener(Listener::None);
    applyState(m_state.withRow(row));
    if (m_state.chordRow == row)
        m_announcer->announce([state = m_state] { return chordAnnouncement(state); });
}

// Over the board, until it or any other control is clicked.
void MainWindow::showHelp()
{
    setListener(Listener::None);
    applyState(m_state.withHelp(true));
    m_announcer->announce(helpAnnouncement);
}

void MainWindow::hideHelp() { applyState(m_state.withHelp(false)); }

// The address is a build setting; the desktop picks the browser. What it
// answers is of no concern to a beginner, so nothing is reported.
void MainWindow::openHomePage()
{
    endCheck();
    hideHelp();
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("http://") + QString::fromUtf8(settings::kHomePage)));
}

void MainWindow::requestAbout()
{
    endCheck();
    hideHelp();
    emit aboutRequested();
}

void MainWindow::setLinkUnderlined(bool underlined)
{
    QFont font = m_link->font();
    font.setUnderline(underlined);
    m_link->setFont(font);
}

namespace {

// A control that empties or fills also leaves or joins what screen readers see.
template <typename Control> void applyLook(Control *control, const ControlLook &look)
{
    const bool wasEmpty = control->text().isEmpty();
    control->setText(look.text);
    control->setFill(look.fill);
    control->setInk(look.ink);
    control->setFocusPolicy(look.focusable ? Qt::TabFocus : Qt::NoFocus);
    control->setTip(look.tooltip);
    if (QAccessible::isActive() && wasEmpty != look.text.isEmpty()) {
        QAccessibleEvent shown(control, look.text.isEmpty() ? QAccessible::ObjectHide
                                                            : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

} // namespace

// The controls take the look of the new state; a control whose look is the
// same costs nothing.
void MainWindow::applyState(const MainWindowState &next)
{
    m_state = next;
    const MainWindowLook look = lookOf(next);
    applyLook(m_chordNameBox, look.chordName);
    applyLook(m_spokenLine, look.spokenLine);
    for (std::size_t r = 0; r < m_rootButtons.size(); ++r)
        applyLook(m_rootButtons[r], look.rootButtons[r]);
    for (std::size_t i = 0; i < std::size_t(kListRowCount); ++i) {
        applyLook(m_captions[i], look.captions[i]);
        applyLook(m_hints[i], look.hints[i]);
    }
    if (look.board != m_board->diagram()) {
        m_board->showDiagram(look.board);
        // A chord on show is a click away from sounding, and under PipeWire
        // readying the output on that click's press comes too late.
        if (!strumOf(look.board).empty())
            emit soundAhead();
    }
    m_board->setCheckMarks(look.checkMarks);
    if (m_checkAction)
        m_checkAction->setEnabled(checkTargets().has_value());

    applyLook(m_helpOverlay, look.helpOverlay);
    if (look.helpOverlay.text.isEmpty()) {
        m_helpOverlay->hide();
    } else {
        m_helpOverlay->adjustSize();
        m_helpOverlay->show();
    }

    const bool listChanged = look.captions != m_look.captions || look.hints != m_look.hints;
    m_look = look;
    if (listChanged) {
        keepFocusOnTheList();
        tellListenersTheListChanged();
    }
}

// A focused row that empties hands the focus to the first row, which holds
// the base chord whenever any row holds one, or else to the board.
void MainWindow::keepFocusOnTheList()
{
    const bool focusLost = std::ranges::any_of(m_captions, [](const DesignButton *caption) {
        return caption->hasFocus() && caption->focusPolicy() == Qt::NoFocus;
    });
    if (!focusLost)
        return;
    if (m_captions[0]->focusPolicy() != Qt::NoFocus)
        m_captions[0]->setFocus(Qt::OtherFocusReason);
    else
        m_board->setFocus(Qt::OtherFocusReason);
}

// The captions' descriptions carry their rows' hints; screen readers that
// keep what they read hear that they changed.
void MainWindow::tellListenersTheListChanged()
{
    if (!QAccessible::isActive())
        return;
    for (DesignButton *caption : m_captions) {
        QAccessibleEvent changed(caption, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void MainWindow::centreOnDesktop()
{
    if (const QScreen *screen = placement::screenForNewWindow())
        placement::centreFrameOver(*this, screen->geometry(), screen->geometry());
}

QList<QObject *> MainWindow::accessibleParts() const
{
    QList<QObject *> parts;
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if ((w && !w->isWindow() && !m_decorations.contains(w)) || child == m_announcer)
            parts << child;
    }
    return parts;
}

} // namespace griffkompass

#include "moc_main_window.cpp"
