// The makers behind `TPDFFont`, one for each kind of font; font.h says what their arguments mean.
//
// A maker checks its input first and only then enters objects into the store, so one that gives nothing leaves no
// trace in the document. What it keeps of the bytes that it is given, it copies. It throws only what font.h names for
// the `TPDFFont` function that calls it, and always before the store is touched.

#pragma once

#include <optional>
#include <string_view>

#include "pdf/fonts/standard_fonts.h"
#include "pdf/fonts/writing/font_record.h"

namespace quorio::pdf {

FontRecord MakeStandardFont(TPDFStructure& store, std::string_view baseFont, StandardFontIndex index);

/// Gives the font the widths of the codes 24 to 255 that a standard font has under WinAnsiEncoding, or under its own
/// encoding if it is Symbol or ZapfDingbats.
void FillStandardWidths(FontRecord& font, StandardFontIndex index);

struct TrueTypeOptions {
    bool Embed = false;
    bool Compress = false;
    bool LoadKernPairs = false;
};

std::optional<FontRecord> MakeTrueTypeFont(TPDFStructure& store, std::string_view baseFont,
                                           const TrueTypeOptions& options);

/// These two take the bytes of a font file.
std::optional<FontRecord> MakeWholeTrueTypeFont(TPDFStructure& store, std::string_view file);
std::optional<FontRecord> MakeOpenTypeFont(TPDFStructure& store, std::string_view file);

std::optional<FontRecord> MakeType1Font(TPDFStructure& store, std::string_view pfmFile, std::string_view pfbFile,
                                        bool compress);

std::optional<FontRecord> MakePackagedFont(TPDFStructure& store, std::string_view fontPack, bool compress);

std::optional<FontRecord> MakeUnicodeFont(TPDFStructure& store, std::string_view file, TEngineUnicodeEncoding encoding);

std::optional<FontRecord> MakeCJKFont(TPDFStructure& store, int cjkFontID);

/// The one CJK font whose widths we know in a loaded document too, and those widths by character.
inline constexpr std::string_view kJapaneseFontName = "HeiseiKakuGo-W5";
std::shared_ptr<const CIDWidthTable> JapaneseWidths();

std::optional<FontRecord> MakeType3Font(TPDFStructure& store, const platform::TFont& request,
                                        std::u16string_view characters, bool scaled);

/// "Quor_PDF0041" for "A".
std::string Type3GlyphName(char16_t character);

std::optional<FontRecord> MakeInstalledSubset(TPDFStructure& store, std::string_view fontName,
                                              std::u16string_view characters, const SubsetOptions& options);
std::optional<FontRecord> MakeFileSubset(TPDFStructure& store, std::string_view file, std::u16string_view characters);

FontRecord LoadFont(TPDFIndRef* indRef);

}  // namespace quorio::pdf
