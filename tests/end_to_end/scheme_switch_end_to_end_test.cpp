// The built program on a real X desktop whose scheme changes while it runs,
// as qt6ct changes it when its settings file is rewritten (and as desktops
// that turn dark at sunset do): light, then dark, then light again. After
// each switch every text on screen must read, and the colours the window
// holds itself (the navy band, the highlights, the string colours of the
// hints) must still be there. Run through end_to_end/with-desktop.
#include "contrast_probe.h"
#include "desktop_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

const QSize kClientSize{727, 415};
const QRect kInfoButton{48, 384, 49, 25};
const QPoint kRootDFill{193, 361}, kNavyBand{6, 200};
const QRect kCaptionRow0{512, 80, 49, 22};
const QRect kTitle{140, 18, 190, 37}; // inside the title's white frame
const QRect kHelpMark{18, 354, 23, 51};
constexpr int kRowTops[] = {80, 104, 128, 152, 176, 200, 256, 280, 304, 328};

// qt6ct reads its file again when the folder changes, so the new settings
// take the place of the old file as a whole, as editors and qt6ct itself
// save them.
bool writeSettings(const QString &path, const QByteArray &settings)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size() &&
           file.commit();
}

const QByteArray kLightSettings = "[Appearance]\ncustom_palette=false\nstyle=Fusion\n";
const QByteArray kDarkSettings = "[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/"
                                 "darker.conf\ncustom_palette=true\nstyle=Fusion\n";

bool infoButtonIsDark(const QImage &image)
{
    return relativeLuminance(image.pixelColor(kInfoButton.center() + QPoint(0, 6))) < 0.1;
}

// Pixels in the area within a small distance of the colour: the cores of
// antialiased strokes.
int pixelsNear(const QImage &image, const QRect &area, const QColor &colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                     std::abs(c.blue() - colour.blue()) <=
                 24;
        }
    }
    return n;
}

// What the window must show after "D", whatever the scheme: every message
// names what is wrong. `report` tells the measure of every text.
QStringList faultsAfterD(const QImage &image, bool report = true)
{
    QStringList faults;
    if (report) {
        faults = unreadableTexts(image, textProbesAfterD());
    } else {
        for (const TextProbe &probe : textProbesAfterD()) {
            if (measureText(image, probe.area, probe.wanted).readable < kReadablePixels)
                faults << probe.what;
        }
    }
    const auto expect = [&](bool holds, const QString &what) {
        if (!holds)
            faults << what;
    };
    const auto colourAt = [&](QPoint p) { return image.pixelColor(p).name(); };
    expect(image.pixelColor(kNavyBand) == QColor("#000080"), "navy band is " + colourAt(kNavyBand));
    expect(image.pixelColor(kRootDFill) == QColor(Qt::yellow),
           "root D's fill is " + colourAt(kRootDFill));
    const TextOnFill row0 = measureText(image, kCaptionRow0, 1);
    expect(row0.fill == QColor(Qt::yellow), "row 0's highlight is " + row0.fill.name());
    expect(pixelsNear(image, kTitle, QColor(Qt::darkYellow)) >= kReadablePixels,
           "no olive title on its white frame");
    expect(pixelsNear(image, kHelpMark, QColor(Qt::red)) >= kReadablePixels, "no red \"?\"");

    // The hints in their strings' colours, on the form colour the string
    // names stand on.
    const QColor form = measureText(image, board::stringName(1), 1).fill;
    const RootPreset &rows = listPreset(RootNote::D);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].hintColour || rows[i].hint[0] == '\0')
            continue;
        const QRect area(568, kRowTops[i], 137, 22);
        const TextOnFill hint = measureText(image, area, 1);
        const QColor wanted = QColor::fromRgb(rgb(*rows[i].hintColour));
        expect(hint.fill == form, QStringLiteral("hint in row %1 stands on %2, not on %3")
                                      .arg(i)
                                      .arg(hint.fill.name(), form.name()));
        expect(pixelsNear(image, area, wanted) >= kReadablePixels,
               QStringLiteral("hint in row %1 is not %2").arg(i).arg(wanted.name()));
    }
    return faults;
}

} // namespace

class SchemeSwitchEndToEndTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QProcess m_program;
    QString m_window;
    QPoint m_origin; // the client area's top-left on the screen
    QString m_shots;
    QImage m_lightBefore;

    QString settingsPath() const { return m_config.filePath(QStringLiteral("qt6ct/qt6ct.conf")); }

    QImage grabClient() { return desktop::grabScreen(QRect(m_origin, kClientSize)); }

    // Polls the client area until the condition holds or ten seconds have
    // gone (qt6ct applies a change about three seconds after it sees it).
    template <typename Condition> QImage waitForScreen(Condition holds)
    {
        return desktop::waitForScreen(QRect(m_origin, kClientSize), holds, 10);
    }

    // Waits for the scheme to reach the program, then for the window to show
    // everything right; keeps a shot of what it shows at the end.
    QStringList switchTo(const QByteArray &settings, bool dark, const QString &shot)
    {
        if (!writeSettings(settingsPath(), settings))
            return {"the settings could not be written"};
        const QImage switched =
            waitForScreen([&](const QImage &image) { return infoButtonIsDark(image) == dark; });
        if (infoButtonIsDark(switched) != dark)
            return {"qt6ct did not apply the scheme"};
        const QImage image =
            waitForScreen([](const QImage &image) { return faultsAfterD(image, false).isEmpty(); });
        const QString path = QDir(m_shots).filePath(shot);
        image.save(path);
        qInfo("screenshot: %s", qPrintable(path));
        return faultsAfterD(image);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run through with-desktop");
        QVERIFY(m_config.isValid());
        QVERIFY2(QFile::exists(QStringLiteral("/usr/share/qt6ct/colors/darker.conf")),
                 "qt6ct's colour schemes are not installed");
        QVERIFY(QDir(m_config.path()).mkpath(QStringLiteral("qt6ct")));
        QVERIFY(writeSettings(settingsPath(), kLightSettings));
        m_shots = qEnvironmentVariable("GRIFFKOMPASS_SHOTS", QDir::currentPath() + "/e2e-shots");
        QVERIFY(QDir().mkpath(m_shots));

        QVERIFY(desktop::startProgram(
            m_program, QStringLiteral(GRIFFKOMPASS_PROGRAM),
            {{"QT_QPA_PLATFORMTHEME", "qt6ct"}, {"XDG_CONFIG_HOME", m_config.path()}}));

        m_window = desktop::findWindow(QStringLiteral(" Griffkompass - Tonello System"));
        QVERIFY2(!m_window.isEmpty(), "the main window did not show");
        m_origin = desktop::clientRect(m_window).topLeft();
    }

    void lightAtStart()
    {
        desktop::run("xdotool", {"key", "--window", m_window, "d"});
        m_lightBefore = waitForScreen(
            [](const QImage &image) { return image.pixelColor(kRootDFill) == QColor(Qt::yellow); });
        m_lightBefore.save(QDir(m_shots).filePath(QStringLiteral("scheme-switch-0-light.png")));
        QVERIFY(!infoButtonIsDark(m_lightBefore));
        const QStringList faults = faultsAfterD(m_lightBefore);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The design's classic grey and black text, as at a start under the dark scheme.
    void switchedToDark()
    {
        const QStringList faults =
            switchTo(kDarkSettings, true, QStringLiteral("scheme-switch-1-dark.png"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(measureText(grabClient(), board::stringName(1), 1).fill.name(), "#b4b4b4");
    }

    // Back to the light scheme, the window is as it was before the switches.
    void switchedBackToLight()
    {
        const QStringList faults =
            switchTo(kLightSettings, false, QStringLiteral("scheme-switch-2-light.png"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        const QImage image =
            waitForScreen([this](const QImage &image) { return image == m_lightBefore; });
        QVERIFY2(image == m_lightBefore,
                 "the window differs from the light one before the switches");
    }

    void cleanupTestCase() { desktop::stopProgram(m_program); }
};

QTEST_MAIN(SchemeSwitchEndToEndTest)
#include "scheme_switch_end_to_end_test.moc"
