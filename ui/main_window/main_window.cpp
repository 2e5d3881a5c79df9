#include "main_window.h"

#include "build_settings.h"
#include "chord_catalogue.h"
#include "clickable_label.h"
#include "design_colours.h"
#include "fretboard_view.h"
#include "help_overlay.h"
#include "main_window_layout.h"
#include "shape_widget.h"
#include "window_placement.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace griffkompass {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QFont fontOf(const layout::FontChoice &font)
{
    return designFont(font.family, font.pixelSize, font.bold);
}

template <typename Label = QLabel>
Label *makeLabel(const layout::LabelLayout &look, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setObjectName(QString::fromLatin1(look.objectName));
    if (look.text)
        label->setText(QString::fromUtf8(look.text));
    label->setFont(fontOf(look.font));
    label->setAlignment(look.alignment);
    label->setTextFormat(Qt::PlainText);
    if (look.geometry.isEmpty())
        label->move(look.geometry.topLeft());
    else
        label->setGeometry(look.geometry);

    switch (look.fill) {
    case layout::Fill::Transparent: break;
    case layout::Fill::Form: label->setAutoFillBackground(true); break;
    case layout::Fill::ThreeDLight:
        label->setAutoFillBackground(true);
        setBackground(label, threeDLightColour(parent->palette()));
        break;
    case layout::Fill::Colour:
        label->setAutoFillBackground(true);
        setBackground(label, toQColor(look.background));
        break;
    }
    if (look.textColour)
        setTextColour(label, toQColor(*look.textColour));
    if (look.handCursor)
        label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Griffkompass - Tonello System"));
    setFixedSize(kClientSize);
    // The fixed layout reads left to right, also under -reverse or a
    // right-to-left language.
    setLayoutDirection(Qt::LeftToRight);
    setFont(designFont(FontFamily::MsSansSerif, 11));
    setAutoFillBackground(true);
    buildLayout();
}

