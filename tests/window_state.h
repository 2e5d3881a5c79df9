#pragma once

// Everything the main window shows, one line per observable, so that two
// states compare with a readable difference.

#include "designed_controls.h"
#include "ui/design_colours.h"
#include "ui/fretboard/fretboard_view.h"
#include "ui/main_window/main_window.h"

#include <QLabel>
#include <QStringList>

#include <iterator>

namespace griffkompass::testing {

// The window's own label: the about box, a child of the main window, reuses
// some of its names.
inline QLabel *labelNamed(const QWidget &window, const char *name)
{
    auto *label = window.findChild<QLabel *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT_X(label, "labelNamed", name);
    return label;
}

inline QString colourName(const QColor &c) { return c.name(QColor::HexRgb); }
inline QString textColour(const QLabel *l)
{
    return colourName(l->palette().color(QPalette::WindowText));
}
// What the label fills itself with.
inline QString background(const QLabel *l)
{
    return colourName(l->palette().color(l->backgroundRole()));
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
    const auto text = [](const QLabel *l) {
        return l->text().isEmpty() ? QStringLiteral("\"\"")
                                   : QStringLiteral("\"%1\" %2").arg(l->text(), textColour(l));
    };
    add(kNameKey, text(labelNamed(form, kChordNameBox)));
    add(kSpokenKey, labelNamed(form, kSpokenLine)->text());
    for (const char *button : kRootButtons)
        add(button, background(labelNamed(form, button)));
    for (std::size_t i = 0; i < std::size(kCaptions); ++i) {
        const QLabel *caption = labelNamed(form, kCaptions[i]);
        const QLabel *hint = labelNamed(form, kHints[i]);
        add(kCaptions[i], text(caption) + " on " + background(caption));
        add(kHints[i], text(hint));
    }
    add("board", QString::fromStdString(toCells(form.board()->diagram())));
    const QLabel *overlay = labelNamed(form, kHelpOverlay);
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
