#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace griffkompass {

// How a string is struck and how it rings. The defaults are the program's
// own sound; the rest lets tests play a guitar other than the program's.
struct Pluck
{
    double ringTime = 3.5;   // seconds for the fundamental to die away by 60 dB
    double brightness = 0.2; // 1: every partial damped alike; 0: the highest most
    double point = 0.2;      // where along the string it is bent, 0 to 0.5
    double noise = 0.3;      // the pluck's roughness against its triangle
    // B of a stiff string, whose n-th partial lies at n f sqrt(1 + B n^2):
    // 0 harmonic; a guitar's strings about 1e-5 to 1e-4.
    double inharmonicity = 0;
};

// One string of a Karplus-Strong synthesis: a delay line filled with a pluck
// and closed through a loss filter and a first-order all-pass, which tunes
// the loop to the fraction of a sample that the whole delay line cannot.
class PluckedString
{
public:
    // frequency must lie below a quarter of the sample rate. The seed fixes
    // the pluck's noise, so that the same string sounds the same every time.
    PluckedString(double frequency, int sampleRate, std::uint32_t seed, const Pluck &pluck = {});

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
    // The stiffness: first-order all-passes that delay low partials more
    // than high ones.
    struct Stage
    {
        float in = 0;
        float out = 0;
    };
    float dispersion_ = 0;
    std::vector<Stage> stages_;
};

} // namespace griffkompass
