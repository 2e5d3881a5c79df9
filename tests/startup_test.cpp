// The application and its main window as the desktop meets them.
#include "designed_controls.h"
#include "ui/design_fonts.h"
#include "ui/main_window/main_window.h"
#include "widget_test_support.h"

#include <QFontInfo>
#include <QTest>

using namespace griffkompass;

// Checks the application's name, the main window's fixed frame, and which installed faces stand in
// for the design's font families. Style and palette are pinned first, because the frame test
// compares a rendered pixel with the palette's form colour. The font test runs once per table row,
// and the metatype declaration lets FontFamily be a column of that table.
Q_DECLARE_METATYPE(griffkompass::FontFamily)

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testing::pinStyleAndPalette(); }

    // Qt returns the application name when no display name is set, so the two being equal shows
    // that none was added.
    void applicationCarriesItsTitleButNoDisplayName()
    {
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Griffkompass für Gitarre"));
        // A display name would be appended to every window caption.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QApplication::applicationName());
    }

    void mainWindowFrame()
    {
        MainWindow form;
        QCOMPARE(form.objectName(), testing::kMainWindow);
        QCOMPARE(form.windowTitle(), QStringLiteral(" Griffkompass - Tonello System"));
        QCOMPARE(form.size(), QSize(727, 415));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.font().family(), testing::requestedFamily(QStringLiteral("MS Sans Serif")));
        QCOMPARE(form.font().pixelSize(), 11);
        // Filled in the form colour, between the title's frame and the list's.
        QCOMPARE(form.grab().toImage().pixelColor(490, 20), formColour(QApplication::palette()));
    }

    void designFamiliesResolveToInstalledFaces_data()
    {
        QTest::addColumn<FontFamily>("family");
        QTest::addColumn<QString>("face");
        QTest::newRow("Arial") << FontFamily::Arial << "Liberation Sans";
        QTest::newRow("Arial Black") << FontFamily::ArialBlack << "Liberation Sans";
        QTest::newRow("Times New Roman") << FontFamily::TimesNewRoman << "Liberation Serif";
        QTest::newRow("MS Sans Serif") << FontFamily::MsSansSerif << "Liberation Sans";
    }
    void designFamiliesResolveToInstalledFaces()
    {
        QFETCH(FontFamily, family);
        QFETCH(QString, face);
        const QFont font = designFont(family, 19, true);
        // QFontInfo reports the face actually chosen, whereas QFont would only repeat the request.
        // The Liberation fonts must therefore be installed.
        QCOMPARE(QFontInfo(font).family(), face);
        QCOMPARE(QFontInfo(font).pixelSize(), 19);
        QVERIFY(QFontInfo(font).bold());
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
