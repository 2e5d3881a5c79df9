/*
 * Splits the text into lines once for measuring and once for painting, both through lines(), so
 * the size asked for fits what is drawn.
 */
#include "ui/main_window/help_overlay.h"

#include "ui/widget_painter.h"

namespace griffkompass {

QStringList HelpOverlay::lines() const
{
    // Splitting an empty text would give one empty line.
    if (text().isEmpty())
        return {};
    QStringList result = text().split(QStringLiteral("\r\n"));
    // "A\r\nB\r\n" splits into "A", "B" and ""; only that last piece goes, so a second trailing
    // break still leaves a blank line.
    if (result.size() > 1 && result.back().isEmpty())
        result.removeLast();
    return result;
}

QSize HelpOverlay::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 0;
    const QStringList all = lines();
    for (const QString &line : all)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width, int(all.size()) * metrics.height()};
}

void HelpOverlay::paintEvent(QPaintEvent *)
{
    WidgetPainter p(this);
    paintText(p, {}); // the fill
    p.setPen(shownInk());
    const QFontMetrics metrics(font());
    int y = 0;
    for (const QString &line : lines()) {
        // drawText() takes the baseline, hence the ascent.
        p.drawText(QPoint(0, y + metrics.ascent()), line);
        y += metrics.height();
    }
}

} // namespace griffkompass

#include "moc_help_overlay.cpp"
