#include "sound/chord_sound.h"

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

// A peaking biquad (the audio EQ cookbook's), for the body's resonances.
class Resonance
{
public:
    Resonance(double frequency, double q, double gainDb, int sampleRate)
    {
        const double a = std::pow(10.0, gainDb / 40.0);
        const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha / a;
        b0_ = (1.0 + alpha * a) / a0;
        b1_ = -2.0 * std::cos(w) / a0;
        b2_ = (1.0 - alpha * a) / a0;
        a1_ = b1_;
        a2_ = (1.0 - alpha / a) / a0;
    }

    void apply(std::span<float> samples)
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float &s : samples) {
            const double x = s;
            const double y = b0_ * x + b1_ * x1 + b2_ * x2 - a1_ * y1 - a2_ * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            s = static_cast<float>(y);
        }
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
};

// Mild, so the strings keep their own colour: the air and the top plate of a
// small guitar body.
void shapeByBody(std::span<float> samples, int sampleRate)
{
    Resonance(100.0, 2.0, 4.0, sampleRate).apply(samples);
    Resonance(200.0, 2.0, 3.0, sampleRate).apply(samples);
}

void fadeOutAndNormalise(std::span<float> samples, int sampleRate)
{
    const std::size_t fade = std::min(samples.size(), static_cast<std::size_t>(kFade * sampleRate));
    const std::size_t start = samples.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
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
        if (onset >= samples.size())
            break;
        // Seeded by the pitch, so a string sounds alike alone and in a chord.
        const double frequency = strum[i].frequency;
        const auto seed = static_cast<std::uint32_t>(std::lround(frequency * 1000.0));
        PluckedString(frequency, sampleRate, seed).addTo(std::span(samples).subspan(onset));
    }
    shapeByBody(samples, sampleRate);
    fadeOutAndNormalise(samples, sampleRate);
    return samples;
}

} // namespace griffkompass
