#include "pdf/fonts/type1/decoder.h"

#include <algorithm>

#include "base/files.h"
#include "pdf/fonts/truetype/parser.h"
#include "pdf/fonts/type1/cff_font.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

/// A clear text that was measured too short may end inside "eexec". The whole word then goes in front of the encrypted
/// portion, where it is looked for.
void JoinLastClearWord(Type1Portions& portions) {
    constexpr std::string_view kWord = "eexec";
    for (size_t cut = 1; cut < kWord.size(); ++cut) {
        if (portions.ClearText.ends_with(kWord.substr(0, cut)) && portions.Encrypted.starts_with(kWord.substr(cut))) {
            portions.Encrypted.insert(0, kWord.substr(0, cut));
        }
    }
}

}  // namespace

bool TPDFType1Decoder::LoadPFBFromFile(const std::string& fileName) {
    try {
        return LoadPFBFromString(ReadFile(fileName));
    } catch (const EOSError&) {
        return false;
    }
}

bool TPDFType1Decoder::LoadPFBFromString(std::string_view source) {
    return ReadPFBSegments(source, FPortions);
}

bool TPDFType1Decoder::LoadPFBFromPDFStream(const TPDFStream& stream) {
    const std::string program = stream.GetDecodedStream();
    // Some writers embed a PFB file as it is, with the marks of its segments.
    if (program.starts_with("\x80\x01")) return LoadPFBFromString(program);

    ByteReader reader(program);
    bool isWhole = true;
    for (const auto& [key, portion] : {std::pair{"Length1", &FPortions.ClearText},
                                       {"Length2", &FPortions.Encrypted},
                                       {"Length3", &FPortions.FixedContent}}) {
        const int length = stream.Dictionary()->IntValue(key);
        *portion = reader.TakeUpTo(std::max(length, 0));
        isWhole = isWhole && std::ssize(*portion) == length;
    }
    JoinLastClearWord(FPortions);
    return isWhole && !FPortions.ClearText.empty() && !FPortions.Encrypted.empty();
}

bool TPDFType1Decoder::DecodeFontDict() {
    FFontDict.Encoding = StandardEncodingNames();
    return ReadType1FontDict(FPortions.ClearText, FFontDict);
}

bool TPDFType1Decoder::DecodeEncryptedPortion() {
    FFont = Type1Font::Read(DecryptPrivatePortion(FPortions.Encrypted));
    return FFont != nullptr;
}

bool TPDFType1Decoder::LoadCFFFromString(std::string_view source) {
    TPDFTrueTypeParser wrapper;
    wrapper.LoadFromMemory(source);
    if (source.starts_with("OTTO") || !wrapper.TableDirectory().empty()) {
        const size_t position = wrapper.GetCFFDataPosition();
        if (position == 0 || position >= source.size()) return false;
        source.remove_prefix(position);
    }
    FFont = std::make_unique<CffFont>(std::string(source), FFontDict, FForceCIDFont);
    return true;
}

bool TPDFType1Decoder::LoadCFFFromPDFStream(const TPDFStream& stream) {
    return LoadCFFFromString(stream.GetDecodedStream());
}

std::string TPDFType1Decoder::GetCharStringName(int index) const {
    return index >= 0 && index < CharStringCount() ? FFont->GlyphName(index) : std::string();
}

std::optional<int> TPDFType1Decoder::FindGlyph(std::string_view charName) const {
    if (!FFont) return std::nullopt;
    if (const auto glyph = FFont->FindGlyph(charName)) return glyph;
    const int number = NumberInGlyphName(charName, kGlyphIndexPrefix).value_or(-1);
    if (number < 0) {
        const auto other = FOtherGlyphFinder ? FOtherGlyphFinder(charName) : std::nullopt;
        return other && *other >= 0 && *other < FFont->GlyphCount() ? other : std::nullopt;
    }
    if (const auto glyph = FFont->FindGlyph(std::string(kCharacterCodePrefix) + std::to_string(number))) return glyph;
    return number < FFont->GlyphCount() ? std::optional(number) : std::nullopt;
}

GlyphOutline TPDFType1Decoder::BuildGlyph(std::string_view charName) const {
    const auto glyph = FindGlyph(charName);
    return glyph ? FFont->DecodeGlyph(*glyph) : GlyphOutline();
}

bool TPDFType1Decoder::RenderToCanvas(PointF origin, TPDFGenericCanvas& canvas, const TPDFXForm& matrix,
                                      std::string_view charName) {
    // A font with units of its own has its pen position in those units too. One with the usual units may still be
    // slanted, which must bend the outline but not the line of text.
    const TPDFXForm toOrigin = Translation(origin.X, origin.Y);
    const TPDFXForm& fontMatrix = FFontDict.FontMatrix;
    const TPDFXForm placement = FontMatrixScaling() == 1 ? fontMatrix * toOrigin : toOrigin * fontMatrix;
    return OutlineRasterizer::RenderToCanvas({}, canvas, placement * matrix, charName);
}

}  // namespace quorio::pdf
