/*
 * Converts sheet sizes from inches to pixels, and looks formats up by name.
 */
#include "image/core/paper_formats.h"

#include "base/numbers.h"
#include "base/text.h"

namespace quorio {

int TPaperFormat::PixelWidth(int dpi) const {
    // A4 at 300 dpi is 8.27 * 300 = 2481 pixels wide.
    return Round(dpi * Width);
}

int TPaperFormat::PixelHeight(int dpi) const {
    return Round(dpi * Height);
}

const TPaperFormat* FindPaperFormat(std::string_view name) {
    for (const TPaperFormat& format : kPaperFormats) {
        // Points into the constant table, so the caller must not free it.
        if (SameText(format.Name, name)) return &format;
    }
    return nullptr;
}

}  // namespace quorio
