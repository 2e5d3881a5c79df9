#include "ui/design_fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <array>

namespace griffkompass {

namespace {
QString familyName(FontFamily family)
{
    switch (family) {
    case FontFamily::Arial: return QStringLiteral("Arial");
    case FontFamily::ArialBlack: return QStringLiteral("Arial Black");
    case FontFamily::TimesNewRoman: return QStringLiteral("Times New Roman");
    case FontFamily::MsSansSerif: return QStringLiteral("MS Sans Serif");
    }
    return {};
}

// Liberation Sans and Serif share Arial's and Times New Roman's metrics.
// Arial Black has no free twin: the design asks for it bold anyway, and
// bold Liberation Sans keeps the letters inside their fixed boxes.
// MS Sans Serif is a small Arial-like bitmap face. Best first.
QStringList substitutes(FontFamily family)
{
    if (family == FontFamily::TimesNewRoman)
        return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

constexpr std::array kFamilies{FontFamily::Arial, FontFamily::ArialBlack, FontFamily::TimesNewRoman,
                               FontFamily::MsSansSerif};

// The free face where it is installed: fontconfig resolves a missing family's
// name anew for every font made from it, a large part of start-up. The
// design's name where it is not, for the substitutes to map.
const QString &requestedFamily(FontFamily family)
{
    static const std::array<QString, 4> names = [] {
        const QStringList installed = QFontDatabase::families();
        std::array<QString, 4> result;
        for (FontFamily f : kFamilies) {
            const QString face = substitutes(f).constFirst();
            result[std::size_t(f)] = installed.contains(face) ? face : familyName(f);
        }
        return result;
    }();
    return names[std::size_t(family)];
}
} // namespace

QFont designFont(FontFamily family, int pixelSize, bool bold)
{
    QFont font(requestedFamily(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Unkerned, as the design's faces were drawn: Windows' GDI does not kern,
    // and the Liberation faces share those faces' advance widths, so each text
    // keeps its designed width ("Tonello System" at 11 px: 75.72 px unkerned,
    // 74.50 kerned). Qt 6.4 kerns only while HarfBuzz shapes, so going
    // without shaping drops the kerning, and the cost of HarfBuzz planning each
    // face's shaping at its first text; the German texts need nothing else
    // that shaping gives. The reference images hold this look.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void installFontSubstitutes()
{
    for (FontFamily family : kFamilies)
        QFont::insertSubstitutions(familyName(family), substitutes(family));
}

QStringList freeFaces()
{
    QStringList faces;
    for (FontFamily family : kFamilies) {
        for (const QString &face : substitutes(family)) {
            if (!faces.contains(face))
                faces << face;
        }
    }
    return faces;
}

} // namespace griffkompass
