#include "ui/main_window/main_window.h"

#include "chords/chord_catalogue.h"
#include "ui/build_settings.h"
#include "ui/design_colours.h"
#include "ui/fretboard/board_description.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/label_layout.h"
#include "ui/main_window/announcer.h"
#include "ui/main_window/clickable_label.h"
#include "ui/main_window/help_overlay.h"
#include "ui/main_window/hint_words.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/shape_widget.h"
#include "ui/picture.h"
#include "ui/utf8_text.h"
#include "ui/window_placement.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolTip>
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
    setPalette(designPalette(QGuiApplication::palette()));
    setAutoFillBackground(true);
    buildLayout();
    buildKeyboard();
}

// The desktop's scheme may change while the program runs. Children that
// fill with a role of the window's palette follow by themselves; the rows
// that are not highlighted hold the form colour, so they are set again. A
// desktop may go on to give every widget its own scheme's palette once the
// change is out (qt6ct does, in the same call), so the window's colours are
// put back once more after it.
bool MainWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
    case QEvent::ThemeChange:
        followDesktopColours();
        QMetaObject::invokeMethod(this, &MainWindow::followDesktopColours, Qt::QueuedConnection);
        break;
    default: break;
    }
    return QWidget::event(event);
}

void MainWindow::followDesktopColours()
{
    setPalette(designPalette(QGuiApplication::palette()));
    for (ClickableLabel *caption : m_captions) {
        if (caption && ownBackground(caption) != toQColor(NamedColour::Yellow))
            setBackground(caption, formColour(palette()));
    }
    restoreOwnColours(*this);
}

void MainWindow::selectRoot(RootNote root)
{
    hideHelp();
    const BasePreset &base = basePreset(root);
    const QColor nameColour = toQColor(base.nameColour);
    setTextColour(m_chordNameBox, nameColour);
    setNameAndSpokenLine(fromUtf8(base.letter), fromUtf8(base.spoken));
    for (RootNote r : kAllRoots) {
        setBackground(m_rootButtons[static_cast<std::size_t>(r)],
                      toQColor(r == root ? NamedColour::Yellow : NamedColour::Silver));
    }
    highlightRow(0); // the base chord counts as selected
    m_board->showDiagram(base.diagram);

    // Every one of the ten rows is written, so none needs emptying first.
    const RootPreset &rows = listPreset(root);
    for (int i = 0; i < kListRowCount; ++i) {
        const ListRowPreset &preset = rows[std::size_t(i)];
        QLabel *caption = m_captions[std::size_t(i)];
        QLabel *hint = m_hints[std::size_t(i)];
        setTextColour(caption, nameColour);
        setShownText(caption, fromUtf8(preset.caption));
        setShownText(hint, fromUtf8(preset.hint));
        if (preset.hintColour)
            setTextColour(hint, toQColor(*preset.hintColour));
    }
    updateRowFocus();
    tellListenersTheListChanged();
    announceChord();
}

void MainWindow::showStringName(GuitarString string)
{
    hideHelp();
    setNameAndSpokenLine({}, fromUtf8(lookOf(string).name) + QStringLiteral(" - Saite"));
    m_announcer->announce([this] { return Announcer::Message{m_spokenLine->text(), {}}; });
}

// Text colours stay as they are: they do not show on empty labels, and the
// next root selection sets them again.
void MainWindow::resetAll()
{
    hideHelp();
    setNameAndSpokenLine({}, {});
    highlightRow(std::nullopt);
    for (ClickableLabel *button : m_rootButtons)
        setBackground(button, toQColor(NamedColour::Silver));
    m_board->showDiagram(BlankDiagram);
    clearList();
    m_announcer->announce([this] {
        return Announcer::Message{QStringLiteral("Alles zurückgesetzt."),
                                  describeBoard(m_board->elements())};
    });
}

// The row's caption is all the handler knows of what is selected.
void MainWindow::selectRow(int row)
{
    hideHelp();
    highlightRow(row);
    const QLabel *caption = m_captions[std::size_t(row)];
    if (const auto entry = lookup(row, caption->text().toStdString())) {
        setNameAndSpokenLine(fromUtf8(entry->caption), fromUtf8(entry->spoken));
        m_board->showDiagram(entry->diagram);
        announceChord();
    }
}

