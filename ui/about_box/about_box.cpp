#include "ui/about_box/about_box.h"

#include "ui/about_box/about_box_layout.h"
#include "ui/design_colours.h"
#include "ui/design_fonts.h"
#include "ui/design_push_button.h"
#include "ui/label_layout.h"
#include "ui/picture.h"
#include "ui/window_placement.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace griffkompass {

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
    setAttribute(Qt::WA_OpaquePaintEvent); // paintEvent fills it all
}

// The olive fill is the box's own; its texts' colour comes from the desktop.
void AboutBox::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), toQColor(NamedColour::Olive));
}

// Made at the first showing: a box that may never be shown costs no fonts
// and no picture at start-up.
void AboutBox::buildControls()
{
    using namespace layout::about;

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setGeometry(kLogo);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setPixmap(pictures::kLogo.toPixmap());
    logo->setAccessibleName(QString::fromUtf8(kLogoAccessibleName));

    for (const layout::LabelLayout &look : kLabels)
        layout::makeLabel(look, this, NamedColour::Olive);

    // The only control that takes the focus, so Enter and Space press it.
    auto *ok = new DesignPushButton(QStringLiteral("OK"), NamedColour::Olive, this);
    ok->setObjectName(QString::fromLatin1(kOkButtonName));
    ok->setGeometry(kOkButton);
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

#include "moc_about_box.cpp"
