/*
 * Turns the board's element list into German sentences. describeBoard() first looks for signs of a
 * chord, then names the barres, then asks describeString() for each string, which reports the
 * first match in a fixed order of precedence. Nothing is read from the chord itself, so the words
 * follow the painted elements. The small functions at the end put single strings and tones into
 * words from the same names.
 */
#include "ui/fretboard/board_description.h"

#include "ui/utf8_text.h"

#include <QStringList>

#include <algorithm>

namespace griffkompass {

namespace {

QString namesOf(const std::vector<GuitarString> &strings)
{
    QStringList names;
    for (GuitarString s : strings)
        names << fromUtf8(lookOf(s).name);
    // takeLast() needs at least one name, so the list of strings must not be empty. Names e', h
    // and g give "e', h und g"; a single name stands alone.
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

// What the board shows on one string, in words.
QString describeString(const std::vector<board::Element> &elements, GuitarString s)
{
    using K = board::ElementKind;
    const auto find = [&](K kind) -> const board::Element * {
        for (const board::Element &e : elements) {
            if (e.kind == kind && e.string == s)
                return &e;
        }
        return nullptr;
    };
    // Tested before the barre: a string fingered in fret 3 with a barre across fret 1 is described
    // by its finger, not by the barre.
    if (const board::Element *finger = find(K::FingerNumber))
        return QStringLiteral("%1. Bund, Finger %2").arg(finger->fret).arg(fromUtf8(finger->text));
    for (const board::Element &e : elements) {
        // A barre element carries no string of its own, so its fret column tells which strings it
        // covers.
        if (e.kind == K::Barre && std::ranges::count(board::stringsUnderBarre(e.fret), s))
            return QStringLiteral("Barré");
    }
    if (find(K::OpenMark))
        return QStringLiteral("leer");
    if (const board::Element *mute = find(K::MuteMark))
        return mute->text == "X" ? QStringLiteral("nicht spielen") : QStringLiteral("nach Gehör");
    return QStringLiteral("ohne Angabe");
}

} // namespace

QString describeBoard(const std::vector<board::Element> &elements, board::Hand hand)
{
    using K = board::ElementKind;
    QStringList parts;
    if (hand == board::Hand::Left)
        parts << QStringLiteral("Für Linkshänder gespiegelt, der Sattel rechts.");
    // The nut, frets and names are in the list even without a chord, so only kinds that come from
    // the diagram count. Finger numbers can be left out because elementsOf() adds a dot for each
    // of them.
    const bool blank = std::ranges::none_of(elements, [](const board::Element &e) {
        return e.kind == K::Dot || e.kind == K::OpenMark || e.kind == K::MuteMark ||
               e.kind == K::Barre;
    });
    if (blank) {
        parts << QStringLiteral("Kein Akkord angezeigt.");
        return parts.join(u' ');
    }
    for (const board::Element &e : elements) {
        if (e.kind == K::Barre) {
            parts << QStringLiteral("Barré mit Finger 1 im %1. Bund über %2.")
                         .arg(e.fret)
                         .arg(namesOf(board::stringsUnderBarre(e.fret)));
        }
    }
    for (GuitarString s : kAllStrings)
        parts << fromUtf8(lookOf(s).name) + QStringLiteral(": ") + describeString(elements, s) +
                     u'.';
    return parts.join(u' ');
}

QString stringInWords(GuitarString s)
{
    return fromUtf8(lookOf(s).name) + QStringLiteral("-Saite");
}

QString stringWithColour(GuitarString s)
{
    return stringInWords(s) + QStringLiteral(", ") + fromUtf8(lookOf(s).colourWord);
}

QString toneInWords(GuitarString s, int fret)
{
    if (fret == 0)
        return stringInWords(s) + QStringLiteral(" leer");
    return stringInWords(s) + QStringLiteral(", %1. Bund").arg(fret);
}

} // namespace griffkompass
