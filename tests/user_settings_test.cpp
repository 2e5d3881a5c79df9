// The learner's choices in a settings file: read strictly, written back, and
// every trouble told once, the design kept.
#include "app/user_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace griffkompass;

// Runs UserSettings on files in a temporary directory and gathers what it reports in m_told,
// through the callback given to each instance. A table of file contents checks the reading; the
// other tests make choices over a damaged file, a folder and a path that cannot exist, then count
// the lines told. All instances in a test share that list, so it is emptied wherever a new count
// begins.
class UserSettingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_told;

    UserSettings settingsIn(const QString &path)
    {
        return UserSettings(path, [this](const QString &line) { m_told << line; });
    }

private slots:
    // QTest calls this before each data row as well, so one row's message cannot count in the
    // next.
    void init() { m_told.clear(); }

    void readsOnlyWhatItWrites_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<bool>("leftHanded");
        QTest::addColumn<QString>("told"); // the start of the one line, or none
        QTest::newRow("no file: the design") << QByteArray() << false << QString();
        QTest::newRow("left hand") << QByteArray("[board]\nleftHanded=true\n") << true << QString();
        QTest::newRow("right hand")
            << QByteArray("[board]\nleftHanded=false\n") << false << QString();
        QTest::newRow("another setting only")
            << QByteArray("[sound]\nvolume=3\n") << false << QString();
        QTest::newRow("a value that is no choice") << QByteArray("[board]\nleftHanded=1\n") << false
                                                   << "Griffkompass: Einstellungen beschädigt";
        QTest::newRow("a list for a value") << QByteArray("[board]\nleftHanded=true, false\n")
                                            << false << "Griffkompass: Einstellungen beschädigt";
        QTest::newRow("a line without its value") << QByteArray("[board]\nleftHanded\n") << false
                                                  << "Griffkompass: Einstellungen beschädigt";
        // The explicit length keeps the null byte and the one after it; without it the array would
        // end after 8 of the 10 bytes.
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10) << false
                                 << "Griffkompass: Einstellungen beschädigt";
    }
    void readsOnlyWhatItWrites()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, leftHanded);
        QFETCH(QString, told);
        // The row's name serves as file name, giving each row its own path in the shared
        // directory. Row names must therefore be valid file names.
        const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        // A null array leaves the path without a file. Otherwise the end of this block closes the
        // file, so its content is written out before UserSettings reads it.
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        UserSettings settings = settingsIn(path);
        QCOMPARE(settings.leftHanded(), leftHanded);
        // Asking twice must give the same answer and, for a damaged file, still leave just one
        // message.
        QCOMPARE(settings.leftHanded(), leftHanded);
        if (told.isEmpty()) {
            QCOMPARE(m_told, QStringList());
            QCOMPARE(QFile::exists(path), !content.isNull()); // reading writes nothing
        } else {
            QCOMPARE(m_told.size(), 1);
            QVERIFY2(m_told.front().startsWith(told) && m_told.front().contains(path),
                     qPrintable(m_told.front()));
        }
    }

    // A choice made over a damaged file writes it anew, readable again.
    void aChoiceIsKeptAndMendsADamagedFile()
    {
        const QString path = m_dir.filePath("mended.conf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("[board]\nleftHanded=ja\n") > 0);
        file.close();
        {
            // This instance is gone before the file is read again, so the true found below must
            // come from the file.
            UserSettings settings = settingsIn(path);
            QCOMPARE(settings.leftHanded(), false);
            settings.setLeftHanded(true);
        }
        // The damage accounts for the one line; the save that follows it adds none.
        QCOMPARE(m_told.size(), 1);
        m_told.clear();
        UserSettings again = settingsIn(path);
        QCOMPARE(again.leftHanded(), true);
        again.setLeftHanded(false);
        // A fresh instance reads the file while the writing one still lives, so a choice must be
        // saved without waiting for the destructor.
        QCOMPARE(settingsIn(path).leftHanded(), false);
        QCOMPARE(m_told, QStringList());
    }

    // A folder in the file's place cannot be read; a file in the folder's
    // place cannot be written, not even by root. Each is told once.
    void unreadableAndUnwritableAreToldOnce()
    {
        const QString folder = m_dir.filePath("folder.conf");
        QVERIFY(QDir().mkpath(folder));
        UserSettings unreadable = settingsIn(folder);
        QCOMPARE(unreadable.leftHanded(), false);
        // The choice over an unreadable path must not add a second line.
        unreadable.setLeftHanded(true);
        QCOMPARE(m_told.size(), 1);
        QVERIFY(m_told.front().startsWith("Griffkompass: Einstellungen nicht lesbar"));

        m_told.clear();
        QFile blocker(m_dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path runs through a plain file, so nothing can be created there. Reading it counts
        // as having no settings yet and is not told.
        UserSettings unwritable = settingsIn(blocker.fileName() + "/griffkompass.conf");
        QCOMPARE(unwritable.leftHanded(), false);
        QCOMPARE(m_told, QStringList());
        // Both saves fail, the second with a different value, yet only one line may result.
        unwritable.setLeftHanded(true);
        unwritable.setLeftHanded(false);
        QCOMPARE(m_told.size(), 1);
        QVERIFY(m_told.front().startsWith("Griffkompass: Einstellungen nicht gespeichert"));
    }
};

QTEST_GUILESS_MAIN(UserSettingsTest)
#include "user_settings_test.moc"
