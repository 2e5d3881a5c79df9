// Paints the program's logo and icon and writes them into the folder given:
//   logo.jpg          100 x 95, the logo of both windows
//   icon-16.png       16 x 16 with a 256-colour palette, the program's icon
//   icon-N.png        larger renderings of the icon for the desktop's icon theme
// Run through tools/make-resources; the results are committed.

#include "chords/named_colour.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

using griffkompass::NamedColour;

namespace {

QColor c(NamedColour colour) { return QColor::fromRgb(griffkompass::rgb(colour)); }

// The six string colours, e' to E.
const NamedColour kStrings[] = {NamedColour::Yellow, NamedColour::Lime,   NamedColour::Red,
                                NamedColour::Blue,   NamedColour::Maroon, NamedColour::Black};

// A guitar lying across a square of side `size`, head to the upper right.
void paintGuitar(QPainter &p, qreal size, bool withStrings)
{
    p.save();
    p.scale(size / 100.0, size / 100.0);
    p.translate(52, 41);
    p.rotate(-35);

    // Neck and head.
    p.setPen(QPen(QColor(60, 35, 15), 1.5));
    p.setBrush(QColor(120, 72, 30));
    p.drawRoundedRect(QRectF(0, -8, 40, 16), 2, 2);
    p.setBrush(QColor(70, 40, 18));
    p.drawRoundedRect(QRectF(39, -10, 10, 20), 3, 3);

    // Body: two rounded bouts and a sound hole.
    QPainterPath body;
    body.addEllipse(QPointF(-27, 0), 17, 19);
    body.addEllipse(QPointF(-7, 0), 13, 15);
    body.setFillRule(Qt::WindingFill);
    p.setBrush(QColor(230, 150, 50));
    p.drawPath(body.simplified());
    p.setBrush(QColor(60, 35, 15));
    p.drawEllipse(QPointF(-13, 0), 6, 6);

    if (withStrings) {
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(c(kStrings[i]), 1.8));
            const qreal y = -6.25 + 2.5 * i;
            p.drawLine(QPointF(-36, y), QPointF(44, y));
        }
    }
    p.restore();
}

QImage logo()
{
    QImage image(100, 95, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintGuitar(p, 100, true);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(c(NamedColour::Olive));
    p.drawText(QRect(0, 78, 100, 16), Qt::AlignCenter, QStringLiteral("Griffkompass"));
    return image;
}

QImage icon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintGuitar(p, size, size >= 32);
    return image;
}

bool save(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_resources FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = save(logo(), out.filePath(QStringLiteral("logo.jpg")), "jpeg", 90);
    // 256 colours at the most, as the icon was specified.
    const QImage small = icon(16).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    ok = save(small, out.filePath(QStringLiteral("icon-16.png")), "png") && ok;
    for (int size : {32, 48, 64, 128, 256})
        ok = save(icon(size), out.filePath(QStringLiteral("icon-%1.png").arg(size)), "png") && ok;
    return ok ? 0 : 1;
}
