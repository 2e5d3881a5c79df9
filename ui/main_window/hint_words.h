#pragma once

#include <QString>

namespace griffkompass {

// The string and fret a list row's hint names by colour, in words ("g-Saite,
// 3. Bund", "h-Saite leer"): where the row's chord differs from the base
// chord, whose name stands in row 0. Empty where the two chords are not such
// a pair.
QString hintInWords(const QString &baseChord, int row, const QString &caption);

} // namespace griffkompass
