#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace griffkompass {

// The samples that sound next on the output stream: the newest sound, and
// the one it replaced fading out under it, so that a new sound or a stop
// never cuts a ringing string off at full strength (a click).
class SoundMixer
{
public:
    // `fadeFrames`: how long a replaced sound takes to fall silent.
    explicit SoundMixer(std::size_t fadeFrames) : m_fadeFrames(fadeFrames) {}

    // The new sound starts at once; the ringing one fades out beneath it.
    void replace(std::vector<float> samples);
    // What rings fades out.
    void fadeOut();

    // Frames still to come, the fading ones included.
    std::size_t remaining() const;
    bool sounding() const { return remaining() > 0; }

    // Writes the next frames into `out`, silence after the end.
    void mix(std::span<float> out);

private:
    struct Voice
    {
        std::vector<float> samples;
        std::size_t at = 0;
        std::size_t fadeLeft = 0; // frames until silent; 0 while not fading
    };

    std::size_t m_fadeFrames;
    Voice m_current;
    std::vector<Voice> m_fading;
};

} // namespace griffkompass
