// A simple font over an installed TrueType face: one byte for each character, by WinAnsiEncoding or a code page.

#include <numeric>

#include "base/text.h"
#include "base/unicode.h"
#include "pdf/fonts/writing/code_pages.h"
#include "pdf/fonts/writing/font_sources.h"
#include "pdf/fonts/writing/makers.h"
#include "pdf/fonts/writing/simple_encoding.h"
#include "pdf/objects/numbers.h"

namespace quorio::pdf {
namespace {

using platform::InstalledFace;

// CodePage is empty when the name has no braces, which leads to WinAnsiEncoding, and set when it
// has them, even if no number could be read.
struct FaceRequest {
    platform::TFont Font;
    std::optional<int> CodePage;
};

// A name like "Name{1251}" asks for the face "Name" in code page 1251: the braces are at 4 and 9,
// so 4 digits are read from 5. Text that is not a number counts as code page 0.
FaceRequest ParseRequest(std::string_view name) {
    const size_t open = name.find('{');
    // Without an opening brace this search starts at npos and fails as well, so the one test below
    // covers both braces.
    const size_t close = name.find('}', open);
    if (close == std::string_view::npos) return {ParseStyledName(name, platform::FontCharset::Default)};
    const int codePage = StrToIntDefA(name.substr(open + 1, close - open - 1), 0);
    return {ParseStyledName(Trim(name.substr(0, open)), CharsetOfCodePage(codePage)), codePage};
}

/// Like "TimesNewRoman,BoldItalic".
std::string PDFNameOf(const platform::TFont& font, const InstalledFace& face) {
    // The family of the face that was found steps in when the request has a blank name. Spaces are
    // removed before the style is added.
    std::string name = EncodeCodePage(Utf8ToUtf16(Trim(font.Name).empty() ? face.Family() : font.Name));
    std::erase(name, ' ');
    if (font.Style.Bold || font.Style.Italic) name += ',';
    if (font.Style.Bold) name += "Bold";
    if (font.Style.Italic) name += "Italic";
    return name;
}

/// What each of the 256 codes stands for. A symbolic face is asked for the codes themselves.
std::u16string CharactersOfCodes(const InstalledFace& face, std::optional<int> codePage) {
    // A symbolic face has its own set of glyphs, so a code page in the request has no effect on
    // it. For other faces the system code page fills in for a missing one.
    if (!face.Metrics().Symbolic) return CodePageCharacters(codePage.value_or(kSystemCodePage));
    std::u16string codes(kSimpleCodeCount, 0);
    std::iota(codes.begin(), codes.end(), 0);
    return codes;
}

// The characters are indexed by code and must reach up to the face's LastChar. Widths goes by code
// and starts at FirstChar, while WidthLookup goes by character; if two codes share a character,
// the later one sets its entry.
void Measure(FontRecord& font, const InstalledFace& face, std::u16string_view characters) {
    constexpr int kMagnification = 10;
    font.Metrics = MetricsOf(face);
    font.FirstChar = face.Metrics().FirstChar;
    font.LastChar = face.Metrics().LastChar;
    for (int code = font.FirstChar; code <= font.LastChar; ++code) {
        // The width is measured at ten times the standard em, and the integer division then cuts
        // off the last digit: 5567 becomes 556.
        font.Widths.push_back(face.CharWidth(characters[code], kMagnification * platform::kStandardEm) /
                              kMagnification);
        font.WidthLookup[characters[code]] = font.Widths.back();
    }
}

// The result is indexed by glyph number and covers glyphs 1 to 255; a glyph beyond that, or one
// that no code reaches, has no code in it and the entry stays 0. Where codes share a glyph, the
// highest one wins.
std::vector<uint16_t> CodesOfGlyphs(const InstalledFace& face, std::u16string_view characters) {
    std::vector<uint16_t> codes(kSimpleCodeCount);
    for (uint16_t code = 0; code < kSimpleCodeCount; ++code) {
        const int glyph = face.GlyphIndex(characters[code]);
        if (glyph > 0 && glyph < kSimpleCodeCount) codes[glyph] = code;
    }
    return codes;
}

void LoadKerning(FontRecord& font, const InstalledFace& face, std::u16string_view characters) {
    for (const platform::KerningPair& pair : face.KerningPairs(characters)) {
        // The sign is turned round: an amount of -40 in the face is stored as 40.
        font.KernPairs[{static_cast<char16_t>(pair.First), static_cast<char16_t>(pair.Second)}] = -pair.Amount;
    }
}

std::string BuildSimpleToUnicodeCMap(const TPDFCharsetNames& names) {
    std::vector<TPDFCMapEntry> entries;
    for (int code = 0; code < kSimpleCodeCount; ++code) {
        if (!names[code].empty()) entries.push_back(CodeText(code, GlyphNameToUnicode(names[code])));
    }
    return ToUnicodeText(ToUnicodeKind::CodePage, entries);
}

// FontDict must exist already. The same array goes into the dictionary and into the character map,
// so text is encoded by the very codes that readers are told of. ToUnicode is built from the same
// names, to keep copied text in step with them.
void SetCodePageEncoding(TPDFStructure& store, FontRecord& font, int codePage) {
    TPDFDictionary* encoding = store.NewDictionary("Encoding");
    encoding->AddName("BaseEncoding", kWinAnsiEncoding);
    if (const auto names = CodePageDifferences(codePage)) {
        TPDFArray* differences = NewDifferences(store, *names);
        encoding->Add("Differences", differences);
        font.EncodingCMap = BuildEncodingCMap(kWinAnsiEncoding, differences);
        font.FontDict->Add("ToUnicode", store.MakeIndirect(store.NewStream(BuildSimpleToUnicodeCMap(*names), false)));
    }
    font.FontDict->Add("Encoding", encoding);
}

}  // namespace

std::optional<FontRecord> MakeTrueTypeFont(TPDFStructure& store, std::string_view baseFont,
                                           const TrueTypeOptions& options) {
    const FaceRequest request = ParseRequest(baseFont);
    const InstalledFace* face = InstalledFace::Find(request.Font);
    // A FontFile2 stream holds TrueType outlines, so a face with CFF outlines is refused for
    // embedding but may still be referred to by name.
    if (!face || (options.Embed && face->HasCFFOutlines())) return std::nullopt;

    FontRecord font{.FontType = options.Embed ? TPDFFontType::ftTrueTypeEmbed : TPDFFontType::ftTrueTypeRef,
                    .FontName = std::string(baseFont)};
    // This one table of characters by code feeds the widths, the glyph codes and the kerning,
    // which keeps them in agreement.
    const std::u16string characters = CharactersOfCodes(*face, request.CodePage);
    Measure(font, *face, characters);
    font.GIDToCID = CodesOfGlyphs(*face, characters);
    if (options.LoadKernPairs) LoadKerning(font, *face, characters);

    const std::string name = PDFNameOf(request.Font, *face);
    // Measure must have run, as the descriptor takes its metrics from the record.
    TPDFDictionary* descriptor = NewDescriptor(store, name, font.Metrics, DescriptorValuesOf(*face));
    if (options.Embed) descriptor->Add("FontFile2", EmbedTrueTypeProgram(store, face->FontData(), options.Compress));
    TPDFIndRef* descriptorRef = store.MakeIndirect(descriptor);

    font.FontDict = NewFontDictionary(store, "TrueType", name);
    // The symbolic case comes first, as in CharactersOfCodes, so that bytes and widths both follow
    // the face's own codes even if the request names a code page.
    if (face->Metrics().Symbolic) {
        font.EncodingCMap = BuildIdentityByteCMap();
    } else if (request.CodePage) {
        SetCodePageEncoding(store, font, *request.CodePage);
    } else {
        SetNamedEncoding(font, kWinAnsiEncoding);
    }
    // This comes last because it completes the font from a record whose dictionary, widths and
    // encoding are set.
    FinishSimpleFont(store, font, descriptorRef);
    return font;
}

}  // namespace quorio::pdf
