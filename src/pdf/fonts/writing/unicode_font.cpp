/*
 * Makes a composite font from a TrueType file and tracks which of its glyphs the document uses.
 * MakeUnicodeFont reads the file, sets up the CID font dictionary and, for Identity-H, an empty
 * ToUnicode stream, and gives both to a shared UnicodeGlyphs. Text then goes through Use, which
 * filters it and marks glyphs, and through Encode, which makes the codes. Neither touches the PDF
 * objects: the widths and ToUnicode text reach them in Update, which therefore has to run after
 * the last use or width change.
 */
#include "pdf/fonts/writing/unicode_font.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/unicode.h"
#include "pdf/fonts/cid_metrics.h"
#include "pdf/fonts/cmaps/predefined_cmaps.h"
#include "pdf/fonts/writing/font_sources.h"
#include "pdf/fonts/writing/makers.h"

namespace quorio::pdf {
namespace {

using enum TEngineUnicodeEncoding;

struct EncodingFacts {
    std::string_view CMapName;
    CharacterCollection Collection;
};

const EncodingFacts& FactsOf(TEngineUnicodeEncoding encoding) {
    // The encoding's numeric value is the index, so the rows must stand in the order of the
    // enumerators, and a new encoding needs its row here.
    static constexpr EncodingFacts kFacts[] = {{"Identity-H", {"Identity", 0}},
                                               {"UniGB-UTF16-H", {"GB1", 5}},
                                               {"UniGB-UTF32-H", {"GB1", 5}},
                                               {"UniCNS-UTF16-H", {"CNS1", 6}}};
    return kFacts[static_cast<int>(encoding)];
}

/// Whether the font goes beyond the characters of StandardEncoding.
bool IsSymbolic(const UnicodeChars& characters) {
    constexpr char32_t kLastUnit = 0xFFFF;
    // Code 0 and the no-break space are let through beside the characters that have a
    // StandardEncoding code, so neither makes a font symbolic.
    std::u32string standard = {0, kNoBreakSpace};
    for (const LatinGlyph& glyph : LatinCharacterSet()) {
        if (glyph.Code(TPDFEncodingVector::peStandard) >= 0) standard += glyph.Unicode;
    }
    // One character outside the set is enough: a font with Latin letters and a Greek alpha
    // (U+03B1) counts as symbolic. Characters above U+FFFF have no say.
    return std::any_of(characters.UnicodeToGlyph.begin(), characters.UnicodeToGlyph.end(), [&](const auto& entry) {
        return entry.code <= kLastUnit && standard.find(entry.code) == std::u32string::npos;
    });
}

std::string PostScriptNameOf(const TPDFTrueTypeParser& parser) {
    const TrueTypeNames names = parser.ReadNameTable();
    std::string name = Utf16ToUtf8(names.PostscriptFontName.empty() ? names.FontName : names.PostscriptFontName);
    std::erase(name, ' ');
    return name;
}

}  // namespace

UnicodeGlyphs::UnicodeGlyphs(const TPDFTrueTypeParser& parser, const UnicodeChars& characters,
                             TEngineUnicodeEncoding encoding, TPDFDictionary& cidFont, TPDFStream* toUnicode)
    : FEncoding(encoding), FCIDFont(cidFont), FToUnicode(toUnicode), FGlyphMap{.Entries = characters.UnicodeToGlyph} {
    // One entry per glyph, in order, so that a glyph number is also its index in FGlyphs.
    for (int glyph = 0; glyph < parser.GlyphCount(); ++glyph) FGlyphs.push_back({.Width = parser.GetWidth(glyph)});
    for (const auto& [character, glyph] : characters.GlyphToUnicode) {
        FGlyphs[glyph].UnicodeChar = character;
        // The glyphs of the two spaces start out as used, so the first Update covers them even if
        // no text has asked for them.
        FGlyphs[glyph].Used = character == ' ' || character == kNoBreakSpace;
    }
    if (encoding == ueIdentity_H) return;
    // The other encodings have codes that are characters, so the CID must be looked up by
    // character. Where a character is listed twice, insert keeps the first CID.
    const auto cids = GetPredefinedCMap(FactsOf(encoding).CMapName)->GetCIDList();
    FCIDMap.insert(cids.begin(), cids.end());
}

std::optional<int> UnicodeGlyphs::GlyphOf(char32_t character) const {
    return FGlyphMap.Find(character);
}

int UnicodeGlyphs::CharWidth(char32_t character) const {
    const auto glyph = GlyphOf(character);
    return glyph ? FGlyphs[*glyph].Width : 0;
}

void UnicodeGlyphs::SetCharWidth(char32_t character, int width) {
    const auto glyph = GlyphOf(character);
    if (!glyph) return;
    // The width belongs to the glyph, so it changes for every character that shares it.
    FGlyphs[*glyph].Width = width;
    FChanged = true;
}

int UnicodeGlyphs::UseGlyph(int glyph) {
    if (glyph < 0 || glyph >= std::ssize(FGlyphs)) return 0;
    // The exchange gives the old flag: only the first use of a glyph calls for another Update.
    if (!std::exchange(FGlyphs[glyph].Used, true)) FChanged = true;
    return FGlyphs[glyph].Width;
}

std::u16string UnicodeGlyphs::Use(std::u16string_view text) {
    std::u16string kept;
    while (!text.empty()) {
        const char32_t character = TakeCodePoint(text);
        const int glyph = GlyphOf(character).value_or(0);
        // Glyph 0 stands for a missing character, whether the map lacks it or points there. Such
        // characters and those without a positive width are left out of the result, which may be
        // shorter than the text.
        if (glyph == 0 || FGlyphs[glyph].Width <= 0) continue;
        UseGlyph(glyph);
        AppendUtf16(kept, character);
    }
    return kept;
}

std::string UnicodeGlyphs::Encode(std::u16string_view text) const {
    std::string codes;
    // With glyph 36 for "A", Identity-H gives the bytes 00 24, UTF-32 gives 00 00 00 41 and UTF-16
    // gives 00 41. Nothing is filtered here: under Identity-H a character without a glyph becomes
    // code 0, so text should pass through Use first.
    if (FEncoding == ueIdentity_H) {
        while (!text.empty()) AppendU16BE(codes, GlyphOf(TakeCodePoint(text)).value_or(0));
    } else if (FEncoding == ueUniGB_UTF32_H) {
        while (!text.empty()) AppendU32BE(codes, TakeCodePoint(text));
    } else {
        // Surrogates go out as they stand: U+20000 becomes D8 40 DC 00.
        for (const char16_t unit : text) AppendU16BE(codes, unit);
    }
    return codes;
}

void UnicodeGlyphs::Update() {
    // FChanged starts as true, so the first call writes even if nothing was used.
    if (!std::exchange(FChanged, false)) return;
    UpdateUnicodeWidths();
    if (FToUnicode) UpdateUnicodeToUnicode();
}

/// Of equally common widths, the one that gets there first.
int UnicodeGlyphs::CommonestWidth() const {
    constexpr int kWidestDefault = 2048;
    std::map<int, int> counts;
    int commonest = kDefaultCIDWidth;
    int bestCount = 0;
    for (const TEngineUnicodeChar& glyph : FGlyphs) {
        // The count goes up inside the condition, after the tests that leave out unused and very
        // wide glyphs. A width takes the lead only by passing the best count, which then grows by
        // one: for 500, 600, 600, 500 the lead goes to 500, then to 600 at its second glyph, and
        // the last 500 merely draws level.
        if (!glyph.Used || glyph.Width > kWidestDefault || ++counts[glyph.Width] <= bestCount) continue;
        commonest = glyph.Width;
        ++bestCount;
    }
    // Unless some positive width was counted, the standard default holds.
    return counts.upper_bound(0) != counts.end() ? commonest : kDefaultCIDWidth;
}

std::optional<int> UnicodeGlyphs::CIDOf(int glyph) const {
    if (FEncoding == ueIdentity_H) return glyph;
    // A glyph whose character has no CID in the CMap gives nothing, and its width is then left out
    // of W.
    const auto found = FCIDMap.find(FGlyphs[glyph].UnicodeChar);
    return found != FCIDMap.end() ? std::optional(found->second) : std::nullopt;
}

void UnicodeGlyphs::UpdateUnicodeWidths() {
    const int defaultWidth = CommonestWidth();
    TVavezUZOWidthLookup widths;
    for (int glyph = 0; glyph < std::ssize(FGlyphs); ++glyph) {
        if (!FGlyphs[glyph].Used || FGlyphs[glyph].Width == defaultWidth) continue;
        if (const auto cid = CIDOf(glyph)) widths.emplace(*cid, FGlyphs[glyph].Width);
    }
    // W lists just the exceptions to DW, and the commonest width can shift as more glyphs are
    // used, so the two must be written together.
    FCIDFont.AddNumber("DW", defaultWidth);
    FCIDFont.Add("W", NewWArray(*FCIDFont.Owner(), widths));
}

void UnicodeGlyphs::UpdateUnicodeToUnicode() {
    std::vector<uint16_t> glyphs;
    std::u32string characters;
    for (size_t glyph = 0; glyph < FGlyphs.size(); ++glyph) {
        if (!FGlyphs[glyph].Used) continue;
        glyphs.push_back(static_cast<uint16_t>(glyph));
        // The two lists run in parallel, item by item. UTF-32 keeps them in step, as a character
        // beyond U+FFFF still takes one place.
        characters += FGlyphs[glyph].UnicodeChar;
    }
    FToUnicode->SetTo(BuildToUnicodeCMap(glyphs, characters), false);
}

std::optional<FontRecord> MakeUnicodeFont(TPDFStructure& store, std::string_view file,
                                          TEngineUnicodeEncoding encoding) {
    // The second font of a CJK collection is its proportional one.
    constexpr int kFontIndex = 1;
    const TPDFTrueTypeParser parser = OpenFontFile(file, kFontIndex);
    const UnicodeChars characters = parser.GetUnicodeChars();
    // Without characters the file is refused before anything is added to the store.
    if (characters.GlyphToUnicode.empty()) return std::nullopt;

    const TPDFTTMetrics metrics = parser.GetMetrics();
    FontRecord font{.FontType = TPDFFontType::ftUnicode, .FontName = PostScriptNameOf(parser)};
    font.Metrics = MetricsOf(metrics);
    const DescriptorValues values{
        .Flags = {.Fixed = metrics.IsFixedPitch, .Symbolic = IsSymbolic(characters), .Italic = metrics.IsItalic},
        .MissingWidth = std::nullopt,
        .StemV = metrics.StemV,
        .ItalicAngle = static_cast<double>(metrics.ItalicAngle),
        .CapHeight = metrics.CapHeight};

    // Readers know the characters of the Chinese collections, but an empty ToUnicode CMap would override them.
    TPDFStream* toUnicode = encoding == ueIdentity_H ? store.NewStream(std::string(), false) : nullptr;
    TPDFDictionary* cidFont = NewCIDFont(store, "CIDFontType2", font.FontName, FactsOf(encoding).Collection);
    // An empty array holds the place until Update writes the real widths.
    cidFont->AddArray("W");
    font.Unicode = std::make_shared<UnicodeGlyphs>(parser, characters, encoding, *cidFont, toUnicode);
    FinishCompositeFont(store, font,
                        {.Encoding = FactsOf(encoding).CMapName,
                         .ToUnicode = store.MakeIndirect(toUnicode),
                         .Descriptor = store.MakeIndirect(NewDescriptor(store, font.FontName, font.Metrics, values)),
                         .CIDFont = cidFont});
    return font;
}

}  // namespace quorio::pdf
