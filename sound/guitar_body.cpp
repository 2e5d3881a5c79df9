#include "sound/guitar_body.h"

#include <cmath>
#include <numbers>

namespace griffkompass {

GuitarBody::Resonance::Resonance(double frequency, double q, double gainDb, int sampleRate)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha / a;
    b0 = (1.0 + alpha * a) / a0;
    b1 = -2.0 * std::cos(w) / a0;
    b2 = (1.0 - alpha * a) / a0;
    a1 = b1;
    a2 = (1.0 - alpha / a) / a0;
}

double GuitarBody::Resonance::process(double x)
{
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

GuitarBody::GuitarBody(int sampleRate)
    : air_(100.0, 2.0, 4.0, sampleRate), top_(200.0, 2.0, 3.0, sampleRate)
{
}

void GuitarBody::apply(std::span<float> samples)
{
    // One resonance after the other, each rounded to float between them as
    // when they were applied to the whole strum in turn.
    for (float &s : samples)
        s = static_cast<float>(top_.process(static_cast<float>(air_.process(s))));
}

} // namespace griffkompass
