// The window under the desktop's colour schemes: Qt's own light palette, a
// light scheme of its own and a dark one. Every text must stay readable,
// measured by pixels; the desktop's colours are followed where they allow it.
#include "app/program.h"
#include "contrast_probe.h"
#include "designed_controls.h"
#include "widget_test_support.h"

#include <QStyleFactory>
#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

// A palette as qt6ct's colour schemes write it: one colour per role, in the
// order of QPalette::ColorRole, for every colour group.
QPalette schemePalette(const char *colours)
{
    const QStringList names = QString::fromLatin1(colours).split(QStringLiteral(", "));
    Q_ASSERT(names.size() == QPalette::NColorRoles);
    QPalette p;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        p.setColor(QPalette::ColorRole(role), QColor(names[role]));
    return p;
}

// qt6ct's bundled schemes "darker" (dark), "simple" (light, with a border
// grey of its own), "airy" (light, but its Mid is near white) and "ia_ora"
// (light, but its Mid is the medium grey of every other string-name cell).
const char kDarker[] = "#ffffffff, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, "
                       "#ffffffff, #ffffffff, #ffffffff, #ff3d3d3d, #ff222020, #ffe7e4e0, "
                       "#ff12608a, #fff9f9f9, #ff0986d3, #ffa70b06, #ff5c5b5a, #ffffffff, "
                       "#ff3f3f36, #ffffffff, #80ffffff";
const char kSimple[] = "#ff000000, #ffefebe7, #ffffffff, #ffcbc7c4, #ff9f9d9a, #ffb8b5b2, "
                       "#ff000000, #ffffffff, #ff000000, #ffffffff, #ffefebe7, #ffb1aeab, "
                       "#ff308cc6, #ffffffff, #ff0000ff, #ffff0000, #fff7f5f3, #ff000000, "
                       "#ffffffdc, #ff000000, #80000000";
const char kAiry[] = "#ff000000, #ffdcdcdc, #ffdcdcdc, #ff5e5c5b, #ff646464, #ffe1e1e1, "
                     "#ff000000, #ff0a0a0a, #ff0a0a0a, #ffc8c8c8, #ffffffff, #ffe7e4e0, "
                     "#ff0986d3, #ff0a0a0a, #ff0986d3, #ffa70b06, #ff5c5b5a, #ffffffff, "
                     "#ff646464, #ff050505, #80000000";

const char kIaOra[] = "#ff000000, #ffeff3f7, #ffffffff, #ffe9e7e3, #ffc7cbce, #ffa0a0a4, "
                      "#ff000000, #ffffffff, #ff000000, #ffeff3f7, #ffeff3f7, #ffb8bbbe, "
                      "#ff4965ae, #ffffffff, #ff0000ff, #ffff00ff, #ffeff3f7, #ff000000, "
                      "#ffffffdc, #ff000000, #80000000";

const QRect kNameCellE{board::stringName(1)}; // on the form colour
const QRect kHeading1{512, 64, 193, 13};      // on the 3D light
const QRect kCaptionRow0{512, 80, 49, 22}, kCaptionRow1{512, 104, 49, 22};
const QRect kAboutDescriptionBox{120, 8, 256, 17}; // on olive

QColor fillOf(const QImage &image, const QRect &area) { return measureText(image, area, 1).fill; }

// Every text of the window after "D" reaches its ratio.
void checkTextsAfterD(const QImage &image)
{
    const QStringList unreadable = unreadableTexts(image, textProbesAfterD());
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

} // namespace

class ColourSchemeTest : public QObject
{
    Q_OBJECT

    // The window as the program makes it, after a click on "D".
    QImage windowAfterD(Program &program)
    {
        program.start();
        click(program.mainWindow().findChild<QWidget *>(kRootButtons[1])); // D
        return grabImage(program.mainWindow());
    }

    void schemes()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("threeDLight");
        // Its Mid and Midlight: a border grey next to the design's #B4B4B4.
        QTest::newRow("Qt's own light palette")
            << QApplication::style()->standardPalette() << "#b8b8b8"
            << "#cacaca";
        QTest::newRow("light scheme of its own") << schemePalette(kSimple) << "#b8b5b2"
                                                 << "#cbc7c4";
        // The design's own values where the scheme's would not read.
        QTest::newRow("light scheme, near-white Mid") << schemePalette(kAiry) << "#b4b4b4"
                                                      << "#e3e3e3";
        QTest::newRow("light scheme, Mid the name cells' grey")
            << schemePalette(kIaOra) << "#b4b4b4"
            << "#e3e3e3";
        QTest::newRow("dark scheme") << schemePalette(kDarker) << "#b4b4b4"
                                     << "#e3e3e3";
    }

