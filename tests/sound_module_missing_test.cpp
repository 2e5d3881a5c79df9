// Without its sound module the program neither plays nor listens. Readying
// the output says nothing; the first wish to listen and the first to play
// each hear why, once. Built where no module is found.
#include "caught_stderr.h"
#include "platform/sound_output.h"

#include <QTest>

#include <vector>

using namespace griffkompass;
using namespace griffkompass::testing;

class SoundModuleMissingTest : public QObject
{
    Q_OBJECT

private slots:
    void eachSideIsToldWhenAskedFor()
    {
        CaughtStderr caught;
        const auto told = [&](const char *what) {
            return QTest::qWaitFor([&] { return caught.text().contains(what); }, 10000);
        };
        const auto strum = [](int rate) {
            return std::vector<float>(std::size_t(rate / 10), 0.1f);
        };
        {
            SoundOutput sound;
            sound.prepare();
            sound.listen([](std::span<const float>, int) {});
            QVERIFY(told("keine Aufnahme"));
            sound.play(strum);
            QVERIFY(told("kein Ton"));
            sound.play(strum);
            sound.prepare();
        } // the engine's thread is joined
        caught.restore();
        // In this order: the readying before the listening said nothing.
        QCOMPARE(caught.text().split('\n', Qt::SkipEmptyParts),
                 QStringList({"Griffkompass: keine Aufnahme, das Tonmodul fehlt.",
                              "Griffkompass: kein Ton, das Tonmodul fehlt."}));
    }
};

QTEST_MAIN(SoundModuleMissingTest)

#include "sound_module_missing_test.moc"
