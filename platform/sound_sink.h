#pragma once

#include <functional>
#include <vector>

namespace griffkompass {

// The audio device as the sound module offers it. The module is a library of
// its own, loaded at the first sound: Qt Multimedia and the sound server's
// client library would otherwise be loaded, and cost, at every start.
class SoundSink
{
public:
    struct Callbacks
    {
        // The device has taken the first samples of a sound.
        std::function<void()> started;
        // Nothing sounds, and why, in words for the user.
        std::function<void(const char *why)> failed;
    };

    virtual ~SoundSink() = default;

    // The rate the device plays at, which the samples are rendered for; 0
    // where there is no device now.
    virtual int sampleRate() = 0;
    // Stops what sounds and plays these mono samples, -1 to 1.
    virtual void play(std::vector<float> samples) = 0;
    virtual void stop() = 0;
};

// The module's one entry, looked up by this name.
using MakeSoundSink = SoundSink *(*)(SoundSink::Callbacks callbacks);
inline constexpr char kMakeSoundSink[] = "griffkompassMakeSoundSink";

} // namespace griffkompass
