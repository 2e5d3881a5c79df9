#pragma once

// A strum as a microphone would hear it from the program's own synthesis,
// for the end-to-end tests that play into a sound server's microphone.

#include "chords/chord_diagram.h"
#include "sound/chord_sound.h"
#include "sound/strum.h"
#include "sound_server.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace griffkompass::testing {

// The strum a click on the chord's name plays, without the strings left
// out, after a quarter second of silence and with two seconds after it, as
// 16-bit samples at 48 kHz.
inline QByteArray strumSamples(const ChordDiagram &diagram,
                               std::initializer_list<GuitarString> leftOut = {})
{
    constexpr int rate = 48000;
    Strum strum = strumOf(diagram);
    std::erase_if(strum, [&](const StruckString &s) {
        return std::ranges::find(leftOut, s.string) != leftOut.end();
    });
    std::vector<float> samples(std::size_t(rate) / 4, 0.0f);
    const std::vector<float> sound = renderStrum(strum, rate);
    samples.insert(samples.end(), sound.begin(), sound.end());
    samples.resize(samples.size() + std::size_t(rate) * 2, 0.0f);
    QByteArray bytes;
    for (float s : samples) {
        const auto v = qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    return bytes;
}

// Plays the samples into the server's null sink, which its microphone hears.
inline bool playInto(QProcess &player, const SoundServer &server, const QByteArray &samples)
{
    player.start("pacat", {"-s", server.address(), "-d", "recorded", "--playback", "--raw",
                           "--format=s16le", "--rate=48000", "--channels=1", "--latency-msec=50"});
    if (!player.waitForStarted())
        return false;
    player.write(samples);
    player.closeWriteChannel();
    return true;
}

} // namespace griffkompass::testing
