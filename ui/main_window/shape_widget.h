#pragma once

#include <QColor>
#include <QWidget>

namespace griffkompass {

// A filled rectangle or rounded rectangle with a 1-pixel black outline; the
// frames behind the title, the chord name and the chord list.
class ShapeWidget : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Rectangle, RoundedRectangle };

    ShapeWidget(Kind kind, const QColor &fill, QWidget *parent = nullptr);

    QColor fill() const { return m_fill; }
    // Corner arcs are a quarter of the shorter side wide; this is their radius.
    qreal cornerRadius() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_fill;
};

} // namespace griffkompass
