#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace griffkompass {

// The samples that sound next on the output stream: the newest sound, and
// the ones it replaced fading out under it, so that a new sound or a stop
// never cuts a ringing string off at full strength (a click). What was mixed
// last may be taken back, as when the stream's queued tail is overwritten:
// the mix then goes on from there as if it had never been mixed.
class SoundMixer
{
public:
    // `fadeFrames`: how long a replaced sound takes to fall silent;
    // `rewindFrames`: how far back rewind() may go.
    explicit SoundMixer(std::size_t fadeFrames, std::size_t rewindFrames = 0)
        : m_fadeFrames(fadeFrames), m_rewindFrames(rewindFrames)
    {
    }

    // The new sound starts at once; the ringing one fades out beneath it.
    void replace(std::vector<float> samples);
    // What rings fades out.
    void fadeOut();
    // The last `frames` mixed (at most `rewindFrames`) are mixed anew by the
    // next mix(), as they were unless a sound is replaced or faded first.
    void rewind(std::size_t frames);
    std::size_t rewindable() const { return m_rewindFrames; }

    // Frames still to come, the fading ones included.
    std::size_t remaining() const;
    bool sounding() const { return remaining() > 0; }

    // Writes the next frames into `out`, silence after the end.
    void mix(std::span<float> out);

private:
    // A sound placed on the mix's own time line, in frames.
    struct Voice
    {
        std::vector<float> samples;
        std::size_t startsAt = 0;
        std::optional<std::size_t> fadesAt; // where its fade begins

        std::size_t end(std::size_t fadeFrames) const;
    };

    std::size_t m_fadeFrames;
    std::size_t m_rewindFrames;
    std::size_t m_at = 0; // frames mixed so far
    std::optional<Voice> m_current;
    std::vector<Voice> m_fading;
};

} // namespace griffkompass
