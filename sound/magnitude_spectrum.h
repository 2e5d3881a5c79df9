#pragma once

#include <cstddef>
#include <span>
#include <vector>

struct fftwf_plan_s;

namespace griffkompass {

// Magnitudes of a Hann-windowed frame, zero-padded, through FFTW in single
// precision. The plan is made once; only making and destroying it goes
// through FFTW's planner, which is not thread-safe, so those two are
// serialised across every instance.
class MagnitudeSpectrum
{
public:
    // paddedSize must be at least frameSize.
    MagnitudeSpectrum(std::size_t frameSize, std::size_t paddedSize);
    ~MagnitudeSpectrum();
    MagnitudeSpectrum(const MagnitudeSpectrum &) = delete;
    MagnitudeSpectrum &operator=(const MagnitudeSpectrum &) = delete;

    // frame holds frameSize samples; the answer has paddedSize / 2 + 1 bins,
    // bin k at k * sampleRate / paddedSize hertz, and lives until the next call.
    std::span<const float> of(std::span<const float> frame);

    std::size_t frameSize() const { return window_.size(); }
    std::size_t paddedSize() const { return paddedSize_; }

private:
    std::size_t paddedSize_;
    std::vector<float> window_;
    std::vector<float> magnitudes_;
    float *in_ = nullptr;
    float *out_ = nullptr; // interleaved complex
    fftwf_plan_s *plan_ = nullptr;
};

} // namespace griffkompass
