#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace griffkompass {

// One string of a Karplus-Strong synthesis: a delay line filled with a pluck
// and closed through a loss filter and a first-order all-pass, which tunes
// the loop to the fraction of a sample that the whole delay line cannot.
class PluckedString
{
public:
    // frequency must lie below a quarter of the sample rate. The seed fixes
    // the pluck's noise, so that the same string sounds the same every time.
    PluckedString(double frequency, int sampleRate, std::uint32_t seed);

    // Adds the string's next out.size() samples to out.
    void addTo(std::span<float> out);

private:
    std::vector<float> line_;
    std::size_t position_ = 0;
    // The loss filter: a symmetric three-tap FIR, so its delay is one sample
    // at every frequency and the partials stay harmonic.
    float outerTap_ = 0;
    float centreTap_ = 0;
    float previous1_ = 0;
    float previous2_ = 0;
    float allpass_ = 0;
    float allpassIn_ = 0;
    float allpassOut_ = 0;
};

} // namespace griffkompass