// Children are stacked in the order they are made: bands and frames at the
// bottom, then the board, the labels, the help overlay and the Info button.
void MainWindow::buildLayout()
{
    using namespace layout;

    for (const LabelLayout &band : kBands)
        makeLabel(band, this);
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
    connect(logo, &ClickableLabel::clicked, this, &MainWindow::requestAbout);

    // Labels with a hand cursor take clicks.
    for (const LabelLayout &look : kFixedLabels) {
        if (look.handCursor)
            makeLabel<ClickableLabel>(look, this);
        else
            makeLabel(look, this);
    }
    findChild<QLabel *>(QStringLiteral("Label65"))
        ->setText(QString::fromUtf8(settings::kCopyright));
    connect(findChild<ClickableLabel *>(QStringLiteral("Label4")), &ClickableLabel::clicked, this,
            &MainWindow::resetAll);
    connect(findChild<ClickableLabel *>(QStringLiteral("Label83")), &ClickableLabel::clicked, this,
            &MainWindow::showHelp);

    m_spokenLine = makeLabel(kSpokenLine, this);
    m_chordNameBox = makeLabel(kChordNameBox, this);

    m_link = makeLabel<ClickableLabel>(kLinkLabel, this);
    m_link->setText(QString::fromUtf8(settings::kHomePage));
    m_link->adjustSize();
    connect(m_link, &ClickableLabel::entered, this, [this] { setLinkUnderlined(true); });
    connect(m_link, &ClickableLabel::left, this, [this] { setLinkUnderlined(false); });
    connect(m_link, &ClickableLabel::clicked, this, &MainWindow::openHomePage);

    for (RootNote root : kAllRoots) {
        const RootButtonLayout &look = kRootButtons[static_cast<std::size_t>(root)];
        const LabelLayout label{look.objectName,
                                {look.left, kRootButtonTop, look.width, kRootButtonHeight},
                                basePreset(root).letter.data(),
                                kRootButtonFont,
                                kLeft,
                                Fill::Colour,
                                NamedColour::Silver,
                                look.letterColour,
                                true};
        auto *button = makeLabel<ClickableLabel>(label, this);
        connect(button, &ClickableLabel::clicked, this, [this, root] { selectRoot(root); });
        button->setAccessibleName(QStringLiteral("Grundton ") + qs(basePreset(root).letter));
        m_rootButtons[static_cast<std::size_t>(root)] = button;
    }

    for (int i = 0; i < kListRowCount; ++i) {
        const ListRowLayout &row = kListRows[std::size_t(i)];
        const bool clickable = i < kClickableRowCount;
        const bool handCursor = i < 6; // row 6 takes clicks, but shows the arrow
        const LabelLayout caption{row.captionName,
                                  kCaptionBox.translated(0, row.top),
                                  "",
                                  kCaptionFont,
                                  kLeft,
                                  Fill::Form,
                                  {},
                                  {},
                                  handCursor};
        const LabelLayout hint{row.hintName, kHintBox.translated(0, row.top),
                               "",           kHintFont,
                               kLeft,        Fill::Form,
                               {},           NamedColour::Red,
                               false};
        m_captions[std::size_t(i)] = makeLabel<ClickableLabel>(caption, this);
        m_hints[std::size_t(i)] = makeLabel(hint, this);
        m_captions[std::size_t(i)]->setAccessibleName(
            QStringLiteral("Akkord, Zeile %1").arg(i + 1));
        m_hints[std::size_t(i)]->setAccessibleName(QStringLiteral("Hinweis, Zeile %1").arg(i + 1));
        if (clickable)
            connect(m_captions[std::size_t(i)], &ClickableLabel::clicked, this,
                    [this, i] { selectRow(i); });
    }

    m_helpOverlay = makeLabel<HelpOverlay>(kHelpOverlay, this);
    m_helpOverlay->hide();
    connect(m_helpOverlay, &ClickableLabel::clicked, this, &MainWindow::hideHelp);

    // The only control that takes the keyboard focus: Enter and Space press it.
    auto *info = new QPushButton(QStringLiteral("Info"), this);
    info->setObjectName(QStringLiteral("Button1"));
    info->setGeometry(kInfoButton);
    info->setCursor(Qt::PointingHandCursor);
    info->setAutoDefault(true);
    info->setFocus();
    connect(info, &QPushButton::clicked, this, &MainWindow::requestAbout);

    // For screen readers; labels with a text of their own are read by it.
    const std::pair<const char *, const char *> accessibleNames[] = {
        {"Label76", "Akkordname"},
        {"Label62", "Aussprache"},
        {"Image1", "Logo, zeigt Informationen zum Programm"},
        {"Label83", "Hilfe anzeigen"},
        {"Label84", "Hilfetext"},
        {"Label4", "Alles zurücksetzen"},
        {"Label63", "Homepage öffnen"},
        {"Button1", "Informationen zum Programm"},
    };
    for (const auto &[objectName, name] : accessibleNames)
        findChild<QWidget *>(QString::fromLatin1(objectName))
            ->setAccessibleName(QString::fromUtf8(name));
}

void MainWindow::centreOnDesktop()
{
    if (const QScreen *screen = placement::screenForNewWindow())
        placement::centreFrameOver(*this, screen->geometry(), screen->geometry());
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
    setNameAndSpokenLine(qs(base.letter), qs(base.spoken));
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
        caption->setText(qs(preset.caption));
        hint->setText(qs(preset.hint));
        if (preset.hintColour)
            setTextColour(hint, toQColor(*preset.hintColour));
    }
}

void MainWindow::nameString(GuitarString string)
{
    hideHelp();
    setNameAndSpokenLine({}, qs(lookOf(string).name) + QStringLiteral(" - Saite"));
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
        setNameAndSpokenLine(qs(entry->caption), qs(entry->spoken));
        m_board->showDiagram(entry->diagram);
    }
}

} // namespace griffkompass