private slots:
    void initTestCase() { pinStyleAndPalette(); }
    void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

    void formAndThreeDLightFollowTheDesktopWhereTheyRead_data() { schemes(); }
    void formAndThreeDLightFollowTheDesktopWhereTheyRead()
    {
        QFETCH(QPalette, palette);
        QFETCH(QString, form);
        QFETCH(QString, threeDLight);
        QApplication::setPalette(palette);
        Program program;
        const QImage image = windowAfterD(program);
        QCOMPARE(fillOf(image, kNameCellE).name(), form);
        QCOMPARE(fillOf(image, kCaptionRow1).name(), form);
        QCOMPARE(fillOf(image, kHeading1).name(), threeDLight);
        // The board reads the colours from the window's palette, not the desktop's.
        QCOMPARE(formColour(program.mainWindow().palette()).name(), form);
        qInfo("form %s: white on it %.2f : 1, yellow %.2f : 1", qPrintable(form),
              contrast(Qt::white, QColor(form)), contrast(Qt::yellow, QColor(form)));
    }

    void everyTextReadsAfterD_data() { schemes(); }
    void everyTextReadsAfterD()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        Program program;
        checkTextsAfterD(windowAfterD(program));
    }

    void aboutBoxTextReadsOnOlive_data() { schemes(); }
    void aboutBoxTextReadsOnOlive()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        Program program;
        program.aboutBox().showAbout();
        const TextProbe probe{QStringLiteral("about box description"), kAboutDescriptionBox,
                              kBodyText};
        const TextOnFill m = measureText(grabImage(program.aboutBox()), probe.area, probe.wanted);
        QCOMPARE(m.fill.name(), "#808000");
        QVERIFY2(m.readable >= kReadablePixels, qPrintable(describe(probe, m)));
    }

    // A desktop that turns dark while the program runs: the fills that the
    // window holds itself change with it, the highlight stays.
    void followsASchemeChangeWhileRunning()
    {
        Program program;
        windowAfterD(program);
        QApplication::setPalette(schemePalette(kDarker));
        QCoreApplication::processEvents(); // Qt posts the change to every window
        const QImage image = grabImage(program.mainWindow());
        QCOMPARE(fillOf(image, kNameCellE).name(), "#b4b4b4");
        QCOMPARE(fillOf(image, kCaptionRow1).name(), "#b4b4b4");
        QCOMPARE(fillOf(image, kHeading1).name(), "#e3e3e3");
        QCOMPARE(fillOf(image, kCaptionRow0).name(), "#ffff00");
        checkTextsAfterD(image);
    }

    // The desktop's way, as qt6ct switches a running program: a new style,
    // the new palette for the application and then for every widget, one by
    // one. The window keeps its own colours and comes back as it was.
    void followsADesktopThatGivesEveryWidgetItsPalette()
    {
        const auto switchTo = [](const QPalette &palette) {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(palette);
            for (QWidget *w : QApplication::allWidgets())
                w->setPalette(palette);
        };
        Program program;
        const QImage before = windowAfterD(program);
        program.aboutBox().showAbout();
        const QImage aboutBefore = grabImage(program.aboutBox());

        switchTo(schemePalette(kDarker));
        QTRY_COMPARE(fillOf(grabImage(program.mainWindow()), kCaptionRow0).name(), "#ffff00");
        const QImage dark = grabImage(program.mainWindow());
        QCOMPARE(fillOf(dark, kNameCellE).name(), "#b4b4b4");
        QCOMPARE(fillOf(dark, kCaptionRow1).name(), "#b4b4b4");
        QCOMPARE(fillOf(dark, kHeading1).name(), "#e3e3e3");
        checkTextsAfterD(dark);
        QCOMPARE(fillOf(grabImage(program.aboutBox()), kAboutDescriptionBox).name(), "#808000");

        switchTo(QApplication::style()->standardPalette());
        QTRY_VERIFY(grabImage(program.mainWindow()) == before);
        QCOMPARE(grabImage(program.aboutBox()), aboutBefore);
    }
};

QTEST_MAIN(ColourSchemeTest)
#include "colour_scheme_test.moc"
