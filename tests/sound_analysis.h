#pragma once

// Where the sound tests look for notes in samples: a spectrum with its peaks
// interpolated, and the time a note sets in.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace griffkompass::testing {

// Equal temperament with A4 = 440 Hz, written here apart from the program's.
inline double hertz(double midiNote) { return 440.0 * std::exp2((midiNote - 69.0) / 12.0); }
inline double centsBetween(double f, double reference) { return 1200.0 * std::log2(f / reference); }

// "C3", "F#4" (English letters, sharps only) for a note's frequency; the
// frequency itself where it lies off equal temperament.
inline std::string noteName(double frequency)
{
    static const char *const names[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                        "F#", "G",  "G#", "A",  "A#", "B"};
    const double midi = 69.0 + 12.0 * std::log2(frequency / 440.0);
    const long note = std::lround(midi);
    if (std::abs(midi - double(note)) > 1e-4 || note < 12)
        return std::to_string(frequency) + " Hz";
    return names[note % 12] + std::to_string(note / 12 - 1);
}

// Magnitudes of the Hann-windowed samples, zero-padded to twice their
// length or more, up to 2 kHz.
class Spectrum
{
public:
    struct Peak
    {
        double frequency;
        double magnitude;
    };

    Spectrum(const std::vector<float> &samples, int sampleRate)
    {
        std::size_t size = 1;
        while (size < 2 * samples.size())
            size *= 2;
        std::vector<std::complex<double>> x(size);
        const double n = double(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            x[i] = samples[i] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / n));
        fft(x);
        binWidth_ = double(sampleRate) / double(size);
        magnitude_.resize(std::size_t(2000.0 / binWidth_));
        for (std::size_t k = 0; k < magnitude_.size(); ++k)
            magnitude_[k] = std::abs(x[k]);
    }

    // The strongest bin within `cents` of f, interpolated, when it stands
    // above its neighbours; none when the spectrum only rises or falls there.
    std::optional<Peak> peakNear(double f, double cents) const
    {
        return peakBetween(f * std::exp2(-cents / 1200.0), f * std::exp2(cents / 1200.0));
    }

    std::optional<Peak> peakBetween(double low, double high) const
    {
        const auto first = std::size_t(std::ceil(low / binWidth_));
        const auto last = std::min(std::size_t(high / binWidth_), magnitude_.size() - 1);
        std::size_t best = first;
        for (std::size_t k = first; k <= last; ++k) {
            if (magnitude_[k] > magnitude_[best])
                best = k;
        }
        if (best == first || best == last)
            return std::nullopt;
        // A parabola through the log magnitudes of the peak and its neighbours.
        const double a = std::log(magnitude_[best - 1]);
        const double b = std::log(magnitude_[best]);
        const double c = std::log(magnitude_[best + 1]);
        const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
        return Peak{(double(best) + offset) * binWidth_, std::exp(b - 0.25 * (a - c) * offset)};
    }

    // The largest magnitude within `cents` of f, peak or not.
    double levelNear(double f, double cents) const
    {
        const auto first = std::size_t(f * std::exp2(-cents / 1200.0) / binWidth_);
        const auto last = std::size_t(f * std::exp2(cents / 1200.0) / binWidth_);
        return *std::max_element(magnitude_.begin() + long(first),
                                 magnitude_.begin() + long(last) + 1);
    }

private:
    static void fft(std::vector<std::complex<double>> &x)
    {
        const std::size_t n = x.size();
        for (std::size_t i = 1, j = 0; i < n; ++i) {
            std::size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(x[i], x[j]);
        }
        for (std::size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> step =
                std::polar(1.0, -2.0 * std::numbers::pi / double(len));
            for (std::size_t i = 0; i < n; i += len) {
                std::complex<double> w = 1.0;
                for (std::size_t k = 0; k < len / 2; ++k) {
                    const std::complex<double> u = x[i + k];
                    const std::complex<double> v = x[i + k + len / 2] * w;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                    w *= step;
                }
            }
        }
    }

    std::vector<double> magnitude_;
    double binWidth_ = 1;
};

// Where near silence (below -80 dB) lasts 2 ms or more before the sound
// last stands above -40 dB: a gap, where the stream ran dry; -1 where there
// is none.
inline long firstGap(const std::vector<float> &recorded, int rate)
{
    const auto sounding = [](float s) { return std::abs(s) >= 0.01f; };
    const auto end = std::find_if(recorded.rbegin(), recorded.rend(), sounding).base();
    long run = 0;
    for (std::size_t i = 0; i < std::size_t(end - recorded.begin()); ++i) {
        run = std::abs(recorded[i]) < 1e-4f ? run + 1 : 0;
        if (run == rate / 500)
            return long(i) - run + 1;
    }
    return -1;
}

// The time at which a note's band first reaches half its loudest, through a
// 150 ms Hann window moved in 1 ms steps over the first 0.8 s, from a window's
// length of silence before the start on. Only differences are meaningful.
inline double onsetOf(const std::vector<float> &samples, int sampleRate, double frequency)
{
    const auto window = std::size_t(0.15 * sampleRate);
    const auto hop = std::size_t(sampleRate / 1000);
    const auto span = window + std::min(samples.size(), std::size_t(0.8 * sampleRate));
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    std::vector<std::complex<double>> shifted(span);
    for (std::size_t i = window; i < span; ++i)
        shifted[i] = double(samples[i - window]) * std::polar(1.0, -w * double(i));
    std::vector<double> envelope;
    for (std::size_t start = 0; start + window <= span; start += hop) {
        std::complex<double> sum = 0;
        for (std::size_t i = 0; i < window; ++i)
            sum += shifted[start + i] *
                   (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(window)));
        envelope.push_back(std::abs(sum));
    }
    const double loudest = *std::max_element(envelope.begin(), envelope.end());
    const auto first = std::find_if(envelope.begin(), envelope.end(),
                                    [&](double e) { return e >= 0.5 * loudest; });
    return double(first - envelope.begin()) * double(hop) / sampleRate;
}

} // namespace griffkompass::testing
