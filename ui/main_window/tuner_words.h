#pragma once

#include "sound/tuner.h"

#include <QString>

#include <optional>

namespace griffkompass {

// What the tuner shows, rounded as it is drawn: whole cents.
struct TunerDisplay
{
    bool heard = false;
    GuitarString string = GuitarString::A;
    int cents = 0;
    int semitonesFromA4 = 0;

    bool inTune() const { return heard && cents >= -3 && cents <= 3; }
    bool operator==(const TunerDisplay &) const = default;
};

TunerDisplay displayOf(const std::optional<TunerReading> &reading);

// The note in German: C Cis D Dis E F Fis G Gis A B H.
QString germanNoteName(int semitonesFromA4);
// "−12 Cent" with a true minus, "+7 Cent", "0 Cent".
QString centsText(int cents);
// For a screen reader: "A-Saite, 12 Cent zu tief", "A-Saite gestimmt";
// "Kein Ton zu hören" while nothing is heard.
QString tunerWords(const TunerDisplay &display);

} // namespace griffkompass
