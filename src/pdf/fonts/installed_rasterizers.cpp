#include "pdf/fonts/installed_rasterizers.h"

#include "base/text.h"
#include "pdf/fonts/truetype/rasterizer.h"
#include "pdf/fonts/type1/decoder.h"

namespace quorio::pdf {
namespace {

// The free faces that were drawn to match the two standard fonts. A general face has most of their characters, but in
// other widths, and lacks the pieces that tall brackets are built from.
constexpr char kSymbolFamily[] = "Standard Symbols PS";
constexpr char kDingbatsFamily[] = "D050000L";
constexpr char kGeneralSymbolFamily[] = "Symbol";

/// The free faces that were drawn to the metrics of Courier, Helvetica and Times, each in the four styles of its fonts.
constexpr std::string_view kLatinStandardFamilies[] = {"Nimbus Mono PS", "Nimbus Sans", "Nimbus Roman"};
constexpr int kStylesOfAFamily = 4;

/// Lets a face that knows its glyphs only by name be asked for characters.
class ByCharacterRasterizer final : public TPDFFontRasterizer {
public:
    explicit ByCharacterRasterizer(std::unique_ptr<TPDFFontRasterizer> face) : FFace(std::move(face)) {}

    bool RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                        std::string_view charName) override {
        if (const auto character = UnicodeInGlyphName(charName)) {
            charName = UnicodeToGlyphName(static_cast<char16_t>(*character));
        }
        return FFace->RenderToCanvas(origin, canvas, matrix, charName);
    }

    double FontMatrixScaling() const override { return FFace->FontMatrixScaling(); }

private:
    std::unique_ptr<TPDFFontRasterizer> FFace;
};

}  // namespace

std::unique_ptr<TPDFFontRasterizer> MakeCFFDecoder(std::string_view program) {
    auto decoder = std::make_unique<TPDFType1Decoder>();
    decoder->LoadCFFFromString(program);
    return decoder;
}

std::unique_ptr<TPDFFontRasterizer> MakeInstalledRasterizer(const platform::TFont& font) {
    auto trueType = std::make_unique<TPDFTrueTypeRasterizer2>();
    trueType->LoadFromFont(font);
    if (!trueType->HasCFFTable()) return trueType;
    // PostScript outlines know their glyphs by name only. The face's character maps find those of names like
    // "uni00E9" or "afii10017", as they would in a TrueType face.
    auto decoder = std::make_unique<TPDFType1Decoder>();
    decoder->LoadCFFFromString(trueType->FontData());
    decoder->SetOtherGlyphFinder(
        [maps = std::shared_ptr(std::move(trueType))](std::string_view charName) { return maps->FindGlyph(charName); });
    return decoder;
}

std::unique_ptr<TPDFFontRasterizer> MakeStandardFaceRasterizer(StandardFontIndex font, const platform::TFont& standIn) {
    const int row = static_cast<int>(font) - 1;
    if (row < 0 || row >= kLatinStandardFontCount) return MakeInstalledRasterizer(standIn);
    const std::string family(kLatinStandardFamilies[row / kStylesOfAFamily]);
    if (!platform::IsFontFamilyInstalled(family)) return MakeInstalledRasterizer(standIn);
    const std::string_view name = GetStandardFontMetrics(font).Name;
    const bool isItalic = Contains(name, "Italic") || Contains(name, "Oblique");
    return MakeInstalledRasterizer({family, {.Bold = Contains(name, "Bold"), .Italic = isItalic}});
}

std::unique_ptr<TPDFFontRasterizer> MakeSymbolRasterizer() {
    if (!platform::IsFontFamilyInstalled(kSymbolFamily)) return MakeInstalledRasterizer({kGeneralSymbolFamily});
    return std::make_unique<ByCharacterRasterizer>(MakeInstalledRasterizer({kSymbolFamily}));
}

std::unique_ptr<TPDFFontRasterizer> MakeDingbatsRasterizer() {
    const bool isInstalled = platform::IsFontFamilyInstalled(kDingbatsFamily);
    return MakeInstalledRasterizer({isInstalled ? kDingbatsFamily : kGeneralSymbolFamily});
}

}  // namespace quorio::pdf
