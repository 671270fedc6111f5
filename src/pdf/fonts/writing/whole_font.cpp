// A whole TrueType or OpenType file, embedded as a composite font whose codes are its glyph numbers.

#include <algorithm>

#include "base/bytes.h"
#include "pdf/fonts/writing/font_sources.h"
#include "pdf/fonts/writing/makers.h"

namespace quorio::pdf {
namespace {

/// The characters of the Basic Multilingual Plane that the font has a glyph for, ascending.
std::vector<CodeAndGlyph> CharactersOf(const TPDFTrueTypeParser& parser) {
    constexpr CmapId kUnicodePlatformBmpCmap{kUnicodePlatform, 3};
    constexpr char32_t kLastUnit = 0xFFFF;
    const TPDFTTEncodingRecord* cmap = parser.Findcmap(kUnicodePlatformBmpCmap);
    // The second table is a fallback. With neither, the list is empty: the font still gets all its
    // glyphs and widths, but no character leads to them.
    if (!cmap) cmap = parser.Findcmap(kUnicodeBmpCmap);
    if (!cmap) return {};
    std::vector<CodeAndGlyph> characters = cmap->Entries;
    // Glyph 0 is the sign for a missing character. The upper limit also lets NewToUnicode hold a
    // character in a single char16_t.
    std::erase_if(characters, [](const CodeAndGlyph& entry) { return entry.glyph == 0 || entry.code > kLastUnit; });
    return characters;
}

FontRecord ReadGlyphs(const TPDFTrueTypeParser& parser, std::span<const CodeAndGlyph> characters) {
    FontRecord font{.FontName = FullNameOf(parser), .Metrics = MetricsOf(parser.GetMetrics())};
    for (const auto& [character, glyph] : characters) {
        std::string code;
        // The code of a character is its glyph number in two bytes, high byte first: glyph 36
        // gives 00 24.
        AppendU16BE(code, glyph);
        font.EncodingCMap.AddMapping(kCharacterSize, character, code);
    }
    // Codes run from 0 to the last glyph. Both makers turn away a font without glyphs, for which
    // this would be -1.
    font.LastChar = parser.GlyphCount() - 1;
    for (int glyph = 0; glyph <= font.LastChar; ++glyph) font.Widths.push_back(parser.GetWidth(glyph));
    return font;
}

/// A glyph that shows several characters reads as the lowest: a space as a space, not as a no-break space.
TPDFIndRef* NewToUnicode(TPDFStructure& store, std::span<const CodeAndGlyph> characters) {
    std::map<int, char16_t> charactersByGlyph;
    // The characters come in ascending order and emplace keeps the first for a glyph. If glyph 3
    // serves U+0020 and U+00A0, it stays with U+0020; another order would change the result.
    for (const auto& [character, glyph] : characters) charactersByGlyph.emplace(glyph, character);
    std::vector<TPDFCMapEntry> entries;
    entries.reserve(charactersByGlyph.size());
    for (const auto& [glyph, character] : charactersByGlyph) entries.push_back(CodeText(glyph, character));

    TPDFStream* stream = store.NewStream(ToUnicodeText(ToUnicodeKind::WholeFont, entries), false);
    DescribeCMap(*stream, "Adobe-Identity-000");
    return store.MakeIndirect(stream);
}

TPDFDictionary* NewCIDFontOfAllGlyphs(TPDFStructure& store, std::string_view subtype, const FontRecord& font) {
    TPDFDictionary* cidFont = NewCIDFont(store, subtype, font.FontName);
    // A single run that starts at CID 0, so the width at index n belongs to glyph n. This needs
    // Widths to begin with glyph 0 and have no gaps, as ReadGlyphs leaves it.
    cidFont->Add("W", store.NewArray({store.NewNumeric(0), store.NewIntArray(font.Widths)}));
    return cidFont;
}

void DeriveLineMetrics(FontMetrics& metrics) {
    metrics.AscentTM = metrics.Ascent;
    metrics.DescentTM = metrics.Descent;
    // Descent counts as negative below the baseline. An Ascent of 905 and a Descent of -212 give a
    // Height of 1117, and so an InternalLeading of 117 over the em of 1000.
    metrics.Height = metrics.Ascent - metrics.Descent;
    metrics.InternalLeading = metrics.Height - kThousandthsPerEm;
}

}  // namespace

std::optional<FontRecord> MakeWholeTrueTypeFont(TPDFStructure& store, std::string_view file) {
    const TPDFTrueTypeParser parser = OpenFontFile(file);
    // The glyf table holds TrueType outlines; a file with CFF outlines instead is a case for
    // MakeOpenTypeFont. The test comes before the store is touched, so a refused file leaves no
    // objects behind.
    if (parser.GlyphCount() == 0 || !parser.FindTable("glyf")) return std::nullopt;

    const std::vector<CodeAndGlyph> characters = CharactersOf(parser);
    const TPDFTTMetrics metrics = parser.GetMetrics();
    FontRecord font = ReadGlyphs(parser, characters);
    // ReadGlyphs fills in the basic metrics, so this has to follow it and precede the descriptor,
    // which is built from font.Metrics.
    DeriveLineMetrics(font.Metrics);
    font.Metrics.AveCharWidth = metrics.AveWidth;

    TPDFIndRef* toUnicode = NewToUnicode(store, characters);
    const DescriptorValues values{.Flags = {.Fixed = metrics.IsFixedPitch},
                                  .ItalicAngle = static_cast<double>(metrics.ItalicAngle),
                                  .CapHeight = metrics.Ascent,
                                  .MaxWidth = metrics.MaxWidth,
                                  .AvgWidth = metrics.AveWidth};
    TPDFDictionary* descriptor = NewDescriptor(store, font.FontName, font.Metrics, values);
    descriptor->Add("FontFile2", EmbedTrueTypeProgram(store, file, true));
    TPDFDictionary* cidFont = NewCIDFontOfAllGlyphs(store, "CIDFontType2", font);
    // CIDs are taken as glyph numbers, which agrees with the codes from ReadGlyphs and with the
    // order of W. It holds because the glyphs keep their numbers in the embedded program.
    cidFont->AddName("CIDToGIDMap", "Identity");
    FinishCompositeFont(store, font,
                        {.ToUnicode = toUnicode, .Descriptor = store.MakeIndirect(descriptor), .CIDFont = cidFont});
    return font;
}

std::optional<FontRecord> MakeOpenTypeFont(TPDFStructure& store, std::string_view file) {
    const TPDFTrueTypeParser parser = OpenFontFile(file);
    // Without CFF data there is nothing to embed here, and nothing has been added to the store
    // yet.
    if (parser.GlyphCount() == 0 || parser.GetCFFData().empty()) return std::nullopt;

    const std::vector<CodeAndGlyph> characters = CharactersOf(parser);
    FontRecord font = ReadGlyphs(parser, characters);
    TPDFIndRef* toUnicode = NewToUnicode(store, characters);
    // Just the CFF data goes into the document, not the file around it. The Subtype below tells a
    // reader to expect bare CFF instead of a complete OpenType file.
    TPDFStream* program = store.NewStream(std::string(parser.GetCFFData()), true);
    program->Dictionary()->AddName("Subtype", "CIDFontType0C");
    TPDFDictionary* descriptor = NewDescriptor(store, font.FontName, font.Metrics, {.MaxWidth = 0, .AvgWidth = 0});
    descriptor->Add("FontFile3", store.MakeIndirect(program));
    // CIDFontType0 is the kind for CFF outlines. It takes no CIDToGIDMap, which belongs to
    // CIDFontType2.
    FinishCompositeFont(store, font,
                        {.ToUnicode = toUnicode,
                         .Descriptor = store.MakeIndirect(descriptor),
                         .CIDFont = NewCIDFontOfAllGlyphs(store, "CIDFontType0", font)});
    return font;
}

}  // namespace quorio::pdf
