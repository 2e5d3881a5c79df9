#include "sound/plucked_string.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace griffkompass {

namespace {

// The time in which the fundamental dies away by 60 dB.
constexpr double kRingTime = 3.5;
// 1: the loss filter damps every partial alike; 0: the highest most.
constexpr double kBrightness = 0.2;
// Where along the string the pluck bends it, as a fraction of its length.
constexpr double kPluckPoint = 0.2;
constexpr double kNoiseLevel = 0.3;

// xorshift32: the same noise from the same seed on every platform.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    float next() // -1 to 1
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

} // namespace

PluckedString::PluckedString(double frequency, int sampleRate, std::uint32_t seed)
{
    const double period = sampleRate / frequency;
    // The loop delays by the line's length, one sample in the loss filter and
    // the all-pass's phase delay at the fundamental, which is kept between 0.5
    // and 1.5 samples, where a first-order all-pass is smooth.
    const auto length = static_cast<std::size_t>(std::max(1.0, std::floor(period - 1.5)));
    const double fraction = period - 1.0 - static_cast<double>(length);
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    // Exact at the fundamental, not only at low frequencies.
    allpass_ = static_cast<float>(std::sin(w * (1.0 - fraction) / 2.0) /
                                  std::sin(w * (1.0 + fraction) / 2.0));

    const double gain = std::pow(10.0, -3.0 / (kRingTime * frequency));
    outerTap_ = static_cast<float>(gain * (1.0 - kBrightness) / 4.0);
    centreTap_ = static_cast<float>(gain * (1.0 + kBrightness) / 2.0);

    // A triangle bent at the pluck point, roughened by low-passed noise: the
    // triangle gives every string a strong fundamental, the noise its edge.
    line_.resize(length);
    Noise noise(seed);
    float smoothed = 0;
    double mean = 0;
    const double peakAt = kPluckPoint * static_cast<double>(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double x = static_cast<double>(i);
        const double shape =
            x < peakAt ? x / peakAt : (static_cast<double>(length) - x) / (length - peakAt);
        smoothed += 0.5f * (noise.next() - smoothed);
        line_[i] = static_cast<float>(shape) + static_cast<float>(kNoiseLevel) * smoothed;
        mean += line_[i];
    }
    mean /= static_cast<double>(length);
    for (float &v : line_)
        v -= static_cast<float>(mean);
}

void PluckedString::addTo(std::span<float> out)
{
    const std::size_t length = line_.size();
    for (float &sample : out) {
        const float current = line_[position_];
        sample += current;
        const float damped = outerTap_ * (current + previous2_) + centreTap_ * previous1_;
        previous2_ = previous1_;
        previous1_ = current;
        allpassOut_ = allpass_ * (damped - allpassOut_) + allpassIn_;
        allpassIn_ = damped;
        line_[position_] = allpassOut_;
        if (++position_ == length)
            position_ = 0;
    }
}

} // namespace griffkompass
