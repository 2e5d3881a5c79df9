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

// A sine of `length` frames at 0.8, `step` radians a frame.
std::vector<float> sine(std::size_t length, float step)
{
    std::vector<float> out(length);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::sin(float(i) * step) * 0.8f;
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

    // What is taken back is mixed anew exactly as before, a fade that had
    // ended in it included: the stream's queued tail is overwritten with it,
    // and any difference would be a click where the two join.
    void rewoundMixRepeats_data()
    {
        QTest::addColumn<int>("before"); // frames mixed before a replacement
        QTest::addColumn<int>("after");  // and after it
        QTest::addColumn<int>("rewind");
        QTest::newRow("within one sound") << 1000 << 0 << 300;
        QTest::newRow("into a fade") << 500 << 100 << 250;
        QTest::newRow("past a fade's end") << 500 << 400 << 380;
        QTest::newRow("past the replacement") << 500 << 400 << 450;
    }

    void rewoundMixRepeats()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, rewind);
        SoundMixer mixer(kFade, 1000);
        mixer.replace(sine(5000, 0.01f));
        std::vector<float> out(static_cast<std::size_t>(before));
        mixer.mix(out);
        if (after > 0) {
            mixer.replace(sine(5000, 0.03f));
            std::vector<float> more(static_cast<std::size_t>(after));
            mixer.mix(more);
            out.insert(out.end(), more.begin(), more.end());
        }
        mixer.rewind(static_cast<std::size_t>(rewind));
        std::vector<float> again(static_cast<std::size_t>(rewind));
        mixer.mix(again);
        QCOMPARE(again, std::vector<float>(out.end() - rewind, out.end()));
    }

    // A new sound after a rewind starts where the mix was taken back to, the
    // old one fading from there.
    void newSoundAfterRewindStartsThere()
    {
        SoundMixer mixer(kFade, 1000);
        const std::vector<float> old = sine(5000, 0.01f);
        mixer.replace(old);
        std::vector<float> played(1000);
        mixer.mix(played);
        mixer.rewind(200);
        mixer.replace(std::vector<float>(1000, 0.0f));
        std::vector<float> out(2);
        mixer.mix(out);
        QCOMPARE(out[0], old[800] * float(kFade) / float(kFade + 1));
        QCOMPARE(out[1], old[801] * float(kFade - 1) / float(kFade + 1));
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
