#pragma once

// Everything the main window shows, one line per observable, so that two
// states compare with a readable difference.

#include "designed_controls.h"
#include "ui/design_button.h"
#include "ui/design_colours.h"
#include "ui/design_label.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/main_window/main_window.h"

#include <QStringList>

#include <iterator>

namespace griffkompass::testing {

// The window's own text control, clickable or not: the about box, a child of
// the main window, reuses some of its names.
inline QWidget *labelNamed(const QWidget &window, const char *name)
{
    auto *label =
        window.findChild<QWidget *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT_X(qobject_cast<DesignLabel *>(label) || qobject_cast<DesignButton *>(label),
               "labelNamed", name);
    return label;
}

// What a text control shows, read from whichever kind it is.
template <typename Read> auto readControl(const QWidget *w, Read read)
{
    if (const auto *label = qobject_cast<const DesignLabel *>(w))
        return read(*label);
    return read(*qobject_cast<const DesignButton *>(w));
}

inline QString shownText(const QWidget *w)
{
    return readControl(w, [](const auto &c) { return c.text(); });
}
inline Qt::Alignment alignmentOf(const QWidget *w)
{
    return readControl(w, [](const auto &c) { return c.alignment(); });
}

inline QString colourName(const QColor &c) { return c.name(QColor::HexRgb); }
// The colours as the control draws them now; "none" for no fill.
inline QString textColour(const QWidget *w)
{
    return readControl(w, [](const auto &c) { return colourName(c.shownInk()); });
}
inline QString background(const QWidget *w)
{
    return readControl(w, [](const auto &c) {
        const auto fill = c.shownFill();
        return fill ? colourName(*fill) : QStringLiteral("none");
    });
}

// How the lines for the chord name box and the spoken line begin.
inline constexpr char kNameKey[] = "name";
inline constexpr char kSpokenKey[] = "spoken";

inline QStringList windowState(const MainWindow &form)
{
    QStringList lines;
    const auto add = [&](const char *name, const QString &what) {
        lines << QStringLiteral("%1: %2").arg(QLatin1String(name), what);
    };
    // Text colours of empty labels do not show; only the text counts then.
    const auto text = [](const QWidget *l) {
        const QString shown = shownText(l);
        return shown.isEmpty() ? QStringLiteral("\"\"")
                               : QStringLiteral("\"%1\" %2").arg(shown, textColour(l));
    };
    add(kNameKey, text(labelNamed(form, kChordNameBox)));
    add(kSpokenKey, shownText(labelNamed(form, kSpokenLine)));
    for (const char *button : kRootButtons)
        add(button, background(labelNamed(form, button)));
    for (std::size_t i = 0; i < std::size(kCaptions); ++i) {
        const QWidget *caption = labelNamed(form, kCaptions[i]);
        const QWidget *hint = labelNamed(form, kHints[i]);
        add(kCaptions[i], text(caption) + " on " + background(caption));
        add(kHints[i], text(hint));
    }
    add("board", QString::fromStdString(toCells(form.board()->diagram())));
    const QWidget *overlay = labelNamed(form, kHelpOverlay);
    add("help", overlay->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    return lines;
}

// The state without the chord name and the spoken line: what naming a string
// must leave alone.
inline QStringList withoutTextLines(QStringList state)
{
    state.removeIf([](const QString &line) {
        return line.startsWith(QLatin1String(kNameKey) + ": ") ||
               line.startsWith(QLatin1String(kSpokenKey) + ": ");
    });
    return state;
}

} // namespace griffkompass::testing