// Over the board, until it or any other control is clicked.
void MainWindow::showHelp()
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = crlf;
    for (const char *line : layout::kHelpLines)
        text += QString::fromUtf8(line) + crlf;
    setBackground(m_helpOverlay, toQColor(NamedColour::Olive));
    m_helpOverlay->setText(text);
    m_helpOverlay->adjustSize();
    m_helpOverlay->show();
    m_announcer->announce([this] { return Announcer::Message{m_helpOverlay->readableText(), {}}; });
}

void MainWindow::hideHelp() { m_helpOverlay->hide(); }

// The address is a build setting; the desktop picks the browser. What it
// answers is of no concern to a beginner, so nothing is reported.
void MainWindow::openHomePage()
{
    hideHelp();
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("http://") + QString::fromUtf8(settings::kHomePage)));
}

void MainWindow::requestAbout()
{
    hideHelp();
    emit aboutRequested();
}

void MainWindow::setLinkUnderlined(bool underlined)
{
    QFont font = m_link->font();
    font.setUnderline(underlined);
    m_link->setFont(font);
}

// Rows 0 to 6 can be highlighted; rows 7 to 9 never are.
void MainWindow::highlightRow(std::optional<int> row)
{
    const QColor form = formColour(palette());
    for (int i = 0; i < kClickableRowCount; ++i)
        setBackground(m_captions[std::size_t(i)], i == row ? toQColor(NamedColour::Yellow) : form);
}

void MainWindow::clearList()
{
    for (int i = 0; i < kListRowCount; ++i) {
        setShownText(m_captions[std::size_t(i)], {});
        setShownText(m_hints[std::size_t(i)], {});
    }
    updateRowFocus();
    tellListenersTheListChanged();
}

void MainWindow::setNameAndSpokenLine(const QString &name, const QString &spoken)
{
    setShownText(m_chordNameBox, name);
    setShownText(m_spokenLine, spoken);
}

// What is shown now, in the words a screen reader says: the chord's name
// and how to say it, then the fingering; or that the board is empty.
void MainWindow::announceChord()
{
    m_announcer->announce([this] {
        const QString fingering = describeBoard(m_board->elements());
        if (m_chordNameBox->text().isEmpty())
            return Announcer::Message{fingering, {}};
        return Announcer::Message{
            m_chordNameBox->text() + QStringLiteral(", ") + m_spokenLine->text(), fingering};
    });
}

