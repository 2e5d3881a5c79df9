#include "sound_mixer.h"

#include <algorithm>
#include <utility>

namespace griffkompass {

void SoundMixer::replace(std::vector<float> samples)
{
    fadeOut();
    m_current = Voice{std::move(samples)};
}

// A sound not yet begun is dropped: there is nothing to fade.
void SoundMixer::fadeOut()
{
    if (m_current.at > 0 && m_current.at < m_current.samples.size() && m_fadeFrames > 0) {
        m_current.fadeLeft = m_fadeFrames;
        m_fading.push_back(std::move(m_current));
    }
    m_current = {};
}

std::size_t SoundMixer::remaining() const
{
    std::size_t left = m_current.samples.size() - m_current.at;
    for (const Voice &v : m_fading)
        left = std::max(left, std::min(v.fadeLeft, v.samples.size() - v.at));
    return left;
}

void SoundMixer::mix(std::span<float> out)
{
    std::ranges::fill(out, 0.0f);
    const std::size_t own = std::min(out.size(), m_current.samples.size() - m_current.at);
    std::copy_n(m_current.samples.begin() + std::ptrdiff_t(m_current.at), own, out.begin());
    m_current.at += own;
    // Each fading sound falls linearly from where its gain stands to zero.
    for (Voice &v : m_fading) {
        const std::size_t n = std::min({out.size(), v.samples.size() - v.at, v.fadeLeft});
        for (std::size_t i = 0; i < n; ++i) {
            const float gain = float(v.fadeLeft - i) / float(m_fadeFrames + 1);
            out[i] += v.samples[v.at + i] * gain;
        }
        v.at += n;
        v.fadeLeft -= n;
    }
    std::erase_if(m_fading,
                  [](const Voice &v) { return v.fadeLeft == 0 || v.at >= v.samples.size(); });
    for (float &s : out)
        s = std::clamp(s, -1.0f, 1.0f);
}

} // namespace griffkompass
