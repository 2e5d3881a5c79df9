#pragma once

#include "chords/guitar_string.h"
#include "sound/pitch_detector.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace griffkompass {

// What the tuner heard: the open string nearest the pitch and how far off it
// is, the note itself (semitones from A4).
struct TunerReading
{
    double frequency = 0;
    GuitarString string = GuitarString::A;
    double cents = 0; // from the string's pitch; below 0 too low
    int semitonesFromA4 = 0;

    bool operator==(const TunerReading &) const = default;
};

// Follows a guitar string's pitch in a stream of samples: McLeod's method on
// overlapping windows, an octave check against the open strings, a gate on
// clarity and level, and smoothing that jumps to a real change at once but
// evens out the small wobble of a ringing string.
class Tuner
{
public:
    // The pitch every note is tuned against.
    static constexpr double kReferenceA4 = 440.0;

    explicit Tuner(int sampleRate);

    // Takes samples; returns true when what the tuner shows changed.
    bool feed(std::span<const float> samples);
    // The last reading; none while nothing clear is heard.
    const std::optional<TunerReading> &reading() const { return m_reading; }
    int sampleRate() const { return m_rate; }

    // The open string's pitch, and its deviation in cents from a frequency.
    static double frequencyOf(GuitarString string);
    static TunerReading readingFor(double frequency);

private:
    void analyse();
    std::optional<double> checkedOctave(const PitchDetector::Pitch &pitch);

    int m_rate;
    std::size_t m_hop;
    PitchDetector m_detector;
    std::vector<float> m_window; // the last windowSize() samples, oldest first
    std::size_t m_filled = 0;
    std::size_t m_sinceAnalysis = 0;
    std::optional<double> m_candidate; // a first clear pitch awaiting its confirmation
    std::optional<double> m_smoothed;  // in cents from A4
    std::size_t m_hopsSinceChange = 0;
    int m_missed = 0;
    std::optional<TunerReading> m_reading;
};

} // namespace griffkompass
