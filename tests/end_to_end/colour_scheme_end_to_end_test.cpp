// The built program on a real X desktop whose Qt programs take a dark scheme
// from qt6ct, as many dark desktops give it: after a click on "D" every text
// on screen must read. Run through end_to_end/with-desktop.
#include "contrast_probe.h"
#include "desktop_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace griffkompass::testing;

namespace {

const QSize kClientSize{727, 415};
const QPoint kRootD{204, 382}, kRootDFill{193, 361};
const QRect kInfoButton{48, 384, 49, 25};

} // namespace

class ColourSchemeEndToEndTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QProcess m_program;
    QString m_window;
    QPoint m_origin; // the client area's top-left on the screen

    // Polls the client area until the condition holds or five seconds have gone.
    template <typename Condition> QImage waitForScreen(Condition holds)
    {
        return desktop::waitForScreen(QRect(m_origin, kClientSize), holds);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run through with-desktop");
        QVERIFY(m_config.isValid());
        const QString scheme = QStringLiteral("/usr/share/qt6ct/colors/darker.conf");
        QVERIFY2(QFile::exists(scheme), "qt6ct's colour schemes are not installed");
        QVERIFY(QDir(m_config.path()).mkpath(QStringLiteral("qt6ct")));
        QFile conf(m_config.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Appearance]\ncolor_scheme_path=" + scheme.toUtf8() +
                   "\ncustom_palette=true\nstyle=Fusion\n");
        conf.close();

        QVERIFY(desktop::startProgram(
            m_program, QStringLiteral(GRIFFKOMPASS_PROGRAM),
            {{"QT_QPA_PLATFORMTHEME", "qt6ct"}, {"XDG_CONFIG_HOME", m_config.path()}}));

        m_window = desktop::findWindow(QStringLiteral(" Griffkompass - Tonello System"));
        QVERIFY2(!m_window.isEmpty(), "the main window did not show");
        m_origin = desktop::clientRect(m_window).topLeft();
    }

    // The scheme has reached the program: the desktop's own push button is dark.
    void theDarkSchemeIsInEffect()
    {
        const auto infoButtonIsDark = [](const QImage &image) {
            const QColor face = image.pixelColor(kInfoButton.center() + QPoint(0, 6));
            return relativeLuminance(face) < 0.1;
        };
        const QImage image = waitForScreen(infoButtonIsDark);
        QVERIFY2(infoButtonIsDark(image),
                 qPrintable(image.pixelColor(kInfoButton.center() + QPoint(0, 6)).name()));
    }

    void everyTextReadsAfterD()
    {
        desktop::run("xdotool", {"mousemove", "--window", m_window, QString::number(kRootD.x()),
                                 QString::number(kRootD.y()), "click", "1"});
        const QImage image = waitForScreen(
            [](const QImage &image) { return image.pixelColor(kRootDFill) == QColor(Qt::yellow); });
        const QString shots =
            qEnvironmentVariable("GRIFFKOMPASS_SHOTS", QDir::currentPath() + "/e2e-shots");
        QDir().mkpath(shots);
        image.save(QDir(shots).filePath(QStringLiteral("dark-scheme-D.png")));
        QCOMPARE(image.pixelColor(kRootDFill), QColor(Qt::yellow));

        const QStringList unreadable = unreadableTexts(image, textProbesAfterD());
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
        // The form colour in its classic grey, under the white string names.
        QCOMPARE(measureText(image, griffkompass::board::stringName(1), 1).fill.name(), "#b4b4b4");
    }

    void cleanupTestCase() { desktop::stopProgram(m_program); }
};

QTEST_MAIN(ColourSchemeEndToEndTest)
#include "colour_scheme_end_to_end_test.moc"
