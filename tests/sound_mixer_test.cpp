// What the output stream gets when a new sound or silence comes while one
// rings: the ringing one falls to silence over the fade, step by step, never
// at once (a click), and the new one starts at once, unchanged.
#include "sound_mixer.h"

#include <QTest>

#include <cmath>

using namespace griffkompass;

namespace {

constexpr std::size_t kFade = 240; // 5 ms at 48 kHz

// Everything the mixer gives, taken in odd-sized pieces as a stream asks.
std::vector<float> drain(SoundMixer &mixer)
{
    std::vector<float> out;
    while (mixer.sounding()) {
        std::vector<float> piece(std::min<std::size_t>(37, mixer.remaining()));
        mixer.mix(piece);
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

} // namespace

class SoundMixerTest : public QObject
{
    Q_OBJECT

private slots:
    void replacedSoundFadesOut_data()
    {
        QTest::addColumn<int>("ringing");      // frames of the ringing sound played before
        QTest::addColumn<int>("replacements"); // new silent sounds, one after another
        QTest::addColumn<bool>("stop");        // silence instead of a new sound
        QTest::newRow("a new sound") << 100 << 1 << false;
        QTest::newRow("silence") << 100 << 0 << true;
        QTest::newRow("two new sounds within the fade") << 100 << 2 << false;
        QTest::newRow("before the first sample was taken") << 0 << 1 << false;
    }

    void replacedSoundFadesOut()
    {
        QFETCH(int, ringing);
        QFETCH(int, replacements);
        QFETCH(bool, stop);
        SoundMixer mixer(kFade);
        // A string ringing at full strength, as the worst case for a click.
        mixer.replace(std::vector<float>(10000, 1.0f));
        std::vector<float> played(static_cast<std::size_t>(ringing));
        mixer.mix(played);
        std::vector<float> out = played;
        const std::vector<float> quiet(1000, 0.0f);
        if (stop)
            mixer.fadeOut();
        for (int i = 0; i < replacements; ++i) {
            mixer.replace(quiet);
            // The second comes 50 frames into the first's fade.
            if (i + 1 < replacements) {
                std::vector<float> some(50);
                mixer.mix(some);
                out.insert(out.end(), some.begin(), some.end());
            }
        }
        const std::vector<float> after = drain(mixer);
        out.insert(out.end(), after.begin(), after.end());

        float largestStep = 0;
        for (std::size_t i = 1; i < out.size(); ++i)
            largestStep = std::max(largestStep, std::abs(out[i] - out[i - 1]));
        QVERIFY2(largestStep <= 1.0f / float(kFade) + 1e-5f,
                 qPrintable(QString::number(largestStep)));
        // Silent within the fade after the first replacement, and until the
        // new sound's end.
        const std::size_t silentFrom = std::size_t(ringing) + kFade;
        QVERIFY(out.size() >= silentFrom);
        QVERIFY(std::all_of(out.begin() + std::ptrdiff_t(silentFrom), out.end(),
                            [](float s) { return s == 0.0f; }));
        QCOMPARE(out.size(),
                 stop ? silentFrom : std::size_t(ringing) + 50 * (replacements - 1) + 1000);
    }

    // With nothing ringing the new sound comes through sample for sample.
    void newSoundStartsAtOnce()
    {
        SoundMixer mixer(kFade);
        std::vector<float> sound(500);
        for (std::size_t i = 0; i < sound.size(); ++i)
            sound[i] = std::sin(float(i) * 0.1f) * 0.8f;
        mixer.replace(sound);
        QCOMPARE(drain(mixer), sound);
        mixer.fadeOut();
        QVERIFY(!mixer.sounding());
    }
};

QTEST_GUILESS_MAIN(SoundMixerTest)

#include "sound_mixer_test.moc"
