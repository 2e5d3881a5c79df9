/*
 * Rounds a tuner reading to whole cents and puts it into German words. The later functions work
 * from the rounded values, so picture and speech agree on what is in tune.
 */
#include "ui/main_window/tuner_words.h"

#include "ui/fretboard/board_description.h"

#include <cmath>

namespace griffkompass {

TunerDisplay displayOf(const std::optional<TunerReading> &reading)
{
    if (!reading)
        return {};
    // Halves round away from zero: 3.4 becomes 3 and is in tune, 3.5 becomes 4 and is not.
    return {true, reading->string, int(std::lround(reading->cents)), reading->semitonesFromA4};
}

QString germanNoteName(int semitonesFromA4)
{
    static const char *const names[] = {"C",   "Cis", "D",   "Dis", "E", "F",
                                        "Fis", "G",   "Gis", "A",   "B", "H"};
    // A is entry 9, hence the shift. The second step lifts negative remainders: -10 gives -1, then
    // 11, which is H.
    return QString::fromLatin1(names[((semitonesFromA4 + 9) % 12 + 12) % 12]);
}

QString centsText(int cents)
{
    const QString sign = cents < 0   ? QStringLiteral("\u2212")
                         : cents > 0 ? QStringLiteral("+")
                                     : QString();
    return sign + QString::number(std::abs(cents)) + QStringLiteral(" Cent");
}

QString tunerWords(const TunerDisplay &display)
{
    if (!display.heard)
        return QStringLiteral("Kein Ton zu hören");
    const QString string = stringInWords(display.string);
    if (display.inTune())
        return string + QStringLiteral(" gestimmt");
    return QStringLiteral("%1, %2 Cent zu %3")
        .arg(string)
        .arg(std::abs(display.cents))
        .arg(display.cents < 0 ? QStringLiteral("tief") : QStringLiteral("hoch"));
}

} // namespace griffkompass
