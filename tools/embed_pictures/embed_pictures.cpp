// Decodes pictures with Qt's own readers and writes them as C++ source, one
// `Picture` each, so that the program shows the same pixels without reading
// an image file at start-up.
//   embed_pictures OUTPUT.cpp NAME PICTURE [NAME PICTURE ...]
// Runs as part of the build.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>

namespace {

// Appends the picture's pixels to `pixels` and its definition to `pictures`.
bool embed(const QString &name, const QString &path, QTextStream &pixels, QTextStream &pictures)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "embed_pictures: %s: %s\n", qPrintable(path),
                     qPrintable(reader.errorString()));
        return false;
    }
    // Opaque, or with an alpha channel that is not premultiplied, as Qt's
    // readers deliver a picture before it becomes a pixmap.
    const bool hasAlpha = image.hasAlphaChannel();
    image = image.convertToFormat(hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);

    pixels << "// " << QFileInfo(path).fileName() << "\n";
    pixels << "constexpr std::uint32_t " << name << "Pixels[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (x % 8 == 0)
                pixels << "\n   ";
            pixels << QStringLiteral(" 0x%1,").arg(row[x], 8, 16, QLatin1Char('0'));
        }
    }
    pixels << "\n};\n\n";
    pictures << "const Picture " << name << "{" << image.width() << ", " << image.height() << ", "
             << (hasAlpha ? "true" : "false") << ", " << name << "Pixels};\n";
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: embed_pictures OUTPUT.cpp NAME PICTURE [NAME PICTURE ...]\n");
        return 2;
    }
    QString pixelText;
    QString pictureText;
    QTextStream pixels(&pixelText);
    QTextStream pictures(&pictureText);
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!embed(QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[i + 1]), pixels,
                   pictures))
            return 1;
    }
    pixels.flush();
    pictures.flush();
    const QString text = QStringLiteral("// Made by tools/embed_pictures from the pictures in "
                                        "resources/.\n"
                                        "#include \"ui/picture.h\"\n\n"
                                        "#include <cstdint>\n\n"
                                        "namespace griffkompass::pictures {\n\n"
                                        "namespace {\n\n") +
                         pixelText + QStringLiteral("} // namespace\n\n") + pictureText +
                         QStringLiteral("\n} // namespace griffkompass::pictures\n");

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "embed_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
