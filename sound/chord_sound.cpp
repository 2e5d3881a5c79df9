/*
 * Mixes a strum's plucked strings into one buffer, each starting kStrumGap after the one before,
 * then shapes the sum with the body's resonances. Fading and scaling come last, because the mix,
 * the resonances and the fade all change the peak.
 */
#include "sound/chord_sound.h"

#include "sound/guitar_body.h"
#include "sound/plucked_string.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace griffkompass {

namespace {

constexpr double kLength = 2.4; // seconds
constexpr double kFade = 0.15;
constexpr float kPeak = 0.8f;

void fadeOutAndNormalise(std::span<float> samples, int sampleRate)
{
    const std::size_t fade = std::min(samples.size(), static_cast<std::size_t>(kFade * sampleRate));
    const std::size_t start = samples.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // i + 1 brings t to exactly 1 on the last sample, where the raised cosine is 0, so the
        // sound ends without a step.
        const double t = static_cast<double>(i + 1) / static_cast<double>(fade);
        samples[start + i] *= static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * t));
    }
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest > 0) {
        const float scale = kPeak / loudest;
        for (float &s : samples)
            s *= scale;
    }
}

} // namespace

std::vector<float> renderStrum(const Strum &strum, int sampleRate)
{
    if (strum.empty())
        return {};
    std::vector<float> samples(static_cast<std::size_t>(kLength * sampleRate));
    for (std::size_t i = 0; i < strum.size(); ++i) {
        const auto onset =
            static_cast<std::size_t>(std::lround(static_cast<double>(i) * kStrumGap * sampleRate));
        // Onsets only grow, so once one falls past the end all later ones would too.
        if (onset >= samples.size())
            break;
        // Seeded by the pitch, so a string sounds alike alone and in a chord.
        const double frequency = strum[i].frequency;
        // Rounded to thousandths of a hertz: 440 Hz gives seed 440000.
        const auto seed = static_cast<std::uint32_t>(std::lround(frequency * 1000.0));
        PluckedString(frequency, sampleRate, seed).addTo(std::span(samples).subspan(onset));
    }
    GuitarBody(sampleRate).apply(samples);
    fadeOutAndNormalise(samples, sampleRate);
    return samples;
}

} // namespace griffkompass
