#include "sound/tuner.h"

#include <algorithm>
#include <cmath>

namespace griffkompass {

namespace {

// About 43 ms at 48 kHz: seven periods of the low E string at its lowest.
std::size_t windowFor(int rate)
{
    std::size_t size = 256;
    while (double(size) < rate * 0.04)
        size *= 2;
    return size;
}

// The gate: a window must repeat this clearly, and be this loud, to count.
constexpr double kClarity = 0.7;
constexpr float kQuietest = 0.002f; // about -54 dBFS RMS
// Windows in a row without a clear pitch before the reading goes.
constexpr int kMissesBeforeSilence = 12;
// Two windows that agree this closely confirm a new pitch; a change this
// large is a new note, followed at once.
constexpr double kAgreement = 15.0;
constexpr double kRealChange = 20.0;
// The weight of each new window on the smoothed pitch; heavier while the
// windows still hold some of what came before the new note.
constexpr double kSmoothing = 0.25;
constexpr double kSettling = 0.6;

double centsFromA4(double frequency) { return 1200.0 * std::log2(frequency / Tuner::kReferenceA4); }

// Semitones of each open string from A4.
int semitonesOf(GuitarString s)
{
    switch (s) {
    case GuitarString::HighE: return -5;
    case GuitarString::B: return -10;
    case GuitarString::G: return -14;
    case GuitarString::D: return -19;
    case GuitarString::A: return -24;
    case GuitarString::LowE: return -29;
    }
    return 0;
}

} // namespace

double Tuner::frequencyOf(GuitarString string)
{
    return kReferenceA4 * std::exp2(semitonesOf(string) / 12.0);
}

TunerReading Tuner::readingFor(double frequency)
{
    const double fromA4 = centsFromA4(frequency);
    TunerReading r;
    r.frequency = frequency;
    r.semitonesFromA4 = int(std::lround(fromA4 / 100.0));
    double nearest = 1e9;
    for (GuitarString s : kAllStrings) {
        const double off = fromA4 - 100.0 * semitonesOf(s);
        if (std::abs(off) < std::abs(nearest)) {
            nearest = off;
            r.string = s;
        }
    }
    r.cents = nearest;
    return r;
}

Tuner::Tuner(int sampleRate)
    : m_rate(sampleRate), m_hop(windowFor(sampleRate) / 4),
      m_detector(windowFor(sampleRate), sampleRate), m_window(2 * windowFor(sampleRate), 0.0f)
{
}

bool Tuner::feed(std::span<const float> samples)
{
    const std::optional<TunerReading> before = m_reading;
    const std::size_t size = m_window.size();
    while (!samples.empty()) {
        const std::size_t take = std::min(samples.size(), m_hop - m_sinceAnalysis);
        // Shifting the window by a hop at a time costs less than the FFT.
        std::move(m_window.begin() + std::ptrdiff_t(take), m_window.end(), m_window.begin());
        std::ranges::copy(samples.first(take), m_window.end() - std::ptrdiff_t(take));
        m_filled = std::min(size, m_filled + take);
        m_sinceAnalysis += take;
        samples = samples.subspan(take);
        if (m_sinceAnalysis == m_hop) {
            m_sinceAnalysis = 0;
            if (m_filled == size)
                analyse();
        }
    }
    return m_reading != before;
}

// A pitch that no open string lies near, while one lies near an octave
// below and the window repeats as clearly there, lost its fundamental: a
// string plucked near the bridge, or the fundamental drowned. Above the
// strings' range, the same.
std::optional<double> Tuner::checkedOctave(const PitchDetector::Pitch &pitch)
{
    double frequency = pitch.frequency;
    const auto farFromStrings = [](double f) { return std::abs(readingFor(f).cents) > 100.0; };
    const double lag = m_rate / frequency;
    const auto doubled = std::size_t(std::lround(2 * lag));
    const bool repeatsAtDouble = m_detector.nsdfAt(doubled) >= 0.9 * pitch.clarity;
    if (farFromStrings(frequency) && !farFromStrings(frequency / 2) && repeatsAtDouble &&
        frequency / 2 >= PitchDetector::kLowest)
        frequency /= 2;
    if (frequency > frequencyOf(GuitarString::HighE) * std::exp2(3.0 / 12.0))
        return std::nullopt;
    return frequency;
}

void Tuner::analyse()
{
    double energy = 0;
    for (float s : m_window)
        energy += double(s) * s;
    const bool loud = std::sqrt(energy / double(m_window.size())) >= kQuietest;
    std::optional<double> heard;
    if (loud) {
        if (const auto pitch = m_detector.detect(m_window); pitch && pitch->clarity >= kClarity)
            heard = checkedOctave(*pitch);
    }
    if (!heard) {
        m_candidate.reset();
        if (++m_missed >= kMissesBeforeSilence) {
            m_smoothed.reset();
            m_reading.reset();
        }
        return;
    }
    m_missed = 0;
    const double cents = centsFromA4(*heard);
    if (!m_smoothed || std::abs(cents - *m_smoothed) > kRealChange) {
        // A new note shows once two windows agree on it.
        if (!m_candidate || std::abs(cents - *m_candidate) > kAgreement) {
            m_candidate = cents;
            return;
        }
        m_smoothed = cents;
        m_hopsSinceChange = 0;
    } else {
        const bool settling = ++m_hopsSinceChange * m_hop < m_window.size();
        *m_smoothed += (settling ? kSettling : kSmoothing) * (cents - *m_smoothed);
    }
    m_candidate.reset();
    m_reading = readingFor(kReferenceA4 * std::exp2(*m_smoothed / 1200.0));
}

} // namespace griffkompass
