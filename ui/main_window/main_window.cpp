#include "main_window.h"

#include "build_settings.h"
#include "chord_catalogue.h"
#include "clickable_label.h"
#include "design_colours.h"
#include "fretboard_view.h"
#include "help_overlay.h"
#include "label_layout.h"
#include "main_window_layout.h"
#include "shape_widget.h"
#include "utf8_text.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace griffkompass {

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Griffkompass - Tonello System"));
    setFixedSize(kClientSize);
    setFont(designFont(FontFamily::MsSansSerif, 11));
    setPalette(designPalette(QGuiApplication::palette()));
    setAutoFillBackground(true);
    buildLayout();
}

// The desktop's scheme may change while the program runs. Children that
// fill with a role of the window's palette follow by themselves; the rows
// that are not highlighted hold the form colour, so they are set again.
bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange) {
        setPalette(designPalette(QGuiApplication::palette()));
        for (ClickableLabel *caption : m_captions) {
            if (caption->palette().color(QPalette::Window) != toQColor(NamedColour::Yellow))
                setBackground(caption, formColour(palette()));
        }
    }
    return QWidget::event(event);
}

// Children are stacked in the order they are made: bands and frames at the
// bottom, then the board, the labels, the help overlay and the Info button.
void MainWindow::buildLayout()
{
    using namespace layout;

    makeLabel(kLeftBand, this);
    makeLabel(kBottomBand, this);
    for (const FrameLayout &frame : kFrames) {
        auto *shape = new ShapeWidget(frame.rounded ? ShapeWidget::Kind::RoundedRectangle
                                                    : ShapeWidget::Kind::Rectangle,
                                      toQColor(NamedColour::White), this);
        shape->setObjectName(QString::fromLatin1(frame.objectName));
        shape->setGeometry(frame.geometry);
    }

    m_board = new FretboardView(this);
    connect(m_board, &FretboardView::stringClicked, this, &MainWindow::nameString);

    auto *logo = new ClickableLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(kLogo);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setCursor(Qt::PointingHandCursor);
    logo->setPixmap(QPixmap(QStringLiteral(":/logo.jpg"), "JPG"));
    logo->setAccessibleName(QString::fromUtf8(kLogoAccessibleName));
    connect(logo, &ClickableLabel::clicked, this, &MainWindow::requestAbout);

    for (const LabelLayout &look : kFixedLabels)
        makeLabel(look, this);
    auto *helpLabel = makeLabel<ClickableLabel>(kHelpLabel, this);
    connect(helpLabel, &ClickableLabel::clicked, this, &MainWindow::showHelp);
    auto *resetLabel = makeLabel<ClickableLabel>(kResetLabel, this);
    connect(resetLabel, &ClickableLabel::clicked, this, &MainWindow::resetAll);

    m_spokenLine = makeLabel(kSpokenLine, this);
    m_chordNameBox = makeLabel(kChordNameBox, this);

    m_link = makeLabel<ClickableLabel>(kLinkLabel, this);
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
        button->setAccessibleName(
            QString::fromUtf8(kRootButton.accessibleName).arg(button->text()));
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
            label->setAccessibleName(QString::fromUtf8(look.accessibleName).arg(i + 1));
        };
        auto *caption = makeLabel<ClickableLabel>(kCaption, this);
        place(caption, kCaption, row.captionName);
        // Row 6 takes clicks, but shows the arrow.
        if (i < 6)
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

    // The only control that takes the keyboard focus: Enter and Space press it.
    m_infoButton = new QPushButton(QStringLiteral("Info"), this);
    m_infoButton->setObjectName(QStringLiteral("Button1"));
    m_infoButton->setGeometry(kInfoButton);
    m_infoButton->setCursor(Qt::PointingHandCursor);
    m_infoButton->setAutoDefault(true);
    m_infoButton->setFocus();
    m_infoButton->setAccessibleName(QString::fromUtf8(kInfoAccessibleName));
    connect(m_infoButton, &QPushButton::clicked, this, &MainWindow::requestAbout);
}

void MainWindow::centreOnDesktop()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(centredTopLeft(screen->virtualGeometry(), frameGeometry().size()));
}

QPoint MainWindow::centredTopLeft(const QRect &desktop, QSize window)
{
    QRect frame(QPoint(0, 0), window);
    frame.moveCenter(desktop.center());
    return {std::max(frame.left(), desktop.left()), std::max(frame.top(), desktop.top())};
}

void MainWindow::hideHelp() { m_helpOverlay->hide(); }

void MainWindow::requestAbout()
{
    hideHelp();
    emit aboutRequested();
}

QString MainWindow::helpText()
{
    static const char *const lines[] = {
        "   Der Griffkompass von Tonello hilft dir beim Erlernen der ersten Akkorde.   ",
        "",
        "   Merke dir als kleine Eselsbrücke:",
        "   Bei den Akkorden oben rechts, ändert sich immer nur ein Ton - im Vergleich zum "
        "Grundakkord.   ",
        "",
        "   X - vor einer Saite - Ton darf nicht gespielt werden",
        "   (X) - Lass deine Ohren entscheiden, ob du ihn mitspielst oder nicht. ",
        "",
        "   Klick mich und ich bin  wieder weg!",
    };
    const QString crlf = QStringLiteral("\r\n");
    QString text = crlf;
    for (const char *line : lines)
        text += QString::fromUtf8(line) + crlf;
    return text;
}

// Over the board, until it or any other control is clicked.
void MainWindow::showHelp()
{
    setBackground(m_helpOverlay, toQColor(NamedColour::Olive));
    m_helpOverlay->setText(helpText());
    m_helpOverlay->adjustSize();
    m_helpOverlay->show();
}

void MainWindow::setLinkUnderlined(bool underlined)
{
    QFont font = m_link->font();
    font.setUnderline(underlined);
    m_link->setFont(font);
}

// The address is a build setting; the desktop picks the browser. What it
// answers is of no concern to a beginner, so nothing is reported.
void MainWindow::openHomePage()
{
    hideHelp();
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("http://") + QString::fromUtf8(settings::kHomePage)));
}

// Rows 0 to 6 can be highlighted; rows 7 to 9 never are.
void MainWindow::highlightRow(std::optional<int> row)
{
    for (int i = 0; i < kClickableRowCount; ++i) {
        setBackground(m_captions[std::size_t(i)],
                      i == row ? toQColor(NamedColour::Yellow) : formColour(palette()));
    }
}

void MainWindow::clearList()
{
    for (int i = 0; i < kListRowCount; ++i) {
        m_captions[std::size_t(i)]->clear();
        m_hints[std::size_t(i)]->clear();
    }
}

void MainWindow::setNameAndSpokenLine(const QString &name, const QString &spoken)
{
    m_chordNameBox->setText(name);
    m_spokenLine->setText(spoken);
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
        caption->setText(fromUtf8(preset.caption));
        hint->setText(fromUtf8(preset.hint));
        if (preset.hintColour)
            setTextColour(hint, toQColor(*preset.hintColour));
    }
}

void MainWindow::nameString(GuitarString string)
{
    hideHelp();
    setNameAndSpokenLine({}, fromUtf8(lookOf(string).name) + QStringLiteral(" - Saite"));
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
    }
}

} // namespace griffkompass
