#include "sound/pitch_detector.h"

#include "sound/fftw_planner.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace griffkompass {

namespace {

// A key maximum must reach this share of the highest to count (McLeod's k).
constexpr double kKeyShare = 0.93;

} // namespace

// A real FFT of `length` points, forward and back in place.
struct PitchDetector::Fft
{
    explicit Fft(std::size_t points)
        : length(points), time(fftwf_alloc_real(length)),
          spectrum(fftwf_alloc_complex(length / 2 + 1))
    {
        const std::scoped_lock hold(fftwPlannerLock());
        forward = fftwf_plan_dft_r2c_1d(int(length), time, spectrum, FFTW_ESTIMATE);
        backward = fftwf_plan_dft_c2r_1d(int(length), spectrum, time, FFTW_ESTIMATE);
    }
    ~Fft()
    {
        const std::scoped_lock hold(fftwPlannerLock());
        fftwf_destroy_plan(forward);
        fftwf_destroy_plan(backward);
        fftwf_free(time);
        fftwf_free(spectrum);
    }
    Fft(const Fft &) = delete;
    Fft &operator=(const Fft &) = delete;

    std::size_t length;
    float *time;
    fftwf_complex *spectrum;
    fftwf_plan forward;
    fftwf_plan backward;
};

PitchDetector::PitchDetector(std::size_t windowSize, int sampleRate)
    : m_size(windowSize), m_rate(sampleRate), m_fft(std::make_unique<Fft>(2 * windowSize)),
      m_spectrum(std::make_unique<Fft>(8 * windowSize)), m_nsdf(windowSize / 2, 0.0),
      m_hann(2 * windowSize), m_shortHann(windowSize)
{
    for (std::vector<float> *hann : {&m_hann, &m_shortHann})
        for (std::size_t i = 0; i < hann->size(); ++i)
            (*hann)[i] = float(
                0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(hann->size() - 1)));
}

PitchDetector::~PitchDetector() = default;

std::optional<PitchDetector::Pitch> PitchDetector::detect(std::span<const float> whole)
{
    if (whole.size() != 2 * m_size)
        return std::nullopt;
    const std::span<const float> window = whole.last(m_size);
    Fft &f = *m_fft;
    std::ranges::copy(window, f.time);
    std::fill(f.time + m_size, f.time + f.length, 0.0f);
    fftwf_execute(f.forward);
    for (std::size_t k = 0; k <= f.length / 2; ++k) {
        const float re = f.spectrum[k][0], im = f.spectrum[k][1];
        f.spectrum[k][0] = re * re + im * im;
        f.spectrum[k][1] = 0;
    }
    fftwf_execute(f.backward);

    // m(t) = sum of x[j]^2 + x[j+t]^2 over the overlap, shrinking by one
    // square at either end per lag.
    double m = 0;
    for (float s : window)
        m += 2.0 * double(s) * s;
    const double scale = 1.0 / double(f.length); // FFTW leaves the inverse unscaled
    const std::size_t lags = m_nsdf.size();
    for (std::size_t t = 0; t < lags; ++t) {
        if (t > 0) {
            m -= double(window[t - 1]) * window[t - 1] +
                 double(window[m_size - t]) * window[m_size - t];
        }
        m_nsdf[t] = m > 1e-12 ? 2.0 * double(f.time[t]) * scale / m : 0.0;
    }

    const auto shortest = std::size_t(std::floor(m_rate / kHighest));
    const auto longest = std::min(lags - 2, std::size_t(std::ceil(m_rate / kLowest)));
    // Key maxima: the highest point of each positive stretch after the
    // first zero crossing.
    std::vector<std::size_t> keys;
    std::size_t t = 1;
    while (t < lags && m_nsdf[t] > 0)
        ++t;
    while (t <= longest) {
        while (t <= longest && m_nsdf[t] <= 0)
            ++t;
        std::size_t best = 0;
        while (t <= longest + 1 && t < lags && m_nsdf[t] > 0) {
            if (t >= shortest && (best == 0 || m_nsdf[t] > m_nsdf[best]))
                best = t;
            ++t;
        }
        if (best != 0 && best > 1 && best + 1 < lags)
            keys.push_back(best);
    }
    if (keys.empty())
        return std::nullopt;
    const double highest =
        m_nsdf[*std::ranges::max_element(keys, {}, [&](std::size_t k) { return m_nsdf[k]; })];
    const auto chosen = *std::ranges::find_if(
        keys, [&](std::size_t k) { return m_nsdf[k] >= kKeyShare * highest; });
    const double period = refinedPeak(chosen);
    if (period <= 0)
        return std::nullopt;
    // A note that set in within the older half would pull the fundamental's
    // peak off by several cents: then the newest half alone tells it.
    const auto energy = [](std::span<const float> part) {
        double sum = 0;
        for (float s : part)
            sum += double(s) * s;
        return sum;
    };
    const bool recentOnset = energy(whole.first(m_size)) < 0.7 * energy(window);
    return Pitch{fundamentalOf(m_rate / period, recentOnset ? window : whole),
                 std::min(1.0, m_nsdf[chosen])};
}

// A stiff string's partials lie sharp of its harmonics, so the whole wave
// repeats a little faster than its fundamental does, by ten cents and more
// for a bright pluck of the low E string. The fundamental's own peak in the
// spectrum of the whole, longer window (Hann, zero padded four times) tells
// it; where the fundamental is too weak for that, the period stands.
double PitchDetector::fundamentalOf(double frequency, std::span<const float> window)
{
    Fft &f = *m_spectrum;
    const std::size_t n = window.size();
    const std::vector<float> &hann = n == m_size ? m_shortHann : m_hann;
    for (std::size_t i = 0; i < n; ++i)
        f.time[i] = window[i] * hann[i];
    std::fill(f.time + n, f.time + f.length, 0.0f);
    fftwf_execute(f.forward);
    const double binHz = double(m_rate) / double(f.length);
    const auto level = [&](std::size_t k) {
        const double re = f.spectrum[k][0], im = f.spectrum[k][1];
        return std::log(re * re + im * im + 1e-30);
    };
    const auto from = std::size_t(0.85 * frequency / binHz);
    const auto to = std::min(f.length / 2 - 1, std::size_t(1.18 * frequency / binHz) + 1);
    std::size_t best = from;
    double loudest = -1e300;
    for (std::size_t k = 1; k < f.length / 2; ++k)
        loudest = std::max(loudest, level(k));
    for (std::size_t k = from; k <= to; ++k)
        if (level(k) > level(best))
            best = k;
    // A peak of its own, not the slope of a neighbour's, and within 40 dB
    // of the loudest partial.
    if (best == from || best == to || level(best) < loudest - std::log(1e4))
        return frequency;
    const double a = level(best - 1), b = level(best), c = level(best + 1);
    const double curve = a - 2 * b + c;
    if (curve >= 0)
        return frequency;
    return (double(best) + 0.5 * (a - c) / curve) * binHz;
}

// The peak between samples, by a parabola through the lag and its
// neighbours.
double PitchDetector::refinedPeak(std::size_t lag) const
{
    const double a = m_nsdf[lag - 1], b = m_nsdf[lag], c = m_nsdf[lag + 1];
    const double curve = a - 2 * b + c;
    if (curve >= 0)
        return double(lag);
    return double(lag) + 0.5 * (a - c) / curve;
}

} // namespace griffkompass
