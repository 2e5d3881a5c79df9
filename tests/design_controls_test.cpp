// The design's controls draw their text with exactly the pixels a QLabel of
// plain text draws, for every look the windows give them, and Qt's push
// button with the design's palette as it drew on a window holding that palette.
#include "ui/about_box/about_box_layout.h"
#include "ui/design_button.h"
#include "ui/design_label.h"
#include "ui/design_push_button.h"
#include "ui/label_layout.h"
#include "ui/main_window/main_window_layout.h"

#include <QLabel>
#include <QTest>

using namespace griffkompass;
using namespace griffkompass::layout;

namespace {

// A surface under the controls that none of them fills with.
const QColor kUnder(0x12, 0x34, 0x56);

// The odd colour makes a fill that is missing or reaches too far show up in the images: pixels a
// control leaves alone come out as #123456. The other roles stay the desktop's, and a child
// without a palette of its own inherits them. The owner remains the caller's; the pointer returned
// is only its address.
QWidget *surface(QWidget &owner, const QPalette &desktop)
{
    QPalette under = desktop;
    under.setColor(QPalette::Window, kUnder);
    owner.setPalette(under);
    owner.setAutoFillBackground(true);
    owner.setFixedSize(300, 80);
    return &owner;
}

// How the windows set a label up before they drew their own controls: a
// QLabel of plain text with its colours in its palette.
QLabel *asQLabel(const LabelLayout &look, const QString &text, const QPalette &desktop,
                 QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Left on QLabel's default format, a text that looks like markup would be laid out as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(designFont(look.font.family, look.font.pixelSize, look.font.bold));
    label->setAlignment(look.alignment);
    const DesktopColours colours = desktopColours(desktop);
    QPalette p = desktop;
    // A look without a fill leaves the label transparent, so the surface colour must show through
    // around its text.
    if (const auto fill = fillOf(look.fill, DesktopColour::Form)) {
        label->setAutoFillBackground(true);
        p.setColor(QPalette::Window, toQColor(*fill, colours));
    }
    p.setColor(QPalette::WindowText, toQColor(inkOf(look), colours));
    label->setPalette(p);
    return label;
}

// No palette is set here, unlike in asQLabel: the control has to find the desktop's colours in
// what it inherits from the surface and resolve fill and ink itself.
template <typename Control>
Control *asDesignControl(const LabelLayout &look, const QString &text, QWidget *parent)
{
    auto *control = new Control(parent);
    control->setText(text);
    control->setFont(designFont(look.font.family, look.font.pixelSize, look.font.bold));
    control->setAlignment(look.alignment);
    control->setFill(fillOf(look.fill, DesktopColour::Form));
    control->setInk(inkOf(look));
    return control;
}

// The control alone on the surface, at the size the window gives it.
template <typename Make> QImage drawn(Make make, const QRect &place, const QPalette &desktop)
{
    // The owner lives on the stack and deletes the control with it, so make must parent the
    // control to the widget it is given.
    QWidget owner;
    QWidget *control = make(surface(owner, desktop));
    // A look with an empty rectangle takes its size from the control's own size hint, which brings
    // the hint into the comparison as well.
    if (place.isEmpty()) {
        control->move(4, 4);
        control->adjustSize();
    } else {
        // Only the size of the place counts. A box of 49 by 22 lands at (4, 4) wherever its window
        // has it, so it fits the 300 by 80 surface.
        control->setGeometry(QRect(QPoint(4, 4), place.size()));
    }
    return owner.grab().toImage();
}

QPalette darkDesktop()
{
    QPalette p(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::WindowText, Qt::white);
    return p;
}

} // namespace

