#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <locale.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

FcConfig *fallbackConfiguration()
{
    FcConfig *config = FcConfigCreate();
    if (config && !FcConfigParseAndLoadFromMemory(config, bytes(kFallbackConfiguration), FcFalse)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// The configuration as FcInit reads it (FONTCONFIG_FILE included), with its
// complaints said once: FcInit, after a file that failed, would read it
// again to complain again before it falls back; this falls back straight
// away. Not FcInitLoadConfig: that also parses every rule file the system
// offers but has not enabled, for tools that list them, a third of the work.
FcConfig *systemAndUserConfiguration(bool &fellBack)
{
    FcConfig *config = FcConfigCreate();
    fellBack = false;
    if (!config || FcConfigParseAndLoad(config, nullptr, FcTrue))
        return config;
    FcConfigDestroy(config);
    fellBack = true;
    return fallbackConfiguration();
}

// A face by its file and its index there.
using Face = std::pair<std::string, int>;
using Faces = std::set<Face>;

// The faces of each of `families` among the configuration's fonts. By the
// exact name: a face's family names are as its makers spelt them.
std::vector<Faces> facesOf(FcConfig *config, const std::vector<std::string> &families)
{
    std::vector<Faces> faces(families.size());
    const FcFontSet *fonts = FcConfigGetFonts(config, FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        FcChar8 *name = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            for (std::size_t f = 0; f < families.size(); ++f) {
                if (std::strcmp(reinterpret_cast<const char *>(name), families[f].c_str()) != 0)
                    continue;
                FcChar8 *file = nullptr;
                int index = 0;
                if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
                    FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch)
                    faces[f].emplace(reinterpret_cast<const char *>(file), index);
            }
        }
    }
    return faces;
}

std::string escaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

// Rules that show fontconfig's users only the faces given: a family whole
// where `whole` says so, else each face by its file and index, which costs
// every face installed a comparison per pattern.
std::string selectOnly(const std::vector<std::string> &families, const std::vector<Faces> &faces,
                       const std::vector<bool> &whole)
{
    std::string rules = "<fontconfig><selectfont><acceptfont>";
    for (std::size_t f = 0; f < families.size(); ++f) {
        if (faces[f].empty())
            continue;
        if (whole[f]) {
            rules += "<pattern><patelt name=\"family\"><string>" + escaped(families[f]) +
                     "</string></patelt></pattern>";
            continue;
        }
        for (const auto &[file, index] : faces[f]) {
            rules += "<pattern><patelt name=\"file\"><string>" + escaped(file) +
                     "</string></patelt><patelt name=\"index\"><int>" + std::to_string(index) +
                     "</int></patelt></pattern>";
        }
    }
    rules += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>";
    return rules;
}

bool addRules(FcConfig *config, const std::string &rules)
{
    return FcConfigParseAndLoadFromMemory(config, bytes(rules.c_str()), FcTrue) &&
           FcConfigBuildFonts(config);
}

// The configuration, reduced to the faces of `families` that it shows.
// In fontconfig an accepting rule wins over a rejecting one, so accepting
// a family would show faces of it that the user's own rules reject: the
// faces shown without the reduction are compared with those shown with it.
// A family the user rejects whole is simply left out; one the user rejects
// in part (only bold, some files) needs its faces accepted one by one,
// and the configuration read anew, as rules cannot be taken back.
FcConfig *reduced(FcConfig *config, bool fellBack, const std::vector<std::string> &families)
{
    if (!FcConfigBuildFonts(config))
        return config;
    const std::vector<Faces> shown = facesOf(config, families);
    std::vector<bool> whole(families.size(), true);
    bool any = false;
    for (const Faces &faces : shown)
        any = any || !faces.empty();
    if (!any)
        return config; // none installed: every face stays visible
    if (!addRules(config, selectOnly(families, shown, whole)))
        return config;
    const std::vector<Faces> accepted = facesOf(config, families);
    bool rejectedInPart = false;
    for (std::size_t f = 0; f < families.size(); ++f) {
        whole[f] = accepted[f] == shown[f];
        rejectedInPart = rejectedInPart || !whole[f];
    }
    if (!rejectedInPart)
        return config;
    FcConfigDestroy(config);
    // Read once already: a file that failed then was complained about then.
    config = FcConfigCreate();
    if (config && (fellBack || !FcConfigParseAndLoad(config, nullptr, FcFalse))) {
        FcConfigDestroy(config);
        config = fallbackConfiguration();
    }
    if (config)
        addRules(config, selectOnly(families, shown, whole));
    return config;
}

void load(const QStringList &families)
{
    // Fontconfig parses numbers in its files by the locale, which
    // QApplication sets meanwhile on the main thread: this thread reads
    // under a C locale of its own.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = c ? uselocale(c) : locale_t{};

    std::vector<std::string> names;
    for (const QString &family : families)
        names.push_back(family.toStdString());
    bool fellBack = false;
    FcConfig *config = systemAndUserConfiguration(fellBack);
    if (config)
        config = reduced(config, fellBack, names);
    if (config && FcConfigGetFonts(config, FcSetSystem))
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
