#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <locale.h>
#include <string>

namespace griffkompass {

namespace {

// What fontconfig reads when its configuration file cannot be read, as this
// system's fontconfig has it built in: the font and cache folders and the
// rule folders, the user's included.
constexpr char kFallbackConfiguration[] =
    "<fontconfig><dir>" GRIFFKOMPASS_FONTCONFIG_FONTS "</dir>"
    "<dir prefix=\"xdg\">fonts</dir>"
    "<cachedir>" GRIFFKOMPASS_FONTCONFIG_CACHE "</cachedir>"
    "<cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "<include ignore_missing=\"yes\">" GRIFFKOMPASS_FONTCONFIG_RULES "</include>"
    "<include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/conf.d</include>"
    "<include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/fonts.conf</include>"
    "</fontconfig>";

const FcChar8 *bytes(const char *text) { return reinterpret_cast<const FcChar8 *>(text); }

// The configuration, as FcInit reads it (FONTCONFIG_FILE included), with its
// complaints said once. FcInit, after a file that failed, would read it again
// to complain again before it falls back; this falls back straight away.
// Not FcInitLoadConfig: that also parses every rule file the system offers
// but has not enabled, for tools that list them, a third of the work.
FcConfig *systemAndUserConfiguration()
{
    FcConfig *config = FcConfigCreate();
    if (!config || FcConfigParseAndLoad(config, nullptr, FcTrue))
        return config;
    FcConfigDestroy(config);
    config = FcConfigCreate();
    if (config && !FcConfigParseAndLoadFromMemory(config, bytes(kFallbackConfiguration), FcFalse)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// Rules that show fontconfig's users only the faces listed, each by its file
// and its index there. Accepting a family instead would override what the
// user's own rules reject of it: in fontconfig an accepting rule wins.
std::string selectOnly(const FcFontSet &faces)
{
    std::string rules = "<fontconfig><selectfont><acceptfont>";
    for (int i = 0; i < faces.nfont; ++i) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(faces.fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetInteger(faces.fonts[i], FC_INDEX, 0, &index) != FcResultMatch)
            continue;
        rules += "<pattern><patelt name=\"file\"><string>";
        rules +=
            QString::fromUtf8(reinterpret_cast<const char *>(file)).toHtmlEscaped().toStdString();
        rules += "</string></patelt><patelt name=\"index\"><int>";
        rules += std::to_string(index);
        rules += "</int></patelt></pattern>";
    }
    rules += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>";
    return rules;
}

// The faces of `families` that the configuration's fonts hold, or none.
FcFontSet *facesOf(FcConfig *config, const QStringList &families)
{
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet *faces = FcFontSetCreate();
    for (const QString &family : families) {
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, bytes(family.toUtf8().constData()));
        if (FcFontSet *found = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < found->nfont; ++i) {
                FcPatternReference(found->fonts[i]);
                FcFontSetAdd(faces, found->fonts[i]);
            }
            FcFontSetDestroy(found);
        }
        FcPatternDestroy(pattern);
    }
    FcObjectSetDestroy(objects);
    return faces;
}

// The configuration with every face it shows, then, where it shows any of
// `families`, with just those.
bool build(FcConfig *config, const QStringList &families)
{
    if (!FcConfigBuildFonts(config))
        return false;
    FcFontSet *faces = facesOf(config, families);
    const bool select = faces->nfont > 0;
    const std::string rules = select ? selectOnly(*faces) : std::string();
    FcFontSetDestroy(faces);
    return !select || (FcConfigParseAndLoadFromMemory(config, bytes(rules.c_str()), FcTrue) &&
                       FcConfigBuildFonts(config));
}

void load(const QStringList &families)
{
    // Fontconfig parses numbers in its files by the locale, which
    // QApplication sets meanwhile on the main thread: this thread reads
    // under a C locale of its own.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = c ? uselocale(c) : locale_t{};

    FcConfig *config = systemAndUserConfiguration();
    if (config && build(config, families))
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

void loadFontConfiguration(const QStringList &families) { load(families); }

} // namespace griffkompass
