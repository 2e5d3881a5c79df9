// The keyboard keeps reaching the main window however fast the about box is
// opened, covered and closed: the built program under Xvfb and openbox,
// driven by xdotool at machine speed, many times over. After each round a
// letter must choose its root. Run through end_to_end/with-desktop.
#include "desktop_tools.h"

#include <QProcess>
#include <QScreen>
#include <QTest>

using namespace griffkompass::testing::desktop;

namespace {

const QString kMainTitle = QStringLiteral(" Griffkompass - Tonello System");
const QString kAboutTitle = QStringLiteral("Info Tonello System");
// On the window's own grey, clear of every control and of the about box,
// which opens centred over the window.
const QPoint kEmptySpot{490, 120};
const QPoint kLogo{60, 50};
const QPoint kOkButton{325, 72}; // in the about box

struct Root
{
    const char *key;
    QPoint fill; // inside the root button, clear of its letter
};
const Root kRoots[] = {{"c", {153, 361}}, {"d", {193, 361}}, {"e", {233, 361}}, {"f", {273, 361}},
                       {"g", {305, 361}}, {"a", {345, 361}}, {"h", {385, 361}}};

// The ways of pressing Info that the window manager, Qt and the about box
// each see differently.
const char *const kPressKeys[] = {"KP_Space", "space", "KP_Enter", "Return"};

// Xvfb's keymap has no key for KP_Space, and the key xdotool maps for a
// single press did not reach the program as KP_Space: the press did nothing.
// A free keycode mapped to it for the whole run is pressed like any other.
bool keymapHas(const QString &keysym)
{
    return run("xmodmap", {"-pke"})
        .contains(
            QRegularExpression("[= ]" + keysym + "( |$)", QRegularExpression::MultilineOption));
}

bool mapUnusedKeycode(const QString &keysym)
{
    if (keymapHas(keysym))
        return true;
    const QRegularExpression unused("^keycode\\s+(\\d+) =\\s*$",
                                    QRegularExpression::MultilineOption);
    QString keycode;
    for (auto m = unused.globalMatch(run("xmodmap", {"-pke"})); m.hasNext();)
        keycode = m.next().captured(1);
    if (keycode.isEmpty())
        return false;
    run("xmodmap", {"-e", QStringLiteral("keycode %1 = %2").arg(keycode, keysym)});
    return keymapHas(keysym);
}

} // namespace

class AboutBoxKeysEndToEndTest : public QObject
{
    Q_OBJECT

    QProcess m_program;
    QString m_window;
    QPoint m_origin; // the client area's top-left on the screen

    QColor pixel(QPoint at)
    {
        const QPoint p = m_origin + at;
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, p.x(), p.y(), 1, 1)
            .toImage()
            .pixelColor(0, 0);
    }

    bool waitForPixel(QPoint at, const QColor &colour)
    {
        for (int i = 0; i < 30; ++i) {
            if (pixel(at) == colour)
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    QStringList clickAt(const QString &window, QPoint p)
    {
        return {"mousemove", "--window", window, QString::number(p.x()), QString::number(p.y()),
                "click",     "1"};
    }

    static bool aboutBoxShows()
    {
        int code = 0;
        const QString pattern = '^' + QRegularExpression::escape(kAboutTitle) + '$';
        return !run("xdotool", {"search", "--onlyvisible", "--name", pattern}, &code).isEmpty() &&
               code == 0;
    }

    static bool aboutBoxHides()
    {
        for (int i = 0; i < 20; ++i) {
            if (!aboutBoxShows())
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // The one way back that the fault left: the about box by the logo, closed by OK.
    void recover()
    {
        run("xdotool", clickAt(m_window, kLogo));
        const QString box = findWindow(kAboutTitle);
        if (!box.isEmpty())
            run("xdotool", clickAt(box, kOkButton));
        aboutBoxHides();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run through with-desktop");
        for (const char *key : kPressKeys)
            QVERIFY2(mapUnusedKeycode(QString::fromLatin1(key)), key);
        QVERIFY(startProgram(m_program, QStringLiteral(GRIFFKOMPASS_PROGRAM)));
        m_window = findWindow(kMainTitle);
        QVERIFY2(!m_window.isEmpty(), "the main window did not show");
        // The window takes keys once a letter chooses its root. On a busy
        // machine the window manager may not have focused it yet when the
        // first key comes, so the click and the key are tried again a while.
        // Where the window manager placed it late, the window moves once
        // after it shows: where it stands is read anew each time.
        const bool takesKeys = QTest::qWaitFor(
            [&] {
                m_origin = clientRect(m_window).topLeft();
                run("xdotool", clickAt(m_window, kEmptySpot) << "key"
                                                             << "h");
                return waitForPixel(kRoots[6].fill, Qt::yellow);
            },
            20000);
        QVERIFY2(takesKeys, "the window takes no keys");
    }

    // A click on the window, Return (the about box opens), a click on the
    // window (raised over the box), Info pressed by a key and at once Return.
    void lettersStillChooseARootAfterAFastAboutBoxRound_data()
    {
        QTest::addColumn<QString>("pressKey");
        for (const char *key : kPressKeys)
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void lettersStillChooseARootAfterAFastAboutBoxRound()
    {
        QFETCH(QString, pressKey);
        const int tries = qEnvironmentVariableIntValue("GRIFFKOMPASS_TRIES") > 0
                              ? qEnvironmentVariableIntValue("GRIFFKOMPASS_TRIES")
                              : 30;
        QStringList lost;
        QStringList stayed; // rounds whose last Return did not close the box
        for (int t = 0; t < tries; ++t) {
            // A lost keyboard shows first in the Return that opens the box,
            // or in the letter at the end.
            run("xdotool", clickAt(m_window, kEmptySpot) << "key"
                                                         << "Return");
            bool kept = !findWindow(kAboutTitle).isEmpty();
            if (kept) {
                run("xdotool", clickAt(m_window, kEmptySpot) << "key" << pressKey << "key"
                                                             << "Return");
                // The last Return closes the box when it reached it; where it
                // pressed Info again, a click brings the main window forward.
                if (!aboutBoxHides()) {
                    stayed << QString::number(t + 1);
                    run("xdotool", clickAt(m_window, kEmptySpot));
                }
                const Root &root = kRoots[t % std::size(kRoots)];
                run("xdotool", {"key", root.key});
                kept = waitForPixel(root.fill, Qt::yellow);
            }
            if (!kept) {
                lost << QString::number(t + 1);
                recover();
            }
        }
        qInfo("%s: the letter was lost after %lld of %d tries, the box stayed after %lld",
              qPrintable(pressKey), qsizetype(lost.size()), tries, qsizetype(stayed.size()));
        QVERIFY2(lost.isEmpty(),
                 qPrintable("the letter was lost after tries " + lost.join(QStringLiteral(", "))));
    }

    // Designed behaviour stays: Return and Space press Info after a click,
    // and so does every key the rounds press it by.
    void everyKeyOfTheRoundsPressesInfoAfterAClick_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : kPressKeys)
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void everyKeyOfTheRoundsPressesInfoAfterAClick()
    {
        QFETCH(QString, key);
        run("xdotool", clickAt(m_window, kEmptySpot) << "key" << key);
        const QString box = findWindow(kAboutTitle);
        QVERIFY2(!box.isEmpty(), "the key did not press Info");
        run("xdotool", clickAt(box, kOkButton));
        QVERIFY(aboutBoxHides());
    }

    void cleanupTestCase() { stopProgram(m_program); }
};

QTEST_MAIN(AboutBoxKeysEndToEndTest)
#include "about_box_keys_end_to_end_test.moc"
