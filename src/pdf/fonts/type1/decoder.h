// The rasteriser of fonts with PostScript outlines: Type 1 programs, CFF programs and OpenType files with a CFF table.
//
// A decoder is loaded once. A Type 1 program takes three steps: one of the `LoadPFB` functions, `DecodeFontDict` and
// `DecodeEncryptedPortion`. A CFF program takes one. Each glyph's charstring is then run when the glyph is first shown.
//
// The glyphs read from a program are kept by its bytes in a store that the whole process shares, within a bound of
// 16 MiB, so a decoder of the same bytes in another document or thread reads them no more; each decoder holds a share
// of what it uses. A damaged program throws nothing: it gives fewer glyphs, or none.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/fonts/rasterizer.h"
#include "pdf/fonts/type1/type1_font.h"

namespace quorio::pdf {

class TPDFStream;

class TPDFType1Decoder final : public OutlineRasterizer {
public:
    /// These are false for a program that is damaged or cut short, but keep the portions that they could read. A file
    /// that cannot be read is false too.
    bool LoadPFBFromFile(const std::string& fileName);
    bool LoadPFBFromString(std::string_view source);
    /// Loads a FontFile stream, finding its portions by their content where the lengths it gives are wrong; false
    /// when it has no clear text or no encrypted portion. Throws `ELimitError` when the stream decodes beyond the
    /// limit, as `LoadCFFFromPDFStream` does.
    bool LoadPFBFromPDFStream(const TPDFStream& stream);

    /// Reads the encoding, box and matrix. Without a dictionary it is false, and StandardEncoding applies.
    bool DecodeFontDict();
    /// Reads the glyphs; false when the portion does not decrypt to a font, or when it ends inside a charstring. Those
    /// that could be read are kept.
    bool DecodeEncryptedPortion();

    /// Loads a bare CFF program or an OpenType file, and sets `FontDict` from it; false, with nothing changed, for a
    /// file without a CFF table. The bytes are copied.
    bool LoadCFFFromString(std::string_view source);
    bool LoadCFFFromPDFStream(const TPDFStream& stream);
    /// Makes the CFF program that is loaded next count as CID-keyed.
    void ForceCIDFont() { FForceCIDFont = true; }

    const FontDictionary& FontDict() const { return FFontDict; }
    const TPDFCharsetNames& GetEncoding() const { return FFontDict.Encoding; }

    /// Where the program has no glyph of a name, `finder` may give the index of one. It is kept, and what it throws
    /// is passed on by whatever builds a glyph.
    void SetOtherGlyphFinder(std::function<std::optional<int>(std::string_view)> finder) {
        FOtherGlyphFinder = std::move(finder);
    }

    int CharStringCount() const { return FFont ? FFont->GlyphCount() : 0; }
    /// Empty for an index outside the font.
    std::string GetCharStringName(int index) const;

    /// False for a glyph that the font lacks or that does not end properly.
    bool RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                        std::string_view charName) override;
    double FontMatrixScaling() const override { return FFontDict.FontMatrix.eM11; }

private:
    GlyphOutline BuildGlyph(std::string_view charName) const override;
    std::optional<int> FindGlyph(std::string_view charName) const;

    Type1Portions FPortions;
    FontDictionary FFontDict;
    /// Never changed once read, and shared with every decoder that reads the same program.
    std::shared_ptr<const CharstringFont> FFont;
    bool FForceCIDFont = false;
    std::function<std::optional<int>(std::string_view)> FOtherGlyphFinder;
};

}  // namespace quorio::pdf
