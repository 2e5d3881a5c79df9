// The help overlay, the home-page link, the Info button, the logo and the
// about box, driven through the program's own start-up wiring.
#include "designed_controls.h"
#include "program_fixture.h"
#include "ui/build_settings.h"
#include "ui/main_window/help_overlay.h"
#include "url_catcher.h"
#include "widget_test_support.h"
#include "window_state.h"

#include <QAccessible>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <tuple>
#include <utility>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

// A pixmap's pixels in one format, whatever format it keeps them in.
QImage pixelsOf(const QPixmap &pixmap)
{
    // QImage's comparison takes the pixel format into account, so an indexed PNG and the same
    // picture held in a pixmap would differ without this common format.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so each row works on a program started
// for it. The checks drive real widgets, found by object name, and read the result back from their
// state, from grabbed pixels, from the URLs caught or through the accessibility interface. The
// test functions run in the order they are declared here.
class HelpAndAboutTest : public QObject
{
    Q_OBJECT

    ProgramFixture m_program;
    // Lives as long as the test object, not just one row, so init() has to empty its list.
    // Otherwise an address opened in one row would be counted in the next.
    UrlCatcher m_catcher;

    MainWindow &form() { return m_program.mainWindow(); }
    AboutBox &about() { return m_program.aboutBox(); }
    QWidget *label(const char *name) { return labelNamed(form(), name); }
    QWidget *controlNamed(const QString &name)
    {
        // Looks for a plain QWidget, so one data column can name the Info push button, the logo or
        // a label. It gives null when no direct child of the main window has the name.
        return form().findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    }
    HelpOverlay *overlay() { return form().findChild<HelpOverlay *>(kHelpOverlay); }
    QPushButton *infoButton() { return form().findChild<QPushButton *>(kInfoButton); }
    // Null until showAbout() has run once, because the box has no controls before that. A test
    // must show the box before it uses this.
    QPushButton *okButton() { return about().findChild<QPushButton *>(kOkButton); }

private slots:
    void init()
    {
        m_catcher.urls.clear();
        QVERIFY(m_program.start());
    }
    void cleanup() { m_program.stop(); }

    void helpShowsTheExactTextOnOlive()
    {
        click(label(kHelpLabel));
        // The second click must neither stack another overlay on the first nor toggle the help
        // off. The next two checks cover one case each.
        click(label(kHelpLabel));
        QCOMPARE(form().findChildren<QWidget *>(kHelpOverlay).size(), 1);
        QVERIFY(overlay()->isVisible());
        QCOMPARE(overlay()->text(), kHelpText);
        QCOMPARE(background(overlay()), "#808000");
        QCOMPARE(overlay()->pos(), QPoint(60, 120));

        // An empty line first, then the nine lines; the last break adds none.
        const QStringList lines = overlay()->lines();
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.first(), QString());
        QCOMPARE(lines.last(), "   Klick mich und ich bin  wieder weg!");
        // Taken from the overlay's own font, so the expected size follows whichever font the
        // machine supplies instead of a fixed number of pixels.
        const QFontMetrics metrics(overlay()->font());
        QCOMPARE(overlay()->height(), 10 * metrics.height());
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // The width must equal the longest line exactly, with no margin, just as the height is ten
        // line heights and nothing more.
        QCOMPARE(overlay()->width(), widest);
        QVERIFY(metrics.horizontalAdvance(lines[1]) >
                metrics.horizontalAdvance(lines[1].trimmed()));
    }

    void helpCoversTheBoardAndLeavesItAsItWas()
    {
        // A chosen root fills the window first, so that the comparison below would notice if
        // showing the help cleared or changed any of it.
        form().selectRoot(RootNote::D);
        const QStringList before = windowState(form());
        click(label(kHelpLabel));
        const QImage image = grabImage(form());
        // The overlay's empty first line over fret wire 3.
        QCOMPARE(pixelAt(image, {380, 137}), QColor("#808000"));
        // The help's own entry is the last one in the state list. It is taken off here and left
        // out of the earlier list too, so that everything else can be compared in one go.
        QStringList after = windowState(form());
        QCOMPARE(after.takeLast(), "help: shown");
        QCOMPARE(after, before.mid(0, before.size() - 1));
    }

    void clickOnTheOverlayHidesItAndQuestionMarkShowsItAgain()
    {
        click(label(kHelpLabel));
        click(overlay());
        QVERIFY(!overlay()->isVisible());
        click(label(kHelpLabel));
        QVERIFY(overlay()->isVisible());
        // Colour and text are checked again because the overlay has been hidden in between and
        // must come back unchanged.
        QCOMPARE(background(overlay()), "#808000");
        QCOMPARE(overlay()->text(), kHelpText);
    }

    void otherControlsHideTheOverlay_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("link") << kLinkLabel;
        QTest::newRow("Info") << kInfoButton;
        QTest::newRow("logo") << kLogo;
    }
    void otherControlsHideTheOverlay()
    {
        QFETCH(QString, control);
        click(label(kHelpLabel));
        // Each control also does its own work on this click. The link's address ends up in
        // m_catcher, and the other two rows open the about box.
        click(controlNamed(control));
        QVERIFY(!overlay()->isVisible());
    }

    void linkUnderlinesUnderTheMouseOnly()
    {
        QWidget *link = label(kLinkLabel);
        QFont styled = link->font();
        styled.setItalic(true); // another style bit, which hovering must keep
        link->setFont(styled);
        // Read after setFont(), so the copy includes the italic bit. The last comparison then
        // fails if leaving restores some stock font instead of the one the label had.
        const QFont before = link->font();

        // The events are sent straight to the label, so the test does not depend on where the real
        // mouse pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), link->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(link, &enter);
        QVERIFY(link->font().underline());
        QVERIFY(link->font().italic());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->font(), before);
    }

    void linkOpensTheHomePageAndNothingElse()
    {
        form().selectRoot(RootNote::A);
        const QStringList before = windowState(form());
        click(label(kLinkLabel));
        // The address as configured, to the letter: no slash or scheme change added.
        const QString homePage = "http://" + QString::fromUtf8(settings::kHomePage);
        QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl(homePage)});
        QCOMPARE(m_catcher.urls.first().toString(), homePage);
        // The root chosen above must survive the click, and comparing the whole state shows that
        // no other part of the window reacted either.
        QCOMPARE(windowState(form()), before);
        QVERIFY(!about().isVisible());
    }

    void infoAndLogoShowTheAboutBoxWithoutBlocking_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Info") << kInfoButton;
        QTest::newRow("logo") << kLogo;
    }
    void infoAndLogoShowTheAboutBoxWithoutBlocking()
    {
        QFETCH(QString, control);
        QWidget *opener = controlNamed(control);
        click(opener);
        QVERIFY(about().isVisible());
        QCOMPARE(about().windowModality(), Qt::NonModal);
        QVERIFY(!about().isModal());
        // A second click on the opener must leave the box showing, not hide it as a toggle would.
        click(opener);
        QCOMPARE(QApplication::topLevelWidgets().count(&about()), 1);
        QVERIFY(about().isVisible());
        // The main window still takes clicks.
        click(label(kRootButtons[3]));
        // Index 3 in the row C D E F G A H is F. The name can only appear if the click reached the
        // main window while the about box was open.
        QCOMPARE(shownText(label(kChordNameBox)), "F");
        QVERIFY(m_catcher.urls.isEmpty());
    }

    void infoIsTheOnlyControlAClickFocusesAndTakesEnterAndSpace_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void infoIsTheOnlyControlAClickFocusesAndTakesEnterAndSpace()
    {
        QFETCH(int, key);
        QStringList focusable;
        for (const QWidget *w : form().findChildren<QWidget *>()) {
            // findChildren() also descends into children that are windows of their own, which the
            // window() test leaves out. The focus test looks at the click bit alone: StrongFocus
            // contains it, TabFocus does not, so controls reached only by Tab are not listed.
            if (w->window() == &form() && w->focusPolicy() & Qt::ClickFocus)
                focusable << w->objectName();
        }
        QCOMPARE(focusable, QStringList{kInfoButton});
        // Nothing has been clicked yet, so Info must hold the window's focus from the start.
        // focusWidget() on the window answers this even while the window is not active.
        QCOMPARE(form().focusWidget(), infoButton());
        QTest::keyClick(infoButton(), Qt::Key(key));
        QVERIFY(about().isVisible());
    }

    void okEnterAndSpaceHideTheAboutBoxButEscapeDoesNot_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("hides");
        QTest::newRow("OK clicked") << "click" << true;
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("Space") << "space" << true;
        // The one row that must leave the box open, unlike an ordinary QDialog, which closes on
        // Escape.
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("close button") << "close" << true;
    }
    void okEnterAndSpaceHideTheAboutBoxButEscapeDoesNot()
    {
        QFETCH(QString, action);
        QFETCH(bool, hides);
        about().showAbout();
        // The keys and the click below need a window that is really on the screen, not one that
        // has merely been asked to show.
        QVERIFY(QTest::qWaitForWindowExposed(&about()));
        QCOMPARE(about().focusWidget(), okButton());
        if (action == "click")
            click(okButton());
        else if (action == "enter")
            QTest::keyClick(okButton(), Qt::Key_Return);
        else if (action == "space")
            QTest::keyClick(okButton(), Qt::Key_Space);
        else if (action == "escape")
            QTest::keyClick(&about(), Qt::Key_Escape);
        else
            QVERIFY(about().close());
        QCOMPARE(about().isVisible(), !hides);
        // Hidden, never destroyed: it shows again as it was.
        about().showAbout();
        QVERIFY(about().isVisible());
        // Exactly one OK button shows that the second showing reused the controls and did not
        // build them again on top of the old ones.
        QCOMPARE(about().findChildren<QPushButton *>(kOkButton).size(), 1);
    }

    void aboutBoxIsPlacedOverTheMainWindowOnlyAtItsFirstShowing()
    {
        // Moves the main window to a known spot first, so the box has to be placed relative to it
        // and not to the screen.
        form().move(120, 90);
        about().showAbout();
        const QPoint placed = about().pos();
        // Off the main window's middle by no more than a window frame.
        const QPoint offCentre = about().frameGeometry().center() - form().frameGeometry().center();
        // manhattanLength() adds the two distances: an offset of (3, -5) gives 8 and passes, (5,
        // 4) gives 9 and fails. The message prints the offset, since the bare check would not show
        // it.
        QVERIFY2(offCentre.manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
        // The shift adds up to 50 pixels, well beyond the 8 allowed above, so a box centred anew
        // at its second showing could not pass for one left where the user put it.
        about().move(placed + QPoint(30, 20));
        about().hide();
        about().showAbout();
        QCOMPARE(about().pos(), placed + QPoint(30, 20));
    }

    void aboutBoxControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // empty size: sized to its text
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("colour"); // default or #rrggbb
        QTest::addColumn<QString>("text");
        const QString sans = "MS Sans Serif";
        QTest::newRow("description")
            << kAboutDescription << QRect(120, 8, 257, 17) << sans << 11 << false << "default"
            << "Ein Griffkompass für den Anfangsunterricht Gitarre";
        QTest::newRow("Freeware") << kFreeware << QRect(120, 24, 0, 0) << sans << 19 << true
                                  << "#ffff00"
                                  << "Freeware";
        QTest::newRow("e-mail") << kContactEmail << QRect(120, 56, 0, 0) << sans << 11 << false
                                << "default" << QString::fromUtf8(settings::kContactEmail);
        QTest::newRow("web") << kMakerWeb << QRect(120, 72, 0, 0) << sans << 11 << false
                             << "default" << QString::fromUtf8(settings::kMakerWebAddress);
        QTest::newRow("copyright") << kAboutCopyright << QRect(120, 88, 0, 0) << sans << 11 << false
                                   << "default" << QString::fromUtf8(settings::kCopyright);
        QTest::newRow("version") << kVersionLine << QRect(280, 88, 89, 17) << "Times New Roman"
                                 << 11 << false << "#ffff00"
                                 << "Version 1.0";
    }
    void aboutBoxControls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QString, colour);
        QFETCH(QString, text);
        about().showAbout(); // its controls are made at the first showing
        const auto *l = about().findChild<DesignLabel *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(l);
        compareBoxAndFont(l, geometry, family, pixelSize, bold);
        // A failed check inside the helper returns from the helper only. Without this test the
        // function would carry on and report further failures for the same label.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(l->text(), text);
        // "default" is looked up in the palette at run time, since that colour depends on the
        // desktop. The yellow rows must match exactly whatever the palette says.
        QCOMPARE(testing::textColour(l),
                 colour == "default"
                     ? colourName(QApplication::palette().color(QPalette::WindowText))
                     : colour);
        // The mask drops the vertical part, so only left or centred is compared. The version line
        // is the one centred text.
        QCOMPARE(int(l->alignment() & Qt::AlignHorizontal_Mask),
                 name == kVersionLine ? int(Qt::AlignHCenter) : int(Qt::AlignLeft));
    }

    void aboutBoxWindow()
    {
        // Starting the program must not show the box. This has to be checked before showAbout()
        // below.
        QVERIFY(!about().isVisible());
        about().showAbout();
        QCOMPARE(about().objectName(), kAboutBox);
        QCOMPARE(about().windowTitle(), "Info Tonello System");
        QCOMPARE(about().size(), QSize(376, 111));
        // Equal limits mean that the user cannot resize the box.
        QCOMPARE(about().minimumSize(), about().maximumSize());
        // This point shows bare background: the description ends at row 24, OK covers rows 60 to
        // 84 and ends at column 369, and the version line starts at row 88.
        QCOMPARE(colourName(about().grab().toImage().pixelColor(372, 50)), "#808000");
        QVERIFY(about().windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(about().windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(okButton()->geometry(), QRect(280, 60, 90, 25));
        QCOMPARE(okButton()->text(), "OK");
        QStringList focusable;
        for (const QWidget *w : about().findChildren<QWidget *>()) {
            // Stricter than the test of the main window: a control that takes focus in any way
            // counts here, so Tab has nowhere to go but OK.
            if (w->focusPolicy() != Qt::NoFocus)
                focusable << w->objectName();
        }
        QCOMPARE(focusable, QStringList{kOkButton});
    }

    // A screen reader reads an alert's labels when it opens, so every line
    // of the box must be a label of its own, in reading order, tied to nothing.
    void aboutBoxReadsAsAnAlertWithItsLogoTextsAndOk()
    {
        about().showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(&about()));
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(&about());
        QVERIFY(box);
        QCOMPARE(box->role(), QAccessible::AlertMessage);
        QCOMPARE(box->text(QAccessible::Name), "Info Tonello System");

        using Child = std::pair<QAccessible::Role, QString>;
        QList<Child> children;
        for (int i = 0; i < box->childCount(); ++i) {
            const QAccessibleInterface *child = box->child(i);
            children << Child{child->role(), child->text(QAccessible::Name)};
            // A label made the buddy of another control would carry a relation here. The failure
            // message names the label by its text.
            if (child->role() == QAccessible::StaticText)
                QVERIFY2(child->relations().isEmpty(), qPrintable(children.last().second));
        }
        const QList<Child> expected = {
            {QAccessible::Graphic, "Logo Tonello System"},
            {QAccessible::StaticText, "Ein Griffkompass für den Anfangsunterricht Gitarre"},
            {QAccessible::StaticText, "Freeware"},
            {QAccessible::StaticText, QString::fromUtf8(settings::kContactEmail)},
            {QAccessible::StaticText, QString::fromUtf8(settings::kMakerWebAddress)},
            {QAccessible::StaticText, QString::fromUtf8(settings::kCopyright)},
            {QAccessible::StaticText, "Version 1.0"},
            {QAccessible::Button, "OK"},
        };
        // Lists compare in order, so a label that is missing, extra or out of place fails here
        // even if every text is right.
        QCOMPARE(children, expected);

        QAccessibleInterface *ok = QAccessible::queryAccessibleInterface(okButton());
        // Focus arrives only once the window system has activated the box, which may be after it
        // is exposed, so this polls instead of checking once.
        QTRY_VERIFY(ok->state().focused);
        QCOMPARE(box->focusChild(), ok);
    }

    // The windows show the pictures compiled into the program; those must be
    // the pixels of the files, as Qt would have read them.
    void logoIsAJpegOf100By95InBothWindowsAndTheIconHasEverySize()
    {
        QImageReader logo(GRIFFKOMPASS_RESOURCES "/logo.jpg");
        // Asked before read(), while the reader still stands at the start of the picture.
        QCOMPARE(logo.format(), QByteArray("jpeg"));
        const QImage picture = logo.read();
        QCOMPARE(picture.size(), QSize(100, 95));

        const QImage icon(GRIFFKOMPASS_RESOURCES "/icon-16.png");
        QCOMPARE(icon.size(), QSize(16, 16));
        QCOMPARE(icon.format(), QImage::Format_Indexed8);
        QVERIFY(icon.colorCount() <= 256);
        // Every size painted, each its own pixels, not the smallest scaled up.
        const QIcon windowIcon = QApplication::windowIcon();
        QList<QSize> sizes;
        for (const int side : {16, 32, 48, 64, 128, 256}) {
            const QImage painted(QStringLiteral(GRIFFKOMPASS_RESOURCES "/icon-%1.png").arg(side));
            QCOMPARE(painted.size(), QSize(side, side));
            // Both sides pass through a pixmap and then pixelsOf(), so what is compared is the
            // picture and not how the file or the icon stores it.
            QCOMPARE(pixelsOf(windowIcon.pixmap(side, side)),
                     pixelsOf(QPixmap::fromImage(painted)));
            sizes << painted.size();
        }
        // The sizes were gathered in rising order, so the icon must list them in that order and
        // hold no others.
        QCOMPARE(windowIcon.availableSizes(), sizes);

        about().showAbout(); // its controls are made at the first showing
        // The main window's logo takes clicks; the about box's is Qt's label.
        const auto *clickable = form().findChild<DesignButton *>(kLogo, Qt::FindDirectChildrenOnly);
        const auto *plain = about().findChild<QLabel *>(kAboutLogo, Qt::FindDirectChildrenOnly);
        // Both pointers are dereferenced in the next statement, so a missing logo has to end the
        // test here.
        QVERIFY(clickable && plain);
        // The two logos are of different classes and give their picture through different calls.
        // The tuples bring them to one form so that the same checks run on both.
        const std::tuple<const QWidget *, QPixmap, Qt::Alignment> logos[] = {
            {clickable, clickable->picture(), clickable->alignment()},
            {plain, plain->pixmap(), plain->alignment()}};
        for (const auto &[image, pixmap, alignment] : logos) {
            // The area is 5 pixels wider and 2 taller than the 100 by 95 picture. A logo stretched
            // to fill it or centred in it would therefore look different, which the size and
            // alignment checks below rule out.
            QCOMPARE(image->geometry(), QRect(8, 8, 105, 97));
            QCOMPARE(pixmap.size(), QSize(100, 95));
            QCOMPARE(pixelsOf(pixmap), pixelsOf(QPixmap::fromImage(picture)));
            QCOMPARE(int(alignment), int(Qt::AlignLeft | Qt::AlignTop));
        }
        QCOMPARE(label(kLogo)->cursor().shape(), Qt::PointingHandCursor);
    }

    // Last: it runs the event loop to its end.
    void closingTheMainWindowEndsTheProgramWhileTheAboutBoxIsOpen()
    {
        about().showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(&about()));
        // A zero timer fires only once exec() is running. Closing the window directly here would
        // come before there is an event loop to end.
        QTimer::singleShot(0, &form(), &QWidget::close);
        QTimer::singleShot(5000, qApp, [] { QApplication::exit(2); }); // should it hang
        // The exit code tells the two timers apart: 0 means that closing the main window ended the
        // loop, 2 that it was still running after five seconds.
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(HelpAndAboutTest)
#include "help_and_about_test.moc"
