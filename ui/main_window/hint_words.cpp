/*
 * Looks up both chords by row and name and puts the change between their diagrams into words.
 */
#include "ui/main_window/hint_words.h"

#include "chords/chord_catalogue.h"
#include "chords/tone_change.h"
#include "ui/fretboard/board_description.h"

namespace griffkompass {

QString hintInWords(const QString &baseChord, int row, const QString &caption)
{
    const auto base = lookup(0, baseChord.toStdString());
    const auto related = lookup(row, caption.toStdString());
    // Row 0 is the base chord's own row, so it has no change to name.
    if (!base || !related || row == 0)
        return {};
    const auto change = toneChange(base->diagram, related->diagram);
    return change ? toneInWords(change->string, change->fret) : QString();
}

} // namespace griffkompass
