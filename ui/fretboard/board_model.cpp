/*
 * Builds the board as a flat list whose order is the painting order: the fixed drawing first, then
 * what the diagram adds, then the click areas. Each box is first computed for one layout, and a
 * last pass over the list moves it to the side for the requested hand. Colours stay symbolic, so a
 * change of the desktop's scheme does not make the list stale. stringsUnderBarre() answers
 * separately which strings a barre covers, since barre elements name none.
 */
#include "ui/fretboard/board_model.h"

#include "ui/fretboard/fretboard_geometry.h"

namespace griffkompass::board {

namespace {

// No mark gives an empty text; elementsOf() adds no element in that case.
std::string_view muteText(MuteMark mark)
{
    switch (mark) {
    case MuteMark::Muted: return "X";
    case MuteMark::Optional: return "(X)";
    case MuteMark::None: break;
    }
    return {};
}

std::string_view digit(int n)
{
    // The index is not checked, so n must lie between 0 and 4. The views point at string literals
    // and stay valid for as long as an element keeps them.
    static constexpr std::string_view digits[] = {"0", "1", "2", "3", "4"};
    return digits[n];
}

// The dot is a circle as wide as its box, centred in it.
QRect dotCircle(int k, int fret)
{
    const QRect box = dotBox(k, fret);
    // Half the spare height goes above the circle: a box 10 wide and 16 high at y = 20 gives a 10
    // by 10 circle at y = 23. This counts on boxes at least as high as they are wide.
    return {box.x(), box.y() + (box.height() - box.width()) / 2, box.width(), box.width()};
}

Colour orWindowText(std::optional<NamedColour> colour)
{
    // A string without a finger colour of its own gets the desktop's text colour, kept as a name
    // and resolved later.
    if (colour)
        return *colour;
    return DesktopColour::WindowText;
}

} // namespace

std::vector<Element> elementsOf(const ChordDiagram &d, Hand hand)
{
    using K = ElementKind;
    std::vector<Element> out;
    out.reserve(48);

    out.push_back({.kind = K::Nut, .box = kNut, .fill = NamedColour::Gray});
    for (int j = 1; j <= kFretCount; ++j)
        out.push_back({.kind = K::Fret, .box = fretWire(j), .fill = NamedColour::Gray, .fret = j});
    // The string lines lie over the nut and the frets.
    for (GuitarString s : kAllStrings) {
        out.push_back({.kind = K::StringLine,
                       .box = stringLine(number(s)),
                       .fill = lookOf(s).lineColour,
                       .string = s});
    }
    // Cells alternate between the form colour and medium gray, from e' down.
    for (GuitarString s : kAllStrings) {
        // The parity of the string's number picks the shade: 1, 3 and 5 get the form colour, 2, 4
        // and 6 medium grey.
        const int k = number(s);
        out.push_back({.kind = K::NameCell,
                       .box = stringName(k),
                       .text = lookOf(s).name,
                       .fill = k % 2 == 1 ? Colour{DesktopColour::Form} : NamedColour::MediumGray,
                       .ink = NamedColour::White,
                       .string = s});
    }

    // Dots first, then finger numbers, marks and barres on top.
    for (GuitarString s : kAllStrings) {
        const StringEntry &e = d.at(s);
        // Fret 0 means that no fret is pressed here, so the string gets neither a dot nor, below,
        // a finger number.
        if (e.fret != 0) {
            out.push_back({.kind = K::Dot,
                           .box = dotCircle(number(s), e.fret),
                           .fill = lookOf(s).lineColour,
                           .ink = NamedColour::Black,
                           .string = s,
                           .fret = e.fret});
        }
    }
    for (GuitarString s : kAllStrings) {
        const StringEntry &e = d.at(s);
        if (e.fret != 0) {
            out.push_back({.kind = K::FingerNumber,
                           .box = fingerNumber(number(s), e.fret),
                           .text = digit(e.finger),
                           .ink = orWindowText(lookOf(s).fingerColour),
                           .string = s,
                           .fret = e.fret});
        }
    }
    for (GuitarString s : kAllStrings) {
        if (d.at(s).open) {
            out.push_back({.kind = K::OpenMark,
                           .box = openMark(number(s)),
                           .text = "o",
                           .ink = lookOf(s).openMarkColour,
                           .string = s});
        }
    }
    for (GuitarString s : kAllStrings) {
        const MuteMark mark = d.at(s).mute;
        // Both conditions count: a mark on a string whose look has no place for one adds no
        // element, and so is not spoken either.
        if (mark != MuteMark::None && lookOf(s).hasMuteMark) {
            out.push_back({.kind = K::MuteMark,
                           .box = muteMark(number(s)),
                           .text = muteText(mark),
                           .ink = NamedColour::Red,
                           .string = s});
        }
    }
    // The white shape goes in before its "1", which it would otherwise cover. Both carry the fret
    // but no string, as a barre spans several.
    const auto addBarre = [&](int fret, const QRect &shape, const QRect &label) {
        out.push_back({.kind = K::Barre,
                       .box = shape,
                       .fill = NamedColour::White,
                       .ink = NamedColour::Black,
                       .fret = fret});
        out.push_back({.kind = K::BarreFinger,
                       .box = label,
                       .text = "1",
                       .ink = DesktopColour::WindowText,
                       .fret = fret});
    };
    if (d.barre1)
        addBarre(1, kBarre1, kBarre1Label);
    if (d.barre2)
        addBarre(2, kBarre2, kBarre2Label);

    for (GuitarString s : kAllStrings)
        out.push_back({.kind = K::ClickArea, .box = clickArea(number(s)), .string = s});
    // Runs after the last element is added, because anything appended later would keep its
    // unplaced box and sit wrongly on a mirrored board.
    for (Element &e : out)
        e.box = placed(e.box, hand);
    return out;
}

std::vector<GuitarString> stringsUnderBarre(int fret)
{
    // A trial diagram with both barres set lets barreFretOn() decide, so the rule for which
    // strings a barre covers is not repeated here. It gives one answer per string, so no string is
    // listed under both frets. The result keeps the order of kAllStrings, which the spoken list of
    // names relies on.
    constexpr ChordDiagram bothBarres{.barre1 = true, .barre2 = true};
    std::vector<GuitarString> strings;
    for (GuitarString s : kAllStrings) {
        if (barreFretOn(bothBarres, s) == fret)
            strings.push_back(s);
    }
    return strings;
}

} // namespace griffkompass::board
