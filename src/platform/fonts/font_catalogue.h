// The font files of this machine, and the choice of one for a request. Only platform/fonts uses this.
//
// fontconfig is asked for its list once. The choice is then our own, so that it costs little and does not depend on a
// desktop's preferences: a document looks the same on every machine with the same fonts.

#pragma once

#include <span>
#include <string>

#include "platform/fonts/font_request.h"

namespace quorio::platform {

struct FontFile {
    std::string Path;
    int Index = 0;  ///< within a collection
    std::string Family;
    FontStyle Style;
};

/// Font files to choose from.
struct FontList;

/// The fonts that fontconfig lists on this machine, read on first use and kept for the life of the process.
const FontList& InstalledFonts();

/// The fonts in the given files alone, such as a test's. Each call makes a new list, which lives as long as the
/// process, as the faces opened from it do.
const FontList& FontsInFiles(std::span<const std::string> files);

/// The file for a request, preferring one that has `character` unless that is 0, and never one that was passed over.
/// The result points into `fonts`; `passedOver` holds earlier results from the same list. Null when none is left.
const FontFile* ChooseFontFile(const FontList& fonts, const TFont& font, char32_t character,
                               std::span<const FontFile* const> passedOver = {});

}  // namespace quorio::platform
