#pragma once

#include "ui/design_colours.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include <functional>
#include <optional>

namespace griffkompass {

// What the design's labels share, plain or clickable: a fill (none: only the
// text is drawn), a text colour and an alignment, kept as members and
// resolved against the desktop's colours when painted, so that a change of
// the desktop's scheme needs nothing put back. The text is drawn as a label
// of plain text draws it, pixel for pixel.
template <typename Base> class DesignControl : public Base
{
public:
    // What a screen reader hears beyond the text shown, made when it asks;
    // empty where the control has nothing to add.
    using Words = std::function<QString(QAccessible::Text)>;

    using Base::Base;

    std::optional<DesignColour> fill() const { return m_fill; }
    void setFill(std::optional<DesignColour> fill)
    {
        if (m_fill == fill)
            return;
        m_fill = fill;
        // A filled control covers everything under it.
        this->setAttribute(Qt::WA_OpaquePaintEvent, fill.has_value());
        this->update();
    }

    DesignColour ink() const { return m_ink; }
    void setInk(DesignColour ink)
    {
        if (m_ink == ink)
            return;
        m_ink = ink;
        this->update();
    }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment)
    {
        m_alignment = alignment;
        this->update();
    }

    // The colours as they are drawn now.
    std::optional<QColor> shownFill() const
    {
        if (!m_fill)
            return std::nullopt;
        return toQColor(*m_fill, desktopColours(this->palette()));
    }
    QColor shownInk() const { return toQColor(m_ink, desktopColours(this->palette())); }

    void setWords(Words words) { m_words = std::move(words); }
    QString words(QAccessible::Text t) const { return m_words ? m_words(t) : QString(); }

    // Where the pointer rests; none: the control leaves tooltips to its
    // window, empty: it shows none now.
    void setTip(std::optional<QString> tip) { m_tip = std::move(tip); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !m_tip)
            return Base::event(event);
        if (m_tip->isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), *m_tip, this);
        return true;
    }

    // The size of the text alone, as a label sized to its text has.
    QSize textSize(const QString &text) const
    {
        const int flags = (textFlags(text) & ~(Qt::AlignVCenter | Qt::AlignHCenter));
        return this->fontMetrics().boundingRect(0, 0, 2000, 2000, flags, text).size();
    }

    void paintText(QPainter &p, const QString &text) const
    {
        const DesktopColours desktop = desktopColours(this->palette());
        if (m_fill)
            p.fillRect(this->rect(), toQColor(*m_fill, desktop));
        if (text.isEmpty())
            return;
        p.setPen(toQColor(m_ink, desktop));
        p.drawText(this->rect(), textFlags(text), text);
    }

private:
    // A label's flags: its alignment for the text's own direction, tabs expanded.
    int textFlags(const QString &text) const
    {
        const Qt::LayoutDirection direction =
            text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        return int(QStyle::visualAlignment(direction, m_alignment)) | Qt::TextExpandTabs |
               (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    }

    std::optional<DesignColour> m_fill;
    DesignColour m_ink = DesktopColour::WindowText;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    Words m_words;
    std::optional<QString> m_tip;
};

} // namespace griffkompass
