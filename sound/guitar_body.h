#pragma once

#include <span>

namespace griffkompass {

// The body a strum's strings sound through: mild resonances of the air and
// the top plate of a small guitar, so that the strings keep their own colour.
// It keeps its state from one block to the next, so a stream shaped block by
// block sounds as the same stream shaped at once.
class GuitarBody
{
public:
    explicit GuitarBody(int sampleRate);

    void apply(std::span<float> samples);

private:
    // A peaking biquad (the audio EQ cookbook's).
    struct Resonance
    {
        Resonance(double frequency, double q, double gainDb, int sampleRate);
        double process(double x);

        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    Resonance air_;
    Resonance top_;
};

} // namespace griffkompass
