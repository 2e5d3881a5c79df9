// The window's pixels, pinned: the built program under a real X server and
// window manager is brought into each state by the mouse and the keyboard as
// a user does, and its client area, grabbed through X, must equal a reference
// PNG byte for byte. Run through end_to_end/with-desktop --screen 1920x1200
// (the doubled window must fit); `tools/make-reference-images` makes the
// references anew.
//
// Why not offscreen, where the widget tests grab: a widget test grabbed
// offscreen draws the window's text with the same fontconfig, FreeType and
// raster engine and, at start, the very pixels of the X server's picture;
// with the design faces kerned it differs in the same 3 444 pixels as here,
// so it does see that change. An earlier comparison whose offscreen grabs of
// the two builds came out alike could not be repeated that way. What
// offscreen cannot show is what a user's desktop brings: the program started
// as a user starts it, a window manager, the desktop's scheme through qt6ct,
// Qt's scaling of a real screen and the X server's own picture of the window.
#include "chords/root_presets.h"
#include "desktop_tools.h"
#include "sound_server.h"
#include "strum_samples.h"
#include "ui/fretboard/fretboard_geometry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace griffkompass;
using namespace griffkompass::testing;

namespace {

const QString kMainTitle = QStringLiteral(" Griffkompass - Tonello System");
const QString kAboutTitle = QStringLiteral("Info Tonello System");

// Where the user clicks, in the client area's designed pixels.
const QPoint kInfo{72, 396}, kHelpMark{29, 379}, kHelpText{100, 125}, kReset{652, 374};
const QPoint kRestingPlace{490, 120}; // the window's own grey, clear of the about box
QPoint caption(int row)
{
    constexpr int tops[] = {80, 104, 128, 152, 176, 200, 256, 280, 304, 328};
    return {536, tops[row] + 11};
}

// A steady tone of eight harmonics for `seconds`, as 16-bit samples at 48 kHz.
QByteArray steadyTone(double frequency, int seconds)
{
    QByteArray bytes;
    for (int i = 0; i < 48000 * seconds; ++i) {
        double s = 0;
        for (int k = 1; k <= 8; ++k)
            s += std::sin(2 * std::numbers::pi * k * frequency * i / 48000.0) / k;
        const auto v = qint16(std::lround(0.2 * s * 32767.0));
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    return bytes;
}

bool makingReferences() { return qEnvironmentVariableIntValue("GRIFFKOMPASS_MAKE_REFERENCES"); }

// Red where the images differ, the reference faintly elsewhere.
QImage diffImage(const QImage &reference, const QImage &actual, int *count, QRect *bounds)
{
    const QSize size = reference.size().expandedTo(actual.size());
    QImage diff(size, QImage::Format_RGB32);
    *count = 0;
    *bounds = {};
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool inBoth = reference.rect().contains(x, y) && actual.rect().contains(x, y);
            if (inBoth && reference.pixel(x, y) == actual.pixel(x, y)) {
                const int grey = 200 + qGray(reference.pixel(x, y)) / 5;
                diff.setPixel(x, y, qRgb(grey, grey, grey));
            } else {
                diff.setPixel(x, y, qRgb(255, 0, 0));
                ++*count;
                *bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return diff;
}

} // namespace

class ReferenceImagesTest : public QObject
{
    Q_OBJECT

    QDir m_references{QStringLiteral(GRIFFKOMPASS_REFERENCE_IMAGES)};
    QDir m_out;
    QTemporaryDir m_config; // the program's XDG_CONFIG_HOME: no settings but the test's
    QProcess m_program;
    QString m_window;
    QString m_scheme;     // the folder of this run's references
    QImage m_last;        // the last state grabbed
    QSet<QString> m_made; // references made in this run
    int m_step = 0;       // states seen so far, to tell repeated ones apart
    int m_scale = 1;      // Qt's scale factor of the program
    QElapsedTimer m_lastClick;

    QImage grab(const QString &window)
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(window.toULongLong())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Starts the program as a user would, with only the settings given;
    // nothing of the machine's desktop reaches it.
    void start(const QString &scheme, const QList<std::pair<QString, QString>> &settings = {})
    {
        m_scheme = scheme;
        QList<std::pair<QString, QString>> env{{"XDG_CONFIG_HOME", m_config.path()}};
        // Qt picks a desktop's platform theme by these, and with it a palette.
        for (const char *name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_FONT_DPI",
                                 "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
                                 "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            env.append({name, QString()});
        env += settings;
        QVERIFY(desktop::startProgram(m_program, QStringLiteral(GRIFFKOMPASS_PROGRAM), env));
        m_window = desktop::findWindow(kMainTitle);
        QVERIFY2(!m_window.isEmpty(), "the main window did not show");
        // The first frame: the window is mapped before it is drawn.
        m_last = grab(m_window);
        desktop::run("xdotool", {"windowactivate", "--sync", m_window});
        QVERIFY(m_references.mkpath(scheme) && m_out.mkpath(scheme));
    }

    void stop()
    {
        desktop::stopProgram(m_program);
        desktop::findWindow(kMainTitle, false);
    }

    // A click, after which the pointer rests on the window's own grey, where
    // no control shows a hover look or a tooltip. On a loaded machine a click
    // that came within the double-click time of the one before was now and
    // then lost, as the second half of a double-click is; spaced out as a
    // user's clicks are, none was.
    void click(QPoint at)
    {
        const int doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (m_lastClick.isValid() && m_lastClick.elapsed() <= doubleClick)
            QTest::qWait(doubleClick + 1 - int(m_lastClick.elapsed()));
        const QPoint rest = kRestingPlace * m_scale;
        desktop::run("xdotool",
                     {"mousemove", "--window", m_window, QString::number(at.x() * m_scale),
                      QString::number(at.y() * m_scale), "click", "1", "mousemove", "--window",
                      m_window, QString::number(rest.x()), QString::number(rest.y())});
        m_lastClick.start();
    }

    void keys(const QStringList &names) { desktop::run("xdotool", QStringList{"key"} + names); }

    // The window (or `window`) must come to show the reference `state`; the
    // reference of an earlier state may be named again where the window must
    // look as it did then. On a difference the actual picture and a diff are
    // written beside each other, named after the state.
    void expect(const QString &state, const QString &window = {})
    {
        const QString id = window.isEmpty() ? m_window : window;
        const QString file = QStringLiteral("%1/%2.png").arg(m_scheme, state);
        ++m_step;
        QImage actual;
        if (makingReferences() && !m_made.contains(file)) {
            m_made.insert(file);
            actual = settled(id);
            // Flat colours: the strongest compression keeps the pictures small.
            QVERIFY(actual.save(m_references.filePath(file), "PNG", 0));
            qInfo("made %s", qPrintable(file));
        } else {
            const QImage reference(m_references.filePath(file));
            QVERIFY2(!reference.isNull(), qPrintable("no reference image " + file));
            const QImage wanted = reference.convertToFormat(QImage::Format_RGB32);
            for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QTest::qWait(50)) {
                actual = grab(id);
                if (actual == wanted)
                    break;
            }
            if (actual != wanted) {
                int count = 0;
                QRect bounds;
                const QImage diff = diffImage(wanted, actual, &count, &bounds);
                const QString base =
                    m_out.filePath(QStringLiteral("%1/%2-%3").arg(m_scheme).arg(m_step).arg(state));
                actual.save(base + ".actual.png");
                diff.save(base + ".diff.png");
                QFAIL(qPrintable(QStringLiteral("step %1, %2: %3 pixels differ within (%4, %5) "
                                                "%6 x %7; see %8.actual.png and .diff.png")
                                     .arg(m_step)
                                     .arg(file)
                                     .arg(count)
                                     .arg(bounds.x())
                                     .arg(bounds.y())
                                     .arg(bounds.width())
                                     .arg(bounds.height())
                                     .arg(base)));
            }
        }
        m_last = actual;
    }

    // Making references: the window has taken the change (or none came within
    // two seconds) and shows the same for half a second.
    QImage settled(const QString &id)
    {
        QImage image = grab(id);
        for (QDeadlineTimer changed(2000); image == m_last && !changed.hasExpired();) {
            QTest::qWait(50);
            image = grab(id);
        }
        QImage before;
        for (QDeadlineTimer give(10000); !give.hasExpired();) {
            int same = 0;
            for (; same < 10 && !give.hasExpired(); ++same) {
                QTest::qWait(50);
                before = image;
                image = grab(id);
                if (image != before)
                    break;
            }
            if (same == 10)
                break;
        }
        return image;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run through with-desktop");
        QVERIFY(m_config.isValid());
        m_out.setPath(
            qEnvironmentVariable("GRIFFKOMPASS_SHOTS", QDir::currentPath() + "/e2e-shots") +
            "/reference-images");
        QVERIFY(m_out.removeRecursively() && m_out.mkpath("."));
    }

    // Every state of the design on the default desktop scheme.
    void light()
    {
        start("light");
        expect("start");
        for (char root : {'C', 'D', 'E', 'F', 'G', 'A', 'H'}) {
            click(desktop::rootButton(root));
            expect(QStringLiteral("root-%1").arg(root));
        }
        // The list of a root with the small barre in its base chord, of one
        // with the long barre in a row, and of one whose last rows are empty
        // (rows 5 and 6 of C clear the board or keep it).
        for (char root : {'F', 'H', 'C'}) {
            keys({QString(QLatin1Char(root)).toLower()});
            expect(QStringLiteral("root-%1").arg(root));
            for (int row = 1; row <= 6; ++row) {
                click(caption(row));
                expect(QStringLiteral("%1-row-%2").arg(root).arg(row));
            }
            // Rows 7 to 9 take no clicks; row 0 shows the base chord again.
            for (int row : {7, 8, 9, 0})
                click(caption(row));
            expect(QStringLiteral("root-%1").arg(root));
        }

        keys({"d"});
        click(board::stringLine(3).center());
        expect("string-named");
        click(kHelpMark);
        expect("help");
        click(kHelpText);
        expect("string-named");

        click(kReset);
        expect("start");

        click(kInfo);
        const QString about = desktop::findWindow(kAboutTitle);
        QVERIFY2(!about.isEmpty(), "the about box did not show");
        expect("about-box", about);
        desktop::run("xdotool", {"windowactivate", "--sync", about, "key", "Return"});
        QVERIFY2(desktop::findWindow(kAboutTitle, false).isEmpty(), "the about box stayed");
        stop();
    }

    // The keyboard's focus mark on each kind of control, reached by Tab as a
    // keyboard user reaches it: from Info to the root buttons, the reset
    // label, the link, the board, the list's rows and "?", and back to Info.
    void focusMarks()
    {
        start("light");
        keys({"d"});
        expect("root-D");
        const struct
        {
            int tabs;
            const char *state;
        } steps[] = {{1, "focus-root-C"},    {7, "focus-reset"}, {1, "focus-link"},
                     {1, "focus-board"},     {1, "focus-row-0"}, {5, "focus-row-5"},
                     {1, "focus-help-mark"}, {1, "focus-info"}};
        for (const auto &step : steps) {
            keys(QStringList(step.tabs, QStringLiteral("Tab")));
            expect(step.state);
        }
        // On to the board, whose Down keys name the strings one by one.
        keys(QStringList(10, QStringLiteral("Tab")) + QStringList{"Down", "Down"});
        expect("focus-board-string-2");
        stop();
    }

    // A dark desktop scheme from qt6ct, as dark desktops give it.
    void darkScheme()
    {
        const QString scheme = QStringLiteral("/usr/share/qt6ct/colors/darker.conf");
        QVERIFY2(QFile::exists(scheme), "qt6ct's colour schemes are not installed");
        QVERIFY(QDir(m_config.path()).mkpath("qt6ct"));
        QFile conf(m_config.filePath("qt6ct/qt6ct.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Appearance]\ncolor_scheme_path=" + scheme.toUtf8() +
                   "\ncustom_palette=true\nstyle=Fusion\n");
        conf.close();
        start("dark", {{"QT_QPA_PLATFORMTHEME", "qt6ct"}});
        expect("start");
        keys({"d"});
        expect("root-D");
        click(caption(2));
        expect("D-row-2");
        click(kHelpMark);
        expect("help");
        stop();
        QVERIFY(QFile::remove(conf.fileName()));
    }

    // Scaled by Qt to twice the size, as on a screen of 192 dpi.
    void scaledTwice()
    {
        m_scale = 2;
        start("scaled-2", {{"QT_SCALE_FACTOR", "2"}});
        expect("start");
        click(desktop::rootButton('H'));
        expect("root-H");
        click(caption(1));
        expect("H-row-1");
        click(kHelpMark);
        expect("help");
        click(kInfo);
        const QString about = desktop::findWindow(kAboutTitle);
        QVERIFY2(!about.isEmpty(), "the about box did not show");
        expect("about-box", about);
        stop();
    }

    // The board mirrored for the left hand, chosen from the context menu over
    // the board: the states of the board, each mirrored string named by a
    // click on its line, and the help over it; the choice kept for the next
    // start, and L back to the design.
    void leftHanded()
    {
        m_scale = 1;
        start("light");
        expect("start");
        const QPoint menuAt{300, 190};
        const QRect entry(menuAt + QPoint(20, 4), QSize(30, 12)); // on the menu's first entry
        const QImage before = grab(m_window).copy(entry);
        desktop::run("xdotool", {"mousemove", "--window", m_window, QString::number(menuAt.x()),
                                 QString::number(menuAt.y()), "click", "3"});
        // The entry takes a click only once the menu shows.
        QImage shown = before;
        for (QDeadlineTimer deadline(10000); shown == before && !deadline.hasExpired();) {
            QTest::qWait(50);
            shown = grab(m_window).copy(entry);
        }
        QVERIFY2(shown != before, "the context menu did not show");
        // "Linkshänder" is the menu's last entry: Up from none chosen reaches it.
        keys({"Up", "Return"});
        desktop::run("xdotool",
                     {"mousemove", "--window", m_window, QString::number(kRestingPlace.x()),
                      QString::number(kRestingPlace.y())});
        expect("left-start");
        for (char root : {'C', 'F'}) {
            keys({QString(QLatin1Char(root)).toLower()});
            expect(QStringLiteral("left-root-%1").arg(root));
        }
        keys({"h"});
        click(caption(1));
        expect("left-H-row-1");
        for (int k = 1; k <= 6; ++k) {
            click(board::placed(board::stringLine(k), board::Hand::Left).center());
            expect(QStringLiteral("left-string-%1-named").arg(k));
        }
        click(kHelpMark);
        expect("left-help");
        stop();

        start("light");
        expect("left-start");
        keys({"l"});
        expect("start");
        stop();
        QVERIFY(QDir(m_config.filePath("griffkompass")).removeRecursively());
    }

    // The tuner opened by S over the board: nothing heard, then a steady A
    // tone 12 cents flat and one in tune through a private sound server's
    // microphone; Escape gives the window back as it was.
    void tuner()
    {
        m_scale = 1;
        SoundServer server;
        QVERIFY2(server.start(QStringLiteral("microphone")), qPrintable(server.log()));
        Recorder realTime; // keeps the null sink rendering in real time
        QVERIFY(realTime.start(server));
        start("light", {{"PULSE_SERVER", server.address()}});
        expect("start");
        keys({"s"});
        expect("tuner-nothing-heard");
        const std::pair<double, const char *> tones[] = {{-12.0, "tuner-flat"},
                                                         {0.0, "tuner-in-tune"}};
        for (const auto &[cents, state] : tones) {
            QProcess player;
            QVERIFY(playInto(player, server, steadyTone(110.0 * std::exp2(cents / 1200.0), 25)));
            expect(state);
            player.kill();
            player.waitForFinished();
        }
        keys({"Escape"});
        expect("start");
        stop();
    }

    // The chord check on D: its listening mark after K, then the strings'
    // marks for a right strum and for one without the d string, played from
    // the program's own synthesis into a private sound server's microphone;
    // the next click takes them away.
    void chordCheck()
    {
        m_scale = 1;
        SoundServer server;
        QVERIFY2(server.start(QStringLiteral("microphone")), qPrintable(server.log()));
        Recorder realTime; // keeps the null sink rendering in real time
        QVERIFY(realTime.start(server));
        start("light", {{"PULSE_SERVER", server.address()}});
        keys({"d"});
        expect("root-D");
        const ChordDiagram d = basePreset(RootNote::D).diagram;
        const std::pair<QByteArray, const char *> strums[] = {
            {strumSamples(d), "check-right"},
            {strumSamples(d, {GuitarString::D}), "check-d-silent"}};
        for (const auto &[strum, state] : strums) {
            keys({"k"});
            expect("check-listening");
            QVERIFY2(QTest::qWaitFor([&] { return server.recordsFrom(); }, 20000),
                     "the check does not listen");
            QProcess player;
            QVERIFY(playInto(player, server, strum));
            expect(state);
            player.waitForFinished(10000);
        }
        click(desktop::rootButton('D'));
        expect("root-D");
        stop();
    }

    void cleanup() { desktop::stopProgram(m_program); }
};

QTEST_MAIN(ReferenceImagesTest)
#include "reference_images_test.moc"
