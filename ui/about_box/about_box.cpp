#include "about_box.h"

#include "build_settings.h"
#include "design_colours.h"
#include "design_fonts.h"
#include "window_placement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace griffkompass {

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, QPoint at, const QString &text,
                  const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    label->setAutoFillBackground(true);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info Tonello System"));
    setFixedSize(kClientSize);
    setLayoutDirection(Qt::LeftToRight);
    // Closing the main window ends the program even while this box is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(designFont(FontFamily::MsSansSerif, 11));
    setBackground(this, toQColor(NamedColour::Olive));
    setAutoFillBackground(true);
}

// Made at the first showing: a box that may never be shown costs no fonts
// and no picture at start-up.
void AboutBox::buildControls()
{
    const QFont windowFont = font();
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(8, 8, 105, 97);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setPixmap(QPixmap(QStringLiteral(":/logo.jpg"), "JPG"));

    auto *description =
        makeLabel(this, "Label1", {120, 8},
                  QStringLiteral("Ein Griffkompass für den Anfangsunterricht Gitarre"), windowFont);
    description->resize(257, 17);

    auto *freeware = makeLabel(this, "Label5", {120, 24}, QStringLiteral("Freeware"),
                               designFont(FontFamily::MsSansSerif, 19, true));
    setTextColour(freeware, toQColor(NamedColour::Yellow));

    makeLabel(this, "Label2", {120, 56}, QString::fromUtf8(settings::kContactEmail), windowFont);
    makeLabel(this, "Label3", {120, 72}, QString::fromUtf8(settings::kMakerWebAddress), windowFont);
    makeLabel(this, "Label4", {120, 88}, QString::fromUtf8(settings::kCopyright), windowFont);

    auto *version = makeLabel(this, "Label6", {280, 88}, QStringLiteral("Version 1.0"),
                              designFont(FontFamily::TimesNewRoman, 11));
    version->resize(89, 17);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(version, toQColor(NamedColour::Yellow));

    // The only control that takes the focus, so Enter and Space press it.
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(280, 60, 90, 25);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    ok->setFocus();
    // OK only hides the box; it stays for the next showing.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

void AboutBox::showAbout()
{
    if (!m_built) {
        m_built = true;
        buildControls();
    }
    if (!m_placed) {
        m_placed = true;
        const QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr;
        const QRect desktop = screen ? screen->virtualGeometry() : QRect();
        const QRect owner = parentWidget() ? parentWidget()->frameGeometry() : desktop;
        placement::centreFrameOver(*this, owner, desktop);
    }
    show();
    raise();
    activateWindow();
}

} // namespace griffkompass
