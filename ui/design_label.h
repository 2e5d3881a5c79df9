#pragma once

#include "ui/design_control.h"

#include <QWidget>

namespace griffkompass {

// A text in the design's colours that takes no clicks: the chord name, the
// spoken line, the hints, the titles and the about box's lines.
class DesignLabel : public DesignControl<QWidget>
{
    Q_OBJECT

public:
    explicit DesignLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override { return textSize(m_text); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace griffkompass
