#pragma once

#include "chords/named_colour.h"
#include "ui/design_colours.h"
#include "ui/design_fonts.h"
#include "ui/design_label.h"

#include <QRect>

#include <optional>

// How a label of a fixed-layout window looks, in pixels of its client area.
// A table entry names only what differs from the usual: a left-aligned label
// filled with its window's colour, in the window font and the window-text colour.
namespace griffkompass::layout {

struct FontChoice
{
    FontFamily family = FontFamily::MsSansSerif;
    int pixelSize = 11;
    bool bold = false;
};

inline constexpr FontChoice kWindowFont{};

struct Fill
{
    enum class Kind : std::uint8_t {
        Transparent, // draws only its text
        Window,      // the window's own colour: the form colour, the about box's olive
        ThreeDLight, // the desktop's lighter grey (Midlight), as the list headings
        Colour,      // a colour of its own
    };
    Kind kind = Kind::Window;
    NamedColour colour = NamedColour::Black; // only for Kind::Colour
};

inline constexpr Fill kTransparent{Fill::Kind::Transparent};
inline constexpr Fill kThreeDLight{Fill::Kind::ThreeDLight};
constexpr Fill filled(NamedColour colour) { return {Fill::Kind::Colour, colour}; }

inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
inline constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;
inline constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

struct LabelLayout
{
    const char *name = ""; // the object name tests and tools find it by
    QRect geometry = {};   // an empty size: sized to its text
    const char *text = ""; // UTF-8
    FontChoice font = kWindowFont;
    Qt::Alignment alignment = kLeft;
    Fill fill = {};
    std::optional<NamedColour> textColour = {}; // none: the window-text colour
    bool handCursor = false;
    // UTF-8. The control's role, which screen readers get as its description;
    // its name is the text it shows.
    const char *accessibleDescription = nullptr;
};

std::optional<DesignColour> fillOf(const Fill &fill, DesignColour window);
DesignColour inkOf(const LabelLayout &look);
// Its name, font, place (after the text: a label without a size is sized to
// it), cursor and description.
void placeLabel(QWidget *label, const LabelLayout &look);

// A new label as the table describes it, on a window filled with `window`.
template <typename Label = DesignLabel>
Label *makeLabel(const LabelLayout &look, QWidget *parent,
                 DesignColour window = DesktopColour::Form)
{
    auto *label = new Label(parent);
    label->setText(QString::fromUtf8(look.text));
    label->setAlignment(look.alignment);
    label->setFill(fillOf(look.fill, window));
    label->setInk(inkOf(look));
    placeLabel(label, look);
    return label;
}

} // namespace griffkompass::layout
