/*
 * Turns compiled-in pixels into Qt pixmaps and gathers six sizes into one icon.
 */
#include "ui/picture.h"

#include <QImage>

namespace griffkompass {

QPixmap Picture::toPixmap() const
{
    // The image borrows the pixels without copying and expects rows of width * 4 bytes, unpadded.
    const QImage image(reinterpret_cast<const uchar *>(pixels), width, height, qsizetype(width) * 4,
                       hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return QPixmap::fromImage(image);
}

QIcon pictures::windowIcon()
{
    QIcon icon;
    for (const Picture *size : {&kIcon16, &kIcon32, &kIcon48, &kIcon64, &kIcon128, &kIcon256})
        icon.addPixmap(size->toPixmap());
    return icon;
}

} // namespace griffkompass
