#include "fontconfiguration.h"

#ifdef REDUCER_FONTCONFIG
#include <fontconfig/fontconfig.h>

namespace {
// fontconfig adds cache folders of its own to a configuration that names none: such a
// configuration is left to fontconfig.
bool hasCacheFolder(FcConfig *config)
{
    FcStrList *folders = FcConfigGetCacheDirs(config);
    if (!folders)
        return false;
    const bool any = FcStrListNext(folders) != nullptr;
    FcStrListDone(folders);
    return any;
}
} // namespace

void loadFontConfiguration()
{
    FcConfig *config = FcConfigCreate();
    if (!config)
        return;
    // The default file (fonts.conf, or FONTCONFIG_FILE) with all it includes, and the fonts of
    // its folders from their caches, as fontconfig's own start reads them.
    if (FcConfigParseAndLoad(config, nullptr, FcTrue) && hasCacheFolder(config) &&
        FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    // Made current, it holds a reference of its own.
    FcConfigDestroy(config);
}
#else
// Built without fontconfig's headers: fontconfig loads its configuration itself.
void loadFontConfiguration() {}
#endif
