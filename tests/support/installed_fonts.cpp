/*
 * Goes through the system fonts of a freshly loaded Fontconfig configuration and reads the first
 * file of the wanted name, or throws if there is none.
 */
#include "support/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <stdexcept>

#include "base/files.h"

namespace quorio::testing {

std::string InstalledFontFile(std::string_view fileName) {
    const std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    const FcFontSet* fonts = FcConfigGetFonts(config.get(), FcSetSystem);
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* path = nullptr;
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path);
        const std::string name = reinterpret_cast<const char*>(path);
        // The slash makes the whole file name count, so "Sans.ttf" does not match
        // "/fonts/OpenSans.ttf".
        if (name.ends_with("/" + std::string(fileName))) return ReadFile(name);
    }
    throw std::runtime_error(std::string(fileName) + " is not installed");
}

}  // namespace quorio::testing
