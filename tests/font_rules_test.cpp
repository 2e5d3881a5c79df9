// What the font loader leaves fontconfig showing the program under the
// user's own rules, and what it says of a configuration file it cannot read.
// Each case loads as the program does, in a home of its own, and then lists
// the faces as Qt would, with stderr caught meanwhile.
#include "platform/font_configuration.h"
#include "ui/design_fonts.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

using namespace griffkompass;

namespace {

// Every face fontconfig shows, as "family: style" of its first names.
QStringList shownFaces()
{
    FcPattern *all = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, all, objects);
    QStringList faces;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *family = nullptr;
        FcChar8 *style = nullptr;
        FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family);
        FcPatternGetString(fonts->fonts[i], FC_STYLE, 0, &style);
        faces << QString::fromUtf8(reinterpret_cast<const char *>(family)) + QStringLiteral(": ") +
                     QString::fromUtf8(reinterpret_cast<const char *>(style));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    return faces;
}

// A user's fontconfig file with `rules` inside.
QByteArray userFile(const QByteArray &rules)
{
    return "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
           "<fontconfig>" +
           rules + "</fontconfig>";
}

QByteArray rejecting(const QByteArray &what)
{
    return "<selectfont><rejectfont>" + what + "</rejectfont></selectfont>";
}

QByteArray family(const QByteArray &name, const QByteArray &style = {})
{
    QByteArray pattern = "<pattern><patelt name=\"family\"><string>" + name + "</string></patelt>";
    if (!style.isEmpty())
        pattern += "<patelt name=\"style\"><string>" + style + "</string></patelt>";
    return pattern + "</pattern>";
}

} // namespace

class FontRulesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_stderr;
    QStringList m_faces;

    // Loads with `userRules` as the user's fontconfig file (none if empty)
    // and FONTCONFIG_FILE as given (unset if null); keeps what was said on
    // stderr and the faces shown.
    bool load(const QByteArray &userRules, const QString &configurationFile)
    {
        const QString home = m_home.filePath(QString::number(++m_loads));
        const QString userDir = home + QStringLiteral("/config/fontconfig");
        if (!QDir().mkpath(userDir) || !QDir().mkpath(home + QStringLiteral("/data")))
            return false;
        if (!userRules.isEmpty()) {
            QFile file(userDir + QStringLiteral("/fonts.conf"));
            if (!file.open(QIODevice::WriteOnly) || file.write(userFile(userRules)) < 0)
                return false;
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
        if (configurationFile.isNull())
            qunsetenv("FONTCONFIG_FILE");
        else
            qputenv("FONTCONFIG_FILE", QFile::encodeName(configurationFile));

        QTemporaryFile said;
        if (!said.open())
            return false;
        FcFini(); // as in a process that has not used fontconfig yet
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(said.handle(), STDERR_FILENO);
        loadFontConfiguration(freeFaces());
        m_faces = shownFaces();
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        said.seek(0);
        m_stderr = QString::fromLocal8Bit(said.readAll());
        return true;
    }
    int m_loads = 0;

    // Every face shown is one of the design's free faces, or a cut of one.
    void onlyFreeFacesShown()
    {
        const QStringList faces = freeFaces();
        for (const QString &shown : std::as_const(m_faces)) {
            QVERIFY2(std::any_of(faces.cbegin(), faces.cend(),
                                 [&](const QString &face) { return shown.startsWith(face); }),
                     qPrintable(shown));
        }
    }

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }
    void cleanupTestCase() { FcFini(); }

    void theUsersRejectionsStand_data()
    {
        QTest::addColumn<QByteArray>("userRules");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QStringList design{"Liberation Sans: Regular", "Liberation Sans: Bold",
                                 "Liberation Serif: Regular", "DejaVu Sans: Book",
                                 "DejaVu Serif: Book"};
        QTest::newRow("no rules of the user's") << QByteArray() << design << QStringList();
        QTest::newRow("Liberation rejected by family")
            << rejecting(family("Liberation Sans") + family("Liberation Serif"))
            << QStringList{"DejaVu Sans: Book", "DejaVu Serif: Book"}
            << QStringList{"Liberation Sans: Regular", "Liberation Serif: Regular"};
        QTest::newRow("one face rejected, the rest of its family shown")
            << rejecting(family("Liberation Sans", "Bold"))
            << QStringList{"Liberation Sans: Regular", "Liberation Sans: Italic"}
            << QStringList{"Liberation Sans: Bold"};
        QTest::newRow("Liberation Serif rejected by its files")
            << rejecting("<glob>*/LiberationSerif-*</glob>")
            << QStringList{"Liberation Sans: Regular", "DejaVu Serif: Book"}
            << QStringList{"Liberation Serif: Regular"};
    }
    void theUsersRejectionsStand()
    {
        QFETCH(QByteArray, userRules);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QVERIFY(load(userRules, QString()));
        QVERIFY2(m_stderr.isEmpty(), qPrintable(m_stderr));
        for (const QString &face : std::as_const(shown))
            QVERIFY2(m_faces.contains(face), qPrintable(face + QStringLiteral(" not shown")));
        for (const QString &face : std::as_const(hidden))
            QVERIFY2(!m_faces.contains(face), qPrintable(face + QStringLiteral(" shown")));
        onlyFreeFacesShown();
    }

    // Fontconfig's complaints about the file, each once, and its fallback
    // taken: the design's faces are shown as usual.
    void anUnreadableConfigurationIsComplainedAboutOnce_data()
    {
        QTest::addColumn<QByteArray>("contents"); // null: the file is not there
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("not XML") << QByteArray("fonts, please");
    }
    void anUnreadableConfigurationIsComplainedAboutOnce()
    {
        QFETCH(QByteArray, contents);
        const QString path = m_home.filePath(QStringLiteral("fonts-%1.conf").arg(m_loads));
        if (!contents.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        QVERIFY(load(QByteArray(), path));
        const QStringList lines = m_stderr.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(!lines.isEmpty(), "no complaint");
        QVERIFY2(QSet<QString>(lines.cbegin(), lines.cend()).size() == lines.size(),
                 qPrintable(QStringLiteral("a complaint said twice:\n") + m_stderr));
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(u"Fontconfig "), qPrintable(line));
        for (const QString &face :
             {QStringLiteral("Liberation Sans: Regular"), QStringLiteral("DejaVu Serif: Book")})
            QVERIFY2(m_faces.contains(face), qPrintable(face + QStringLiteral(" not shown")));
        onlyFreeFacesShown();
    }
};

QTEST_GUILESS_MAIN(FontRulesTest)
#include "font_rules_test.moc"
