#include "pdf/fonts/type1/decoder.h"

#include <algorithm>

#include "base/files.h"
#include "base/shared_store.h"
#include "pdf/fonts/shared_programs.h"
#include "pdf/fonts/truetype/parser.h"
#include "pdf/fonts/type1/cff_font.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kClearTextEnd = "eexec";
constexpr std::string_view kTrailerEnd = "cleartomark";
constexpr std::string_view kBlanks = " \t\r\n";

/// Where the encrypted portion begins: after the first "eexec" and the blanks that follow it. The first encrypted
/// byte is never a blank. npos for a program without the word.
size_t EncryptedStart(std::string_view program) {
    const size_t word = program.find(kClearTextEnd);
    if (word == std::string_view::npos) return word;
    return std::min(program.find_first_not_of(kBlanks, word + kClearTextEnd.size()), program.size());
}

/// Where the trailer begins: the zeros, and the blanks between them, before the last "cleartomark"; npos without it.
size_t TrailerStart(std::string_view program, size_t encryptedStart) {
    size_t start = program.rfind(kTrailerEnd);
    if (start == std::string_view::npos || start < encryptedStart) return std::string_view::npos;
    while (start > encryptedStart &&
           (program[start - 1] == '0' || kBlanks.find(program[start - 1]) != std::string_view::npos))
        --start;
    return start;
}

/// The lengths of a FontFile stream are often wrong, so the portions are found by their content: the clear text
/// ends with "eexec", and the trailer is the zeros before "cleartomark". A length serves where the content agrees
/// with it, or where the content does not tell.
Type1Portions SplitProgram(std::string_view program, int64_t length1, int64_t length2) {
    const auto fits = [&](int64_t length) { return length > 0 && static_cast<uint64_t>(length) <= program.size(); };
    const auto endsClearText = [&](int64_t length) {
        const std::string_view clear = program.substr(0, length);
        return clear.substr(0, clear.find_last_not_of(kBlanks) + 1).ends_with(kClearTextEnd);
    };

    size_t encryptedStart = EncryptedStart(program);
    const bool endsAtEexec = fits(length1) && endsClearText(length1);
    const bool isLength1Taken = endsAtEexec || (fits(length1) && encryptedStart == std::string_view::npos);
    if (isLength1Taken) encryptedStart = length1;
    if (encryptedStart == std::string_view::npos) return {};

    size_t encryptedEnd = TrailerStart(program, encryptedStart);
    if (encryptedEnd == std::string_view::npos) {
        encryptedEnd = isLength1Taken && fits(length2) && fits(length1 + length2) ? length1 + length2 : program.size();
    }
    // A Length1 may stop at "eexec" itself, before the end of its line, which belongs to the clear text all the same.
    if (endsAtEexec) encryptedStart = std::min(program.find_first_not_of(kBlanks, encryptedStart), encryptedEnd);
    return {.ClearText = std::string(program.substr(0, encryptedStart)),
            .Encrypted = std::string(program.substr(encryptedStart, encryptedEnd - encryptedStart)),
            .FixedContent = std::string(program.substr(encryptedEnd))};
}

/// The glyphs of the programs that documents embed lately, by the bytes that they are read from. A CFF program also
/// says what its font dictionary holds, which is kept with it.
struct SharedGlyphs {
    std::unique_ptr<const CharstringFont> Font;
    FontDictionary FontDict;
    bool Complete = true;
};

SharedStore<SharedGlyphs>& TheSharedGlyphs() {
    static SharedStore<SharedGlyphs> glyphs(size_t{16} << 20);
    return glyphs;
}

/// A font's charstrings and subroutines take about as much room as the bytes that they are read from.
constexpr size_t kGlyphBytesPerByte = 2;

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
    const std::string program = DecodedFontStream(stream);
    // Some writers embed a PFB file as it is, with the marks of its segments.
    if (program.starts_with("\x80\x01")) return LoadPFBFromString(program);

    const TPDFDictionary& entries = *stream.Dictionary();
    FPortions = SplitProgram(program, entries.IntValue("Length1"), entries.IntValue("Length2"));
    return !FPortions.ClearText.empty() && !FPortions.Encrypted.empty();
}

bool TPDFType1Decoder::DecodeFontDict() {
    FFontDict.Encoding = StandardEncodingNames();
    return ReadType1FontDict(FPortions.ClearText, FFontDict);
}

bool TPDFType1Decoder::DecodeEncryptedPortion() {
    const std::string key = "Type 1\n" + FPortions.Encrypted;
    const auto shared = TheSharedGlyphs().FindOrMake(key, [&] {
        auto glyphs = std::make_unique<SharedGlyphs>();
        auto font = Type1Font::Read(DecryptPrivatePortion(FPortions.Encrypted));
        glyphs->Complete = font && font->IsComplete();
        glyphs->Font = std::move(font);
        return std::pair(std::move(glyphs), key.size() * kGlyphBytesPerByte);
    });
    FFont = shared->Font ? std::shared_ptr<const CharstringFont>(shared, shared->Font.get()) : nullptr;
    return shared->Complete;
}

bool TPDFType1Decoder::LoadCFFFromString(std::string_view source) {
    TPDFTrueTypeParser wrapper;
    wrapper.LoadFromMemory(source);
    if (source.starts_with("OTTO") || !wrapper.TableDirectory().empty()) {
        const size_t position = wrapper.GetCFFDataPosition();
        if (position == 0 || position >= source.size()) return false;
        source.remove_prefix(position);
    }
    // What the program sets in the dictionary depends on what is there before, which is nothing but for a program
    // loaded in place of another.
    if (FFontDict != FontDictionary{}) {
        FFont = std::make_unique<CffFont>(std::string(source), FFontDict, FForceCIDFont);
        return true;
    }
    const std::string key = (FForceCIDFont ? "CFF as CID\n" : "CFF\n") + std::string(source);
    const auto shared = TheSharedGlyphs().FindOrMake(key, [&] {
        auto glyphs = std::make_unique<SharedGlyphs>();
        glyphs->Font = std::make_unique<CffFont>(std::string(source), glyphs->FontDict, FForceCIDFont);
        return std::pair(std::move(glyphs), key.size() * kGlyphBytesPerByte);
    });
    FFontDict = shared->FontDict;
    FFont = std::shared_ptr<const CharstringFont>(shared, shared->Font.get());
    return true;
}

bool TPDFType1Decoder::LoadCFFFromPDFStream(const TPDFStream& stream) {
    return LoadCFFFromString(DecodedFontStream(stream));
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
