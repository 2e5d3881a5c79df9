#pragma once

// Everything the main window shows, one line per observable, so that two
// states compare with a readable difference.

#include "design_colours.h"
#include "fretboard_view.h"
#include "main_window.h"
#include "main_window_layout.h"

#include <QLabel>
#include <QStringList>

namespace griffkompass::testing {

inline QLabel *labelNamed(const QWidget &window, const char *name)
{
    auto *label = window.findChild<QLabel *>(QString::fromLatin1(name));
    Q_ASSERT_X(label, "labelNamed", name);
    return label;
}

inline QString colourName(const QColor &c) { return c.name(QColor::HexRgb); }
inline QString textColour(const QLabel *l)
{
    return colourName(l->palette().color(QPalette::WindowText));
}
inline QString background(const QLabel *l)
{
    return colourName(l->palette().color(QPalette::Window));
}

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
    add("name", text(labelNamed(form, layout::kChordNameBox.name)));
    add("spoken", labelNamed(form, layout::kSpokenLine.name)->text());
    for (const auto &button : layout::kRootButtons)
        add(button.objectName, background(labelNamed(form, button.objectName)));
    for (const auto &row : layout::kListRows) {
        const QLabel *caption = labelNamed(form, row.captionName);
        const QLabel *hint = labelNamed(form, row.hintName);
        add(row.captionName, text(caption) + " on " + background(caption));
        add(row.hintName, text(hint));
    }
    add("board", QString::fromStdString(toCells(form.board()->diagram())));
    const QLabel *overlay = labelNamed(form, layout::kHelpOverlay.name);
    add("help", overlay->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    return lines;
}

// The state without the chord name and the spoken line: what naming a string
// must leave alone.
inline QStringList withoutTextLines(QStringList state)
{
    state.removeFirst();
    state.removeFirst();
    return state;
}

} // namespace griffkompass::testing
