/*
 * Builds composite TrueType fonts from an installed face or a font file, and cuts them anew as
 * characters are added. The width lookup doubles as the list of codes: characters enter it first,
 * then the subset is cut in its order, and FillObjects writes the maps, widths and program from
 * both. NewSubsetObjects makes the objects once, so a later Update can replace their contents
 * while references to them stay valid. SupplementaryCodes translates between codes and characters
 * beyond U+FFFF in all these steps.
 */
#include "pdf/fonts/writing/subset_font.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/unicode.h"
#include "pdf/fonts/truetype/subsetter.h"
#include "pdf/fonts/writing/font_sources.h"
#include "pdf/fonts/writing/makers.h"
#include "platform/crypto/secure_random.h"

namespace quorio::pdf {
namespace {

using platform::InstalledFace;

constexpr char32_t kFirstSupplementary = 0x10000;
/// The codes of characters beyond U+FFFF are the high surrogates, of which no two make a pair.
constexpr int kFirstSupplementaryCode = 0xD800;
// The high surrogates run from 0xD800 to 0xDBFF, which makes 1024 codes.
constexpr size_t kSupplementaryCodeCount = 0x400;

/// Six random capitals and a plus sign, which keep readers from taking one subset for another.
std::string NewSubsetTag() {
    constexpr int kLength = 6;
    constexpr int kLetterCount = 26;
    std::string tag = platform::SecureRandomBytes(kLength);
    // The remainder turns a byte into a letter: 200 leaves 18, which is S.
    for (uint8_t& letter : AsMutableBytes(tag)) letter = 'A' + letter % kLetterCount;
    return tag + "+";
}

// An embedded font carries the tag in FontName, while FontFamily keeps the plain name. The
// identity mapping fits because the text given to the font is already made of its two-byte codes.
FontRecord NewSubsetRecord(const std::string& family, bool embed) {
    FontRecord font{.FontType = TPDFFontType::ftTrueTypeCID,
                    .FontName = embed ? NewSubsetTag() + family : family,
                    .FontFamily = family,
                    .IsEmbedded = embed,
                    .IsSubsetted = true};
    font.EncodingCMap.SetIdentityMapping();
    return font;
}

/// Enters the font's objects into the document, still without their contents.
SubsetObjects NewSubsetObjects(TPDFStructure& store, FontRecord& font, const DescriptorValues& values) {
    // The streams start empty because the references to them are needed now, while FillObjects
    // supplies the contents, and does so again at each Update.
    const auto newStream = [&] { return store.NewStream(std::string(), false); };
    const SubsetObjects objects{.ToUnicode = newStream(),
                                .CIDToGIDMap = newStream(),
                                .Program = font.IsEmbedded ? newStream() : nullptr,
                                .CIDSet = font.IsEmbedded ? newStream() : nullptr,
                                .CIDFont = NewCIDFont(store, "CIDFontType2", font.FontName)};
    DescribeCMap(*objects.ToUnicode, "Adobe-Identity-0");
    TPDFIndRef* toUnicode = store.MakeIndirect(objects.ToUnicode);
    objects.CIDFont->Add("CIDToGIDMap", store.MakeIndirect(objects.CIDToGIDMap));
    // The descriptor takes the name and the metrics from the record, so the caller must have set
    // both.
    TPDFDictionary* descriptor = NewDescriptor(store, font.FontName, font.Metrics, values);
    TPDFIndRef* descriptorRef = store.MakeIndirect(descriptor);
    if (objects.Program) descriptor->Add("FontFile2", store.MakeIndirect(objects.Program));
    // PDF/A asks every embedded subset to tell its CIDs.
    if (objects.CIDSet) descriptor->Add("CIDSet", store.MakeIndirect(objects.CIDSet));
    FinishCompositeFont(store, font, {.ToUnicode = toUnicode, .Descriptor = descriptorRef, .CIDFont = objects.CIDFont});
    return objects;
}

/// One bit for each CID from 0, the first in the high bit of a byte: CID 0, the missing glyph, and the codes whose
/// glyphs the program holds. A character that the face lacks keeps its code, which still reads back as its text, but
/// shows the missing glyph: the set must not claim a glyph for it.
std::string CIDSetOf(const TVavezUZOWidthLookup& widths, const std::vector<int>& glyphs) {
    constexpr int kBitsPerByte = 8;
    constexpr uint8_t kHighBit = 0x80;
    std::string bits(1, static_cast<char>(kHighBit));
    size_t index = 0;
    for (const auto& [code, width] : widths) {
        // The index moves on even for a missing glyph, or the later codes would be paired with the
        // wrong glyphs.
        if (glyphs[index++] == 0) continue;
        const size_t byte = static_cast<size_t>(code) / kBitsPerByte;
        if (byte >= bits.size()) bits.resize(byte + 1, 0);
        // Code 65 lands in byte 8 with bit 0x80 >> 1, which is 0x40; the string has grown to 9
        // bytes by then, with zeros for the codes between.
        bits[byte] = static_cast<char>(static_cast<uint8_t>(bits[byte]) | kHighBit >> (code % kBitsPerByte));
    }
    return bits;
}

/// The glyphs of `subset` are in the order of the codes of `widths`.
void FillObjects(const SubsetObjects& objects, const TVavezUZOWidthLookup& widths, const TrueTypeSubset& subset,
                 const SupplementaryCodes& codes) {
    std::vector<TPDFCMapEntry> texts;
    std::string glyphMap;
    for (const auto& [code, width] : widths) {
        // The map holds two bytes for a code, at twice its value: code 65 has its glyph at bytes
        // 130 and 131. Resizing fills the gap before it with zeros, which mean the missing glyph.
        // The codes must ascend, since a smaller one after a larger would cut off what is already
        // written.
        glyphMap.resize(sizeof(uint16_t) * code);
        // The number of texts so far is the position of this code in the lookup, so the glyph must
        // be read before the entry is pushed.
        AppendU16BE(glyphMap, subset.Glyphs[texts.size()]);
        texts.push_back({static_cast<uint16_t>(code), static_cast<uint16_t>(code)});
        // A code from the surrogate range reads back as the character it stands for, which takes
        // two UTF-16 units here.
        AppendUtf16(texts.back().ResultCodes, codes.CharacterOf(code));
    }
    objects.ToUnicode->SetTo(ToUnicodeText(ToUnicodeKind::Subset, texts), false);
    objects.CIDToGIDMap->SetTo(std::move(glyphMap), true);
    objects.CIDFont->Add("W", NewWArray(*objects.CIDFont->Owner(), widths));
    if (objects.Program) SetTrueTypeProgram(*objects.Program, subset.Font, true);
    if (objects.CIDSet) objects.CIDSet->SetTo(CIDSetOf(widths, subset.Glyphs), true);
}

/// True when some of the codes were new.
bool AddCharacters(const InstalledFace& face, std::u16string_view codes, TVavezUZOWidthLookup& widths,
                   const SupplementaryCodes& supplementary, int leastAdvance) {
    const size_t oldCount = widths.size();
    for (const char16_t code : codes) {
        if (!widths.contains(code)) {
            // The width is that of the character, not of the code, and is raised to leastAdvance
            // where it is smaller: an advance of 0 with a least of 100 is entered as 100. A code
            // that is already present keeps its width.
            widths[code] = std::max(face.CharWidth(supplementary.CharacterOf(code)), leastAdvance);
        }
    }
    return widths.size() > oldCount;
}

/// A font that is not embedded is shown with the whole face, so then the glyphs keep their numbers.
TrueTypeSubset CutFace(const InstalledFace& face, const TVavezUZOWidthLookup& widths, bool embed,
                       const SupplementaryCodes& codes, int leastAdvance) {
    // Without embedding, Font stays empty and Glyphs holds the face's own glyph numbers, in the
    // order of the codes. With embedding, the same numbers go to the subsetter together with their
    // characters.
    TrueTypeSubset whole;
    std::vector<CodeAndGlyph> characters;
    for (const auto& [code, width] : widths) {
        const char32_t character = codes.CharacterOf(code);
        whole.Glyphs.push_back(face.GlyphIndex(character));
        characters.push_back({character, static_cast<uint16_t>(whole.Glyphs.back())});
    }
    // Text is set on the face's typographic descent, and readers that measure it by the program's lines find it in the
    // em above that.
    return embed ? SubsetByGlyphs(OpenFontFile(face.FontData()), std::move(characters), /*emLines=*/true, leastAdvance)
                 : whole;
}

// The result is indexed by the face's glyph number. When several characters share a glyph, the
// highest one stays, and a glyph that no character reaches holds kNoCode or lies past the end.
// Glyph 0 is skipped because all characters that the face lacks lead to it.
std::vector<uint16_t> CharactersOfGlyphs(const InstalledFace& face) {
    std::vector<uint16_t> characters;
    for (uint16_t character = 0; character < kNoCode; ++character) {
        const size_t glyph = face.GlyphIndex(character);
        if (glyph == 0) continue;
        if (glyph >= characters.size()) characters.resize(glyph + 1, kNoCode);
        characters[glyph] = character;
    }
    return characters;
}

}  // namespace

std::u16string SupplementaryCodes::CodesOf(std::u16string_view text, bool assign) {
    std::u16string codes;
    while (!text.empty()) {
        const char32_t character = TakeCodePoint(text);
        if (character < kFirstSupplementary) {
            codes.push_back(static_cast<char16_t>(character));
            continue;
        }
        auto found = FCodes.find(character);
        // Without assign, or once the 1024 codes are used up, a character that has no code is
        // dropped, so the result can stand for fewer characters than the text.
        if (found == FCodes.end() && assign && FCharacters.size() < kSupplementaryCodeCount) {
            // The count before the push is the offset of the new code, so FCodes and FCharacters
            // must grow together. The first such character gets 0xD800 and the second 0xD801; a
            // repeated one finds its old code.
            found = FCodes.emplace(character, kFirstSupplementaryCode + FCharacters.size()).first;
            FCharacters.push_back(character);
        }
        if (found != FCodes.end()) codes.push_back(found->second);
    }
    return codes;
}

char32_t SupplementaryCodes::CharacterOf(int code) const {
    const size_t index = code - kFirstSupplementaryCode;
    // Below 0xD800 the difference wraps to a huge index, and the first test rules it out. A code
    // that was not handed out stands for itself, so an empty SupplementaryCodes leaves codes as
    // they are.
    return code >= kFirstSupplementaryCode && index < FCharacters.size() ? FCharacters[index]
                                                                         : static_cast<char32_t>(code);
}

// Codes are assigned before the widths are looked up, because AddCharacters asks CharacterOf what
// a code stands for. The objects stay as they were until Update runs; the flag is raised when a
// code is new, and adding known characters does not lower it.
std::u16string GrowingSubset::Add(std::u16string_view characters, TVavezUZOWidthLookup& widths) {
    std::u16string codes = FCodes.CodesOf(characters, true);
    if (AddCharacters(FFace, codes, widths, FCodes, FLeastAdvance)) FNeedsUpdate = true;
    return codes;
}

void GrowingSubset::Update(const TVavezUZOWidthLookup& widths) {
    // Whether there is a Program stream tells whether the font is embedded. The lookup must be the
    // one that Add filled, for it supplies both the codes to cut and the widths to write.
    FillObjects(FObjects, widths, CutFace(FFace, widths, FObjects.Program != nullptr, FCodes, FLeastAdvance), FCodes);
    FNeedsUpdate = false;
}

std::optional<FontRecord> MakeInstalledSubset(TPDFStructure& store, std::string_view fontName,
                                              std::u16string_view characters, const SubsetOptions& options) {
    constexpr int kFirstGrowingOption = 2;
    constexpr int kFirstSelfGrowingOption = 4;
    constexpr int kLastOption = 5;
    const InstalledFace* face =
        options.Face != nullptr ? options.Face : InstalledFace::Find(ParseStyledName(fontName, options.Charset));
    // CFF outlines cannot go into a TrueType subset, so such a face is turned down, as an unknown
    // name is, before the store gets any objects.
    if (!face || face->HasCFFOutlines()) return std::nullopt;

    // Options 2 to 5 keep the subset open for more characters, and 4 and 5 also let it grow by
    // itself when text is shown. Any other value gives a subset that stays as it is cut here.
    const bool grows = options.Options >= kFirstGrowingOption && options.Options <= kLastOption;
    FontRecord font = NewSubsetRecord(std::string(fontName), options.Embed);
    SupplementaryCodes codes;
    AddCharacters(*face, grows ? codes.CodesOf(characters, true) : std::u16string(characters), font.WidthLookup, codes,
                  options.LeastAdvance);
    const TrueTypeSubset subset = CutFace(*face, font.WidthLookup, options.Embed, codes, options.LeastAdvance);
    if (options.Embed && subset.Font.empty()) return std::nullopt;

    font.Metrics = MetricsOf(*face);
    // A character up to U+FFFF is its own CID, so the table of characters by glyph serves as one
    // of CIDs. It uses the glyph numbers of the face, not those of the subset.
    font.GIDToCID = CharactersOfGlyphs(*face);
    DescriptorValues values = DescriptorValuesOf(*face);
    values.CapHeight = font.Metrics.Ascent;
    const SubsetObjects objects = NewSubsetObjects(store, font, values);
    // The contents are written while codes is still whole, since the growing subset below takes it
    // over by move.
    FillObjects(objects, font.WidthLookup, subset, codes);
    if (grows) {
        font.Subset = std::make_shared<GrowingSubset>(*face, objects, options.Options >= kFirstSelfGrowingOption,
                                                      std::move(codes), options.LeastAdvance);
    }
    return font;
}

std::optional<FontRecord> MakeFileSubset(TPDFStructure& store, std::string_view file, std::u16string_view characters) {
    const TPDFTrueTypeParser parser = OpenFontFile(file);
    FontRecord font = NewSubsetRecord(FullNameOf(parser), true);
    // The zeros are placeholders: the lookup first serves to drop duplicates and put the
    // characters in order, and gets its widths once the subset is cut.
    for (const char16_t character : characters) font.WidthLookup[character] = 0;
    std::u32string ascending;
    for (const auto& [character, width] : font.WidthLookup) ascending += static_cast<char32_t>(character);

    const TrueTypeSubset subset = SubsetByCharacters(parser, ascending);
    if (subset.Font.empty()) return std::nullopt;
    // The subset's widths come in the order of the characters it was given, so the same index fits
    // both.
    for (size_t i = 0; i < ascending.size(); ++i) font.WidthLookup[static_cast<int>(ascending[i])] = subset.Widths[i];

    const TPDFTTMetrics metrics = parser.GetMetrics();
    font.Metrics = MetricsOf(metrics);
    const DescriptorValues values{.Flags = {.Fixed = metrics.IsFixedPitch, .Symbolic = true},
                                  .ItalicAngle = static_cast<double>(metrics.ItalicAngle),
                                  .CapHeight = metrics.CapHeight};
    // With no supplementary codes, each code is written as the character of the same number. The
    // record gets no GrowingSubset, so this font does not take further characters.
    FillObjects(NewSubsetObjects(store, font, values), font.WidthLookup, subset, {});
    return font;
}

}  // namespace quorio::pdf
