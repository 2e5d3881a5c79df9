/*
 * Turns a frame of samples into spectrum magnitudes with one reusable FFT plan. The constructor
 * fixes the window, buffers and plan; each call then overwrites the same buffers, so one instance
 * must not serve two threads at once.
 */
#include "sound/magnitude_spectrum.h"

#include "sound/fftw_planner.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace griffkompass {

// The bin count follows the raised paddedSize_, which is declared before magnitudes_: 1024 points
// give 513.
MagnitudeSpectrum::MagnitudeSpectrum(std::size_t frameSize, std::size_t paddedSize)
    : paddedSize_(std::max(paddedSize, frameSize)), window_(frameSize),
      magnitudes_(paddedSize_ / 2 + 1)
{
    // Dividing by frameSize makes the window periodic: 4 samples give 0, 0.5, 1, 0.5.
    for (std::size_t i = 0; i < frameSize; ++i)
        window_[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                 static_cast<double>(frameSize)));
    const std::lock_guard guard(fftwPlannerLock());
    in_ = fftwf_alloc_real(paddedSize_);
    out_ = reinterpret_cast<float *>(fftwf_alloc_complex(paddedSize_ / 2 + 1));
    if (!in_ || !out_)
        throw std::bad_alloc();
    std::fill(in_, in_ + paddedSize_, 0.0f);
    plan_ = fftwf_plan_dft_r2c_1d(static_cast<int>(paddedSize_), in_,
                                  reinterpret_cast<fftwf_complex *>(out_), FFTW_ESTIMATE);
}

MagnitudeSpectrum::~MagnitudeSpectrum()
{
    const std::lock_guard guard(fftwPlannerLock());
    if (plan_)
        fftwf_destroy_plan(plan_);
    fftwf_free(in_);
    fftwf_free(out_);
}

std::span<const float> MagnitudeSpectrum::of(std::span<const float> frame)
{
    const std::size_t n = std::min(frame.size(), window_.size());
    for (std::size_t i = 0; i < n; ++i)
        in_[i] = frame[i] * window_[i];
    // Also clears what a longer earlier frame left behind when this one is short.
    std::fill(in_ + n, in_ + paddedSize_, 0.0f);
    fftwf_execute(plan_);
    for (std::size_t k = 0; k < magnitudes_.size(); ++k)
        magnitudes_[k] = std::hypot(out_[2 * k], out_[2 * k + 1]);
    return magnitudes_;
}

} // namespace griffkompass
