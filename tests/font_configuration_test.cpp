// The fonts the program sees through its own fontconfig configuration: the
// design's free faces alone, drawn with the user's fontconfig settings.
// Runs inside the program's real start-up; GRIFFKOMPASS_TEST_ANTIALIAS=off
// says that the user's configuration given turns antialiasing off, and
// GRIFFKOMPASS_TEST_LIBERATION=rejected that it rejects the Liberation faces,
// so that the fallback's are drawn.
#include "app/program.h"
#include "app/startup.h"
#include "designed_controls.h"
#include "ui/design_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace griffkompass;

class FontConfigurationTest : public QObject
{
    Q_OBJECT

public:
    explicit FontConfigurationTest(Program &program) : m_program(program) {}

private:
    Program &m_program;
    const bool m_liberationRejected = qgetenv("GRIFFKOMPASS_TEST_LIBERATION") == "rejected";

    // The faces the window is drawn in, sans serif and serif.
    QString sansFace() const
    {
        return m_liberationRejected ? QStringLiteral("DejaVu Sans")
                                    : QStringLiteral("Liberation Sans");
    }
    QString serifFace() const
    {
        return m_liberationRejected ? QStringLiteral("DejaVu Serif")
                                    : QStringLiteral("Liberation Serif");
    }

private slots:
    void onlyTheDesignsFacesAreVisible()
    {
        const QStringList families = QFontDatabase::families();
        QStringList faces = freeFaces();
        if (m_liberationRejected)
            faces.removeIf([](const QString &face) { return face.startsWith(u"Liberation"); });
        for (const QString &face : std::as_const(faces))
            QVERIFY2(families.contains(face), qPrintable(face));
        // Qt adds its generic names; a face's condensed or light cut may come
        // under a family name of its own.
        const QStringList generic{QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                                  QStringLiteral("Monospace")};
        for (const QString &family : families) {
            const bool ofAFace =
                std::any_of(faces.cbegin(), faces.cend(), [&](const QString &face) {
                    return family == face || family.startsWith(face + u' ');
                });
            QVERIFY2(ofAFace || generic.contains(family), qPrintable(family));
        }
    }

    void everyTextResolvesToItsFreeFace()
    {
        m_program.aboutBox().showAbout(); // builds its controls
        QList<QWidget *> widgets = m_program.mainWindow().findChildren<QWidget *>();
        widgets += m_program.aboutBox().findChildren<QWidget *>();
        widgets << &m_program.mainWindow() << &m_program.aboutBox();
        // A face the program sees is asked for by name; one it does not, by
        // the design's name, which the substitutes map onto the fallback.
        const QStringList serif{QStringLiteral("Liberation Serif"),
                                QStringLiteral("Times New Roman")};
        for (const QWidget *w : std::as_const(widgets)) {
            const QFont font = w->font();
            const QString face = serif.contains(font.family()) ? serifFace() : sansFace();
            QVERIFY2(QFontInfo(font).family() == face,
                     qPrintable(w->objectName() + u' ' + font.family() + u' ' +
                                QFontInfo(font).family()));
        }
        m_program.aboutBox().hide();
        // Not designed: the desktop's choice, from the faces the program sees.
        QVERIFY(freeFaces().contains(QFontInfo(QToolTip::font()).family()));
    }

    void textIsDrawnAsTheUsersConfigurationSays()
    {
        auto *heading = m_program.mainWindow().findChild<QWidget *>(testing::kFirstHeading);
        QVERIFY(heading);
        const QImage image = heading->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        }
        // Without antialiasing a glyph's pixels are ink or background.
        if (qgetenv("GRIFFKOMPASS_TEST_ANTIALIAS") == "off")
            QCOMPARE(colours.size(), 2);
        else
            QVERIFY2(colours.size() > 2, "no grey levels: antialiasing is off");
    }
};

int main(int argc, char *argv[])
{
    int status = 1;
    runProgram(argc, argv, [&](Program &program) {
        QTimer::singleShot(0, [&] {
            FontConfigurationTest test(program);
            status = QTest::qExec(&test, argc, argv);
            QCoreApplication::exit(status);
        });
    });
    return status;
}

#include "font_configuration_test.moc"
