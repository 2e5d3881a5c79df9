#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <locale.h>
#include <string>

namespace griffkompass {

namespace {

// Rules that show fontconfig's users only faces of the given families.
std::string selectOnly(const QStringList &families)
{
    std::string rules = "<fontconfig><selectfont><acceptfont>";
    for (const QString &family : families) {
        rules += "<pattern><patelt name=\"family\"><string>";
        rules += family.toHtmlEscaped().toStdString();
        rules += "</string></patelt></pattern>";
    }
    rules += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>";
    return rules;
}

bool hasFonts(FcConfig *config)
{
    const FcFontSet *fonts = FcConfigGetFonts(config, FcSetSystem);
    return fonts && fonts->nfont > 0;
}

void load(const std::string &rules)
{
    // Fontconfig parses numbers in its files by the locale, which
    // QApplication sets meanwhile on the main thread: this thread reads
    // under a C locale of its own.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = c ? uselocale(c) : locale_t{};

    // The default configuration file, as FcInit reads it (FONTCONFIG_FILE
    // included), with the rules added before the fonts are listed. Not
    // FcInitLoadConfig: that also parses every rule file the system offers
    // but has not enabled, for tools that list them, a third of the work.
    FcConfig *config = FcConfigCreate();
    if (config && FcConfigParseAndLoad(config, nullptr, FcTrue) &&
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(rules.c_str()),
                                       FcTrue) &&
        FcConfigBuildFonts(config) && hasFonts(config))
        FcConfigSetCurrent(config);
    else
        FcInit();
    if (config)
        FcConfigDestroy(config); // the current configuration holds a reference of its own

    if (c) {
        uselocale(previous);
        freelocale(c);
    }
}

} // namespace

void loadFontConfiguration(const QStringList &families) { load(selectOnly(families)); }

} // namespace griffkompass
