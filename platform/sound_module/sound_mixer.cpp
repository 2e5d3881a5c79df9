#include "sound_mixer.h"

#include <algorithm>
#include <utility>

namespace griffkompass {

std::size_t SoundMixer::Voice::end(std::size_t fadeFrames) const
{
    const std::size_t own = startsAt + samples.size();
    return fadesAt ? std::min(own, *fadesAt + fadeFrames) : own;
}

void SoundMixer::replace(std::vector<float> samples)
{
    fadeOut();
    m_current = Voice{std::move(samples), m_at, std::nullopt};
}

// A sound not yet begun is dropped: there is nothing to fade.
void SoundMixer::fadeOut()
{
    if (m_current && m_at > m_current->startsAt && m_at < m_current->end(m_fadeFrames) &&
        m_fadeFrames > 0) {
        m_current->fadesAt = m_at;
        m_fading.push_back(std::move(*m_current));
    }
    m_current.reset();
}

// The voices stay where they are on the time line: only the mix goes back.
void SoundMixer::rewind(std::size_t frames) { m_at -= std::min({frames, m_rewindFrames, m_at}); }

std::size_t SoundMixer::remaining() const
{
    std::size_t end = m_current ? m_current->end(m_fadeFrames) : 0;
    for (const Voice &v : m_fading)
        end = std::max(end, v.end(m_fadeFrames));
    return end > m_at ? end - m_at : 0;
}

void SoundMixer::mix(std::span<float> out)
{
    std::ranges::fill(out, 0.0f);
    const auto add = [&](const Voice &v) {
        const std::size_t from = std::max(m_at, v.startsAt);
        const std::size_t to = std::min(m_at + out.size(), v.end(m_fadeFrames));
        for (std::size_t t = from; t < to; ++t) {
            float s = v.samples[t - v.startsAt];
            // A fading sound falls linearly from full strength to zero.
            if (v.fadesAt && t >= *v.fadesAt)
                s *= float(m_fadeFrames - (t - *v.fadesAt)) / float(m_fadeFrames + 1);
            out[t - m_at] += s;
        }
    };
    if (m_current)
        add(*m_current);
    for (const Voice &v : m_fading)
        add(v);
    m_at += out.size();
    // Kept while a rewind may still reach them.
    std::erase_if(m_fading,
                  [&](const Voice &v) { return v.end(m_fadeFrames) + m_rewindFrames <= m_at; });
    for (float &s : out)
        s = std::clamp(s, -1.0f, 1.0f);
}

} // namespace griffkompass
