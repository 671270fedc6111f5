// The font files of this machine, and the choice of one for a request. Only platform/fonts uses this.
//
// fontconfig is asked for its list once. The choice is then our own, so that it costs little and does not depend on a
// desktop's preferences: a document looks the same on every machine with the same fonts.

#pragma once

#include <string>

#include "platform/fonts/font_request.h"

namespace quorio::platform {

struct FontFile {
    std::string Path;
    int Index = 0;  ///< within a collection
    std::string Family;
    FontStyle Style;
};

/// The file for a request, preferring one that has `character` unless that is 0. Null without any installed font.
const FontFile* ChooseFontFile(const TFont& font, char32_t character);

}  // namespace quorio::platform
