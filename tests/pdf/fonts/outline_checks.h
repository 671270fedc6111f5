// Aids for testing glyph outlines: installed font files, FreeType as a judge, and shapes as text.

#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "pdf/fonts/rasterizer.h"
#include "support/installed_fonts.h"
#include "support/path_recorder.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace quorio::testing {

/// The numbers as big-endian 16-bit words.
std::string Words(std::initializer_list<int> values);

/// A font as FreeType sees it.
class ReferenceFont {
public:
    explicit ReferenceFont(std::string data);
    ~ReferenceFont();
    ReferenceFont(const ReferenceFont&) = delete;
    ReferenceFont& operator=(const ReferenceFont&) = delete;

    int GlyphCount() const;
    int GlyphOf(char32_t character) const;
    std::string GlyphName(int glyph) const;
    /// The name that the font's own PostScript encoding has at a code.
    std::string EncodedName(int code) const;
    /// In thousandths of the em.
    pdf::GlyphOutline Outline(int glyph) const;

private:
    std::string FData;
    FT_LibraryRec_* FLibrary = nullptr;
    FT_FaceRec_* FFace = nullptr;
};

/// Whether the advances and all points are within one thousandth of the em, which is what FreeType rounds away.
bool SameOutline(const pdf::GlyphOutline& left, const pdf::GlyphOutline& right);

/// What a `PathRecorder` notes of a glyph.
std::string Drawn(pdf::TPDFFontRasterizer& font, std::string_view charName, pdf::PointF origin = {},
                  const pdf::TPDFXForm& matrix = pdf::kIdentityXForm);

/// Calls `use` with many copies of `font`, each cut short or with some bytes changed.
void ForEachDamagedCopy(const std::string& font, const std::function<void(const std::string&)>& use);

}  // namespace quorio::testing
