// The built program under a real Wayland compositor (weston, headless) with
// no X display: it opens its window with the design's caption and the
// desktop entry's name as app id, and draws it. Run through
// end_to_end/with-weston. The headless compositor has no input devices, so
// nothing can click the window or close it; the test ends the program.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class WaylandEndToEndTest : public QObject
{
    Q_OBJECT

    QProcess m_program;
    QByteArray m_protocol; // what the program said to the compositor

    // Polls the program's protocol log until it holds the line.
    bool waitForRequest(const QByteArray &request)
    {
        for (int i = 0; i < 100 && !m_protocol.contains(request); ++i) {
            m_program.waitForReadyRead(100);
            m_protocol += m_program.readAllStandardError();
        }
        return m_protocol.contains(request);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"), "run through with-weston");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "XDG_SESSION_TYPE"})
            env.remove(name);
        env.insert("WAYLAND_DEBUG", "client");
        m_program.setProcessEnvironment(env);
        m_program.start(QStringLiteral(GRIFFKOMPASS_PROGRAM), {});
        QVERIFY(m_program.waitForStarted());
    }

    void windowHasTheCaptionAndTheDesktopEntrysAppId()
    {
        QVERIFY(QFileInfo::exists(QStringLiteral(GRIFFKOMPASS_DESKTOP_ENTRY)));
        const QString appId =
            QFileInfo(QStringLiteral(GRIFFKOMPASS_DESKTOP_ENTRY)).completeBaseName();
        QVERIFY2(waitForRequest(".set_title(\" Griffkompass - Tonello System\")"),
                 m_protocol.right(2000).constData());
        QVERIFY2(waitForRequest(".set_app_id(\"" + appId.toUtf8() + "\")"),
                 m_protocol.right(2000).constData());
        QVERIFY(waitForRequest(".attach(wl_buffer@"));
    }

    void windowIsDrawnOnTheCompositorsOutput()
    {
        QTemporaryDir shots;
        QVERIFY(shots.isValid());
        // The coloured string lines: e' yellow and h green, each a long bar.
        int yellow = 0, lime = 0;
        for (int i = 0; i < 50 && (yellow < 1000 || lime < 1000); ++i) {
            QProcess shooter;
            shooter.setWorkingDirectory(shots.path());
            shooter.start("weston-screenshooter", {});
            QVERIFY(shooter.waitForFinished(10000));
            QCOMPARE(shooter.exitCode(), 0);
            const QStringList files =
                QDir(shots.path()).entryList({"*.png"}, QDir::Files, QDir::Time);
            QVERIFY(!files.isEmpty());
            const QImage shot =
                QImage(shots.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
            yellow = lime = 0;
            for (int y = 0; y < shot.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
                for (int x = 0; x < shot.width(); ++x) {
                    yellow += (line[x] & 0xffffff) == 0xffff00;
                    lime += (line[x] & 0xffffff) == 0x00ff00;
                }
            }
            if (yellow < 1000 || lime < 1000)
                QTest::qWait(100);
        }
        QVERIFY2(yellow >= 1000 && lime >= 1000,
                 qPrintable(QStringLiteral("yellow %1, green %2").arg(yellow).arg(lime)));
        QCOMPARE(m_program.state(), QProcess::Running);
    }

    void cleanupTestCase()
    {
        m_program.kill();
        m_program.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(WaylandEndToEndTest)
#include "wayland_end_to_end_test.moc"