// A label that empties or fills also leaves or joins what screen readers see.
void MainWindow::setShownText(QLabel *label, const QString &text)
{
    const bool wasEmpty = label->text().isEmpty();
    if (auto *clickable = qobject_cast<ClickableLabel *>(label))
        clickable->setPlainText(text);
    else
        label->setText(text);
    if (QAccessible::isActive() && wasEmpty != text.isEmpty()) {
        QAccessibleEvent shown(label,
                               text.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

// The captions' descriptions carry their rows' hints; screen readers that
// keep what they read hear that they changed.
void MainWindow::tellListenersTheListChanged()
{
    if (!QAccessible::isActive())
        return;
    for (ClickableLabel *caption : m_captions) {
        QAccessibleEvent changed(caption, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

std::optional<int> MainWindow::captionRow(const QWidget *label) const
{
    const auto at = std::ranges::find(m_captions, label);
    return at == m_captions.end() ? std::nullopt : std::optional(int(at - m_captions.begin()));
}

std::optional<int> MainWindow::hintRow(const QWidget *label) const
{
    const auto at = std::ranges::find(m_hints, label);
    return at == m_hints.end() ? std::nullopt : std::optional(int(at - m_hints.begin()));
}

// The string and fret a row's hint names, in words; empty where it shows none.
QString MainWindow::hintWords(int row) const
{
    if (m_hints[std::size_t(row)]->text().isEmpty())
        return {};
    return hintInWords(m_captions[0]->text(), row, m_captions[std::size_t(row)]->text());
}

QString MainWindow::hintForListener(int row) const
{
    const QString hint = m_hints[std::size_t(row)]->text();
    const QString words = hintWords(row);
    return words.isEmpty() ? hint : hint + QStringLiteral(": ") + words;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        returnFocusToInfo();
    if (event->type() == QEvent::ToolTip) {
        if (const auto row = hintRow(qobject_cast<QWidget *>(watched)))
            return showHintWords(*row, *static_cast<QHelpEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}

// A hint names its string by colour; the tooltip names it in words.
bool MainWindow::showHintWords(int row, const QHelpEvent &event)
{
    const QString words = hintWords(row);
    if (words.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event.globalPos(), words, m_hints[std::size_t(row)]);
    return true;
}

// Back to how the window stands while only the mouse is used: Info holds the
// focus, and no focus mark shows until the keyboard moves the focus again.
void MainWindow::returnFocusToInfo()
{
    if (testAttribute(Qt::WA_KeyboardFocusChange)) {
        setAttribute(Qt::WA_KeyboardFocusChange, false);
        m_infoButton->update();
    }
    if (focusWidget() != m_infoButton)
        m_infoButton->setFocus(Qt::MouseFocusReason);
}

// Only rows that hold a chord are in the focus chain. A focused row that
// empties hands the focus to the first row, which always holds the base chord.
void MainWindow::updateRowFocus()
{
    bool focusLost = false;
    for (int i = 0; i < kClickableRowCount; ++i) {
        ClickableLabel *caption = m_captions[std::size_t(i)];
        const bool holdsChord = !caption->text().isEmpty();
        caption->setFocusPolicy(holdsChord ? Qt::TabFocus : Qt::NoFocus);
        focusLost = focusLost || (!holdsChord && caption->hasFocus());
    }
    if (focusLost) {
        if (m_captions[0]->focusPolicy() != Qt::NoFocus)
            m_captions[0]->setFocus(Qt::OtherFocusReason);
        else
            m_board->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::centreOnDesktop()
{
    if (const QScreen *screen = placement::screenForNewWindow())
        placement::centreFrameOver(*this, screen->geometry(), screen->geometry());
}

// Children are stacked in the order they are made: bands and frames at the
// bottom, then the board, the labels, the help overlay and the Info button.
void MainWindow::buildLayout()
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

    m_board = new FretboardView(this);
    connect(m_board, &FretboardView::stringChosen, this, &MainWindow::showStringName);

    auto *logo = new ClickableLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(kLogo);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setCursor(Qt::PointingHandCursor);
    logo->setPixmap(pictures::kLogo.toPixmap());
    logo->setAccessibleName(QString::fromUtf8(kLogoAccessibleName));
    connect(logo, &ClickableLabel::clicked, this, &MainWindow::requestAbout);

    for (const LabelLayout &look : kFixedLabels)
        makeLabel(look, this);
    m_helpLabel = makeLabel<ClickableLabel>(kHelpLabel, this);
    connect(m_helpLabel, &ClickableLabel::clicked, this, &MainWindow::showHelp);
    m_resetLabel = makeLabel<ClickableLabel>(kResetLabel, this);
    connect(m_resetLabel, &ClickableLabel::clicked, this, &MainWindow::resetAll);

    m_spokenLine = makeLabel(kSpokenLine, this);
    m_chordNameBox = makeLabel(kChordNameBox, this);

    m_link = makeLabel<ClickableLabel>(kLinkLabel, this);
    m_link->setLinkRole(true);
    connect(m_link, &ClickableLabel::entered, this, [this] { setLinkUnderlined(true); });
    connect(m_link, &ClickableLabel::left, this, [this] { setLinkUnderlined(false); });
    connect(m_link, &ClickableLabel::clicked, this, &MainWindow::openHomePage);

    for (RootNote root : kAllRoots) {
        const RootButtonLayout &place = kRootButtons[static_cast<std::size_t>(root)];
        auto *button = makeLabel<ClickableLabel>(kRootButton, this);
        button->setObjectName(QString::fromLatin1(place.objectName));
        button->setGeometry(place.left, kRootButton.geometry.top(), place.width,
                            kRootButton.geometry.height());
        button->setText(fromUtf8(basePreset(root).letter));
        button->setAccessibleDescription(
            QString::fromUtf8(kRootButton.accessibleDescription).arg(button->text()));
        if (place.letterColour)
            setTextColour(button, toQColor(*place.letterColour));
        connect(button, &ClickableLabel::clicked, this, [this, root] { selectRoot(root); });
        m_rootButtons[static_cast<std::size_t>(root)] = button;
    }

    for (int i = 0; i < kListRowCount; ++i) {
        const ListRowLayout &row = kListRows[std::size_t(i)];
        const auto place = [&](QLabel *label, const LabelLayout &look, const char *name) {
            label->setObjectName(QString::fromLatin1(name));
            label->setGeometry(look.geometry.translated(0, row.top));
            label->setAccessibleDescription(
                QString::fromUtf8(look.accessibleDescription).arg(i + 1));
        };
        auto *caption = makeLabel<ClickableLabel>(kCaption, this);
        place(caption, kCaption, row.captionName);
        if (row.handCursor)
            caption->setCursor(Qt::PointingHandCursor);
        if (i < kClickableRowCount)
            connect(caption, &ClickableLabel::clicked, this, [this, i] { selectRow(i); });
        auto *hint = makeLabel(kHint, this);
        place(hint, kHint, row.hintName);
        m_captions[std::size_t(i)] = caption;
        m_hints[std::size_t(i)] = hint;
    }

    m_helpOverlay = makeLabel<HelpOverlay>(kHelpOverlay, this);
    m_helpOverlay->hide();
    connect(m_helpOverlay, &ClickableLabel::clicked, this, &MainWindow::hideHelp);

    // Holds the focus at start and after every mouse click, so that Enter and
    // Space press it.
    m_infoButton = new QPushButton(QStringLiteral("Info"), this);
    m_infoButton->setObjectName(QStringLiteral("Button1"));
    m_infoButton->setGeometry(kInfoButton);
    m_infoButton->setCursor(Qt::PointingHandCursor);
    m_infoButton->setAutoDefault(true);
    m_infoButton->setFocus();
    m_infoButton->setAccessibleDescription(QString::fromUtf8(kInfoAccessibleDescription));
    connect(m_infoButton, &QPushButton::clicked, this, &MainWindow::requestAbout);

    m_announcer = new Announcer(this);
}

// Beside the design's mouse clicks: Tab and Shift+Tab through the controls
// that take clicks, in reading order (the board and the list, then the
// bottom band from left to right), letters for the roots, F1 and Escape for
// the help. Only the keyboard gives these controls the focus.
void MainWindow::buildKeyboard()
{
    QList<QWidget *> chain{m_board};
    for (int i = 0; i < kClickableRowCount; ++i)
        chain << m_captions[std::size_t(i)];
    chain << m_helpLabel << m_infoButton;
    for (ClickableLabel *button : m_rootButtons)
        chain << button;
    chain << m_resetLabel << m_link;
    for (QWidget *w : chain) {
        if (w != m_infoButton) {
            // Qt gives a text label polished while it takes the focus a text
            // document of its own, costly at start-up; polished first, the
            // label makes one only when it gets the focus, and draws the same.
            w->ensurePolished();
            w->setFocusPolicy(Qt::TabFocus);
        }
    }
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    updateRowFocus();

    for (RootNote root : kAllRoots) {
        const QChar letter = fromUtf8(basePreset(root).letter).at(0);
        for (const QKeySequence &keys : {QKeySequence(Qt::Key(letter.unicode())),
                                         QKeySequence(Qt::SHIFT | Qt::Key(letter.unicode()))}) {
            connect(new QShortcut(keys, this), &QShortcut::activated, this,
                    [this, root] { selectRoot(root); });
        }
    }
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, &MainWindow::showHelp);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this,
            &MainWindow::hideHelp);

    // Mouse clicks anywhere in the window leave the focus on Info.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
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