// Qt Test pairs each test with its table by name, so a slot and its _data twin must be renamed
// together. The windows are grabbed without being shown.
class DesignControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void textIsDrawnAsALabelDrewIt_data()
    {
        QTest::addColumn<const LabelLayout *>("look");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dark");

        // The table keeps the address of the look, so the loop must go by reference; the address
        // of a copy would dangle by the time the test runs.
        for (const LabelLayout &look : kFixedLabels)
            QTest::newRow(look.name) << &look << QString::fromUtf8(look.text) << false;
        QTest::newRow("chord name") << &kChordNameBox << "D7j" << false;
        QTest::newRow("spoken line") << &kSpokenLine << "sprich: D sieben" << false;
        QTest::newRow("spoken, dark desktop") << &kSpokenLine << "e' - Saite" << true;
        QTest::newRow("caption") << &kCaption << "H7" << false;
        QTest::newRow("caption, dark desktop") << &kCaption << "Dm" << true;
        QTest::newRow("hint") << &kHint << "plus grüne 1" << false;
        // Text that overflows has to be cut off at the same pixel too.
        QTest::newRow("hint wider than its box") << &kHint << "plus gelbe 1 und noch mehr" << false;
        QTest::newRow("root button") << &kRootButton << "H" << false;
        QTest::newRow("reset, right-aligned") << &kResetLabel << "Alles zurücksetzen! " << false;
        QTest::newRow("help mark") << &kHelpLabel << "?" << false;
        QTest::newRow("link, sized to its text")
            << &kLinkLabel << QString::fromUtf8(kLinkLabel.text) << false;
        for (const LabelLayout &look : about::kLabels)
            QTest::newRow(look.name) << &look << QString::fromUtf8(look.text) << false;
    }

    void textIsDrawnAsALabelDrewIt()
    {
        QFETCH(const LabelLayout *, look);
        QFETCH(QString, text);
        QFETCH(bool, dark);
        const QPalette desktop = dark ? darkDesktop() : QApplication::palette();
        // One QLabel image serves as the reference for both controls, each drawn on a fresh
        // surface with the same desktop palette.
        const QImage label =
            drawn([&](QWidget *parent) { return asQLabel(*look, text, desktop, parent); },
                  look->geometry, desktop);
        QCOMPARE(
            drawn(
                [&](QWidget *parent) { return asDesignControl<DesignLabel>(*look, text, parent); },
                look->geometry, desktop),
            label);
        QCOMPARE(
            drawn(
                [&](QWidget *parent) { return asDesignControl<DesignButton>(*look, text, parent); },
                look->geometry, desktop),
            label);
    }

    // A setter stores and repaints; the colour is the desktop's at paint time.
    void coloursFollowTheDesktopWhenPainted()
    {
        // The fill is set once and the palette then changed twice. Form must give a new colour
        // each time without another setFill, while the named red stays #ff0000.
        DesignLabel label;
        label.setFill(DesktopColour::Form);
        label.setInk(NamedColour::Red);
        label.setPalette(QApplication::palette());
        QCOMPARE(*label.shownFill(), formColour(QApplication::palette()));
        label.setPalette(darkDesktop());
        QCOMPARE(label.shownFill()->name(), "#b4b4b4"); // the classic grey under a dark scheme
        QCOMPARE(label.shownInk().name(), "#ff0000");
        label.setFill(std::nullopt);
        QVERIFY(!label.shownFill());
    }

    // The olive flag changes both the window's colour and the fill handed to the button.
    void pushButtonIsDrawnAsOnAWindowWithTheDesignPalette_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("olive");
        QTest::newRow("Info") << false << false;
        QTest::newRow("Info, dark desktop") << true << false;
        QTest::newRow("OK on olive") << false << true;
    }

    void pushButtonIsDrawnAsOnAWindowWithTheDesignPalette()
    {
        QFETCH(bool, dark);
        QFETCH(bool, olive);
        const QPalette desktop = dark ? darkDesktop() : QApplication::palette();
        const QRect place{4, 4, 49, 25};

        // The reference is a plain QPushButton that inherits the whole design palette from its
        // window.
        QWidget before;
        QPalette design = designPalette(desktop);
        if (olive)
            design.setColor(QPalette::Window, toQColor(NamedColour::Olive));
        before.setPalette(design);
        before.setFixedSize(60, 40);
        (new QPushButton(QStringLiteral("Info"), &before))->setGeometry(place);

        // The window under it is filled as before; the button reads the rest.
        QWidget now;
        // Only the Window role is taken from the design here. The remaining roles are the
        // desktop's, so a button that merely inherited them would differ from the reference
        // wherever the two palettes do.
        QPalette under = desktop;
        under.setColor(QPalette::Window, design.color(QPalette::Window));
        now.setPalette(under);
        now.setFixedSize(60, 40);
        const auto fill = olive ? std::optional(NamedColour::Olive) : std::nullopt;
        (new DesignPushButton(QStringLiteral("Info"), fill, &now))->setGeometry(place);
        // Just the button's 49 by 25 pixels are compared, including any at its edge where the
        // window shows through; hence the equal Window colours.
        QCOMPARE(now.grab(place).toImage(), before.grab(place).toImage());
    }
};

// Widgets need the QApplication this macro creates. The moc file comes last because the class it
// describes is defined in this source file.
QTEST_MAIN(DesignControlsTest)
#include "design_controls_test.moc"
