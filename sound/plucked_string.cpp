#include "sound/plucked_string.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace griffkompass {

namespace {

// Enough for a guitar string's slight stretch of its partials.
constexpr int kDispersionStages = 4;

// The phase delay, in samples, of the all-pass (a + z^-1) / (1 + a z^-1) at
// w radians per sample.
double allpassDelay(double a, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    return -std::arg((a + z1) / (1.0 + a * z1)) / w;
}

// The loop's delay at w apart from the whole samples of the line: the loss
// filter's sample, the tuning all-pass's fraction and the stiffness.
struct LoopDelay
{
    double dispersion = 0; // the stiffness all-passes' coefficient
    std::size_t length = 0;
    double tuning = 0; // the tuning all-pass's coefficient

    LoopDelay(double period, double w, double a) : dispersion(a)
    {
        const double fixed = 1.0 + stiffness(w);
        length = static_cast<std::size_t>(std::max(1.0, std::floor(period - fixed - 0.5)));
        const double fraction = period - fixed - static_cast<double>(length);
        // Exact at the fundamental, not only at low frequencies.
        tuning = std::sin(w * (1.0 - fraction) / 2.0) / std::sin(w * (1.0 + fraction) / 2.0);
    }

    double at(double w) const
    {
        return static_cast<double>(length) + 1.0 + allpassDelay(tuning, w) + stiffness(w);
    }

    // No all-passes at all for a string without stiffness.
    double stiffness(double w) const
    {
        return dispersion != 0 ? kDispersionStages * allpassDelay(dispersion, w) : 0.0;
    }

    // Where the loop's n-th partial lies, in radians per sample.
    double partial(int n) const
    {
        double w = 2.0 * std::numbers::pi * n / at(1e-9);
        for (int i = 0; i < 50; ++i)
            w = 2.0 * std::numbers::pi * n / at(w);
        return w;
    }
};

// The stiffness coefficient whose stretch of a partial near 2 kHz matches a
// string of that inharmonicity, whose partials lie at n f sqrt(1 + B n^2).
double dispersionFor(double inharmonicity, double frequency, int sampleRate)
{
    const double period = sampleRate / frequency;
    const double w = 2.0 * std::numbers::pi / period;
    const int n = std::max(2, static_cast<int>(2000.0 / frequency));
    const double wanted = std::sqrt((1.0 + inharmonicity * n * n) / (1.0 + inharmonicity));
    double low = -0.95, high = 0.0; // stretch grows as the coefficient falls
    for (int i = 0; i < 40; ++i) {
        const double a = (low + high) / 2.0;
        const LoopDelay loop(period, w, a);
        const double stretch = loop.partial(n) / (n * loop.partial(1));
        (stretch > wanted ? low : high) = a;
    }
    return (low + high) / 2.0;
}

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

PluckedString::PluckedString(double frequency, int sampleRate, std::uint32_t seed,
                             const Pluck &pluck)
{
    const double period = sampleRate / frequency;
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    // The loop delays by the line's length, one sample in the loss filter,
    // the stiffness's delay and the tuning all-pass's phase delay at the
    // fundamental, which is kept between 0.5 and 1.5 samples, where a
    // first-order all-pass is smooth.
    double a = 0;
    if (pluck.inharmonicity > 0) {
        a = dispersionFor(pluck.inharmonicity, frequency, sampleRate);
        dispersion_ = static_cast<float>(a);
        stages_.resize(kDispersionStages);
    }
    const LoopDelay loop(period, w, a);
    const std::size_t length = loop.length;
    allpass_ = static_cast<float>(loop.tuning);

    const double gain = std::pow(10.0, -3.0 / (pluck.ringTime * frequency));
    outerTap_ = static_cast<float>(gain * (1.0 - pluck.brightness) / 4.0);
    centreTap_ = static_cast<float>(gain * (1.0 + pluck.brightness) / 2.0);

    // A triangle bent at the pluck point, roughened by low-passed noise: the
    // triangle gives every string a strong fundamental, the noise its edge.
    line_.resize(length);
    Noise noise(seed);
    float smoothed = 0;
    double mean = 0;
    const double peakAt = pluck.point * static_cast<double>(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double x = static_cast<double>(i);
        const double shape =
            x < peakAt ? x / peakAt : (static_cast<double>(length) - x) / (length - peakAt);
        smoothed += 0.5f * (noise.next() - smoothed);
        line_[i] = static_cast<float>(shape) + static_cast<float>(pluck.noise) * smoothed;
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
        float next = allpassOut_;
        for (Stage &stage : stages_) {
            stage.out = dispersion_ * (next - stage.out) + stage.in;
            stage.in = next;
            next = stage.out;
        }
        line_[position_] = next;
        if (++position_ == length)
            position_ = 0;
    }
}

} // namespace griffkompass
