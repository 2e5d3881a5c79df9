#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace griffkompass {

// McLeod's pitch method: the normalised square difference function of a
// window, computed through an FFT (FFTW, single precision), and its first key
// maximum that comes near the highest one. Made for a guitar's open strings:
// periods between kLowest and kHighest hertz only.
class PitchDetector
{
public:
    static constexpr double kLowest = 70.0;
    static constexpr double kHighest = 420.0;

    struct Pitch
    {
        double frequency = 0;
        double clarity = 0; // the NSDF at the period: 1 for a perfect repetition
    };

    // Periods are found in the newest `windowSize` samples at `sampleRate`,
    // the fundamental in twice as many.
    PitchDetector(std::size_t windowSize, int sampleRate);
    ~PitchDetector();
    PitchDetector(const PitchDetector &) = delete;
    PitchDetector &operator=(const PitchDetector &) = delete;

    std::size_t windowSize() const { return m_size; }
    int sampleRate() const { return m_rate; }

    // The pitch of 2 windowSize() samples, oldest first, if any repeats
    // within the range at all.
    std::optional<Pitch> detect(std::span<const float> whole);

    // The NSDF at a whole lag of the last window, 0 where out of range.
    double nsdfAt(std::size_t lag) const { return lag < m_nsdf.size() ? m_nsdf[lag] : 0.0; }

private:
    struct Fft;

    double refinedPeak(std::size_t lag) const;
    double fundamentalOf(double frequency, std::span<const float> whole);

    std::size_t m_size;
    int m_rate;
    std::unique_ptr<Fft> m_fft;      // the NSDF's, of the newest windowSize() samples
    std::unique_ptr<Fft> m_spectrum; // the fundamental's, of both windows together
    std::vector<double> m_nsdf;
    std::vector<float> m_hann;      // over both windows
    std::vector<float> m_shortHann; // over the newest alone
};

} // namespace griffkompass
