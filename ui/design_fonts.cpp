#include "ui/design_fonts.h"

#include <QString>
#include <QStringList>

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
} // namespace

QFont designFont(FontFamily family, int pixelSize, bool bold)
{
    QFont font(familyName(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void installFontSubstitutes()
{
    // Liberation Sans and Serif share Arial's and Times New Roman's metrics.
    // Arial Black has no free twin: the design asks for it bold anyway, and
    // bold Liberation Sans keeps the letters inside their fixed boxes.
    // MS Sans Serif is a small Arial-like bitmap face.
    const QString sans = QStringLiteral("Liberation Sans");
    const QString serif = QStringLiteral("Liberation Serif");
    QFont::insertSubstitutions(familyName(FontFamily::Arial),
                               QStringList{sans, QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(familyName(FontFamily::ArialBlack),
                               QStringList{sans, QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(familyName(FontFamily::MsSansSerif),
                               QStringList{sans, QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(familyName(FontFamily::TimesNewRoman),
                               QStringList{serif, QStringLiteral("DejaVu Serif")});
}

} // namespace griffkompass
