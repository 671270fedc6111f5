/*
 * Holds one font as a FontRecord and answers what text it can show, how wide that text is and
 * which bytes encode it. A maker that can refuse returns an optional record, which Adopt moves in
 * only when it is there, so a refusal leaves the old one in place. The questions then branch on
 * what the record holds: a Unicode part answers first, a growing Subset or a filled WidthLookup
 * comes next, and the plain Widths and EncodingCMap serve the rest. Edits go to the font
 * dictionary, and SetCharWidth changes the record's widths along with it.
 */
#include "pdf/fonts/writing/font.h"

#include <algorithm>

#include "base/files.h"
#include "base/text.h"
#include "base/unicode.h"
#include "pdf/fonts/cid_metrics.h"
#include "pdf/fonts/font_objects.h"
#include "pdf/fonts/writing/font_dictionaries.h"
#include "pdf/fonts/writing/font_sources.h"
#include "pdf/fonts/writing/makers.h"
#include "pdf/fonts/writing/simple_encoding.h"
#include "pdf/fonts/writing/subset_font.h"
#include "pdf/fonts/writing/unicode_font.h"
#include "pdf/objects/unicode_converters.h"
#include "pdf/objects/wide_files.h"

namespace quorio::pdf {
namespace {

using enum TPDFFontType;

std::string ReadWhole(Stream& source) {
    source.Seek(0);
    return source.ReadToEnd();
}

/// Empty for a file that cannot be opened, which no maker takes for a font.
std::string ReadIfPresent(std::u16string_view fileName) {
    const bool isReadable = WideFileExists(fileName) && CanOpenFile(fileName, WideFileMode::Read);
    return isReadable ? ReadFile(Utf16ToUtf8(fileName)) : std::string();
}

}  // namespace

TPDFFont::TPDFFont(TPDFStructure& structure, std::string name) : FStructure(structure), FName(std::move(name)) {}

// Replaces the whole record, so whatever the maker's result lacks must be set after this call, as
// NewUnicodeFont does with Face.
bool TPDFFont::Adopt(std::optional<FontRecord> record) {
    if (!record) return false;
    FRecord = std::move(*record);
    return true;
}

// This maker returns a plain record or throws. When it throws, the assignment does not happen and
// the old record stays.
void TPDFFont::NewStandardFont(std::string_view baseFont, int fontIndex) {
    FRecord = MakeStandardFont(FStructure, baseFont, static_cast<StandardFontIndex>(fontIndex));
}

bool TPDFFont::NewTrueTypeFont(std::string_view baseFont, bool embed, bool loadKernPairs) {
    const TrueTypeOptions options{.Embed = embed, .Compress = FCompress, .LoadKernPairs = loadKernPairs};
    return Adopt(MakeTrueTypeFont(FStructure, baseFont, options));
}

bool TPDFFont::NewTrueTypeFontFromStream(Stream& source) {
    return Adopt(MakeWholeTrueTypeFont(FStructure, ReadWhole(source)));
}

bool TPDFFont::NewOpenTypeFont(Stream& source) {
    return Adopt(MakeOpenTypeFont(FStructure, ReadWhole(source)));
}

bool TPDFFont::NewType1Font(std::u16string_view fileName) {
    std::string outlines = ReadIfPresent(WideChangeFileExt(fileName, u".pfb"));
    // An empty result covers both a missing and an empty file, so either leads to the second
    // spelling, which matters where file names are case-sensitive.
    if (outlines.empty()) outlines = ReadIfPresent(WideChangeFileExt(fileName, u".PFB"));
    return Adopt(MakeType1Font(FStructure, ReadIfPresent(fileName), outlines, FCompress));
}

bool TPDFFont::NewUnicodeFont(std::u16string_view fontFileOrName, int encodingOptions, bool useFontName) {
    using enum TEngineUnicodeEncoding;
    // A number outside the enumeration, such as -1, falls back to ueIdentity_H instead of being
    // cast to a value that has no name.
    const bool isKnown = encodingOptions >= 0 && encodingOptions <= static_cast<int>(ueUniCNS_UTF16_H);
    const auto encoding = isKnown ? static_cast<TEngineUnicodeEncoding>(encodingOptions) : ueIdentity_H;
    if (!useFontName) return Adopt(MakeUnicodeFont(FStructure, ReadIfPresent(fontFileOrName), encoding));

    const auto* face = platform::InstalledFace::Find({.Name = Utf16ToUtf8(fontFileOrName)});
    if (!face || !Adopt(MakeUnicodeFont(FStructure, face->FontData(), encoding))) return false;
    // Adopt has just replaced the record, so the face can be noted only now; set earlier, it would
    // be lost.
    FRecord.Face = face;
    return true;
}

bool TPDFFont::NewCJKFont(int cjkFontID) {
    return Adopt(MakeCJKFont(FStructure, cjkFontID));
}

bool TPDFFont::NewPackagedFont(std::u16string_view fontPack) {
    return Adopt(MakePackagedFont(FStructure, ReadFile(Utf16ToUtf8(fontPack)), FCompress));
}

bool TPDFFont::NewSubsettedFont(std::string_view fontName, int charSet, std::u16string_view subsetChars, bool scaled) {
    const platform::TFont request = ParseStyledName(fontName, static_cast<platform::FontCharset>(charSet));
    return Adopt(MakeType3Font(FStructure, request, subsetChars, scaled));
}

bool TPDFFont::NewSubsettedTrueTypeFont(std::string_view fontName, std::u16string_view subsetChars,
                                        const SubsetOptions& options) {
    return Adopt(MakeInstalledSubset(FStructure, fontName, subsetChars, options));
}

bool TPDFFont::NewSubsettedTrueTypeFontFromStream(Stream& source, std::u16string_view subsetChars) {
    return Adopt(MakeFileSubset(FStructure, ReadWhole(source), subsetChars));
}

void TPDFFont::PopulateFromIndRef(TPDFIndRef* indRef) {
    FRecord = LoadFont(indRef);
}

// Looks only in the font's own dictionary. FinishCompositeFont puts the descriptor on the
// descendant CID font, so a font finished there has none here, and SetFlags leaves it unchanged.
TPDFDictionary* TPDFFont::Descriptor() const {
    return Find<TPDFDictionary>(FRecord.FontDict, "FontDescriptor");
}

int TPDFFont::FontSize() const {
    if (NameOf(Find(FRecord.FontDict, "Subtype")) != "TrueType") return 0;
    for (const std::string_view key : {"FontFile3", "FontFile2"}) {
        // This counts the bytes as the stream holds them, whereas SaveToFile writes the decoded
        // ones, so the two sizes can differ.
        if (const auto* program = Find<TPDFStream>(Descriptor(), key))
            return static_cast<int>(program->Stream().size());
    }
    return 0;
}

bool TPDFFont::SaveToFile(std::u16string_view fileName) const {
    const std::string_view subtype = NameOf(Find(FRecord.FontDict, "Subtype"));
    if (subtype != "TrueType" && subtype != "Type1") return false;
    const auto* program = Find<TPDFStream>(Descriptor(), subtype == "TrueType" ? "FontFile2" : "FontFile");
    if (!program) return false;
    ReplaceFile(Utf16ToUtf8(fileName), program->GetDecodedStream());
    return true;
}

// A negative or too large index gives 0, so callers may subtract FirstChar without checking the
// lower bound first.
int TPDFFont::WidthAt(int index) const {
    return index >= 0 && index < std::ssize(FRecord.Widths) ? FRecord.Widths[index] : 0;
}

// For the Adobe-Identity-0 collection, the character is searched among the standard numbers from
// 354 down to 0, so the highest match wins, and its width is read two places further on: a match
// at 34 reads Widths[36]. Without a match the character itself is the index. For any other
// collection the character indexes Widths directly, and one beyond the end gives 500.
int TPDFFont::CIDWidth(int character) const {
    constexpr int kUnlistedWidth = 500;
    constexpr int kLastStandardCID = 354;
    constexpr int kLeadingGlyphs = 2;
    if (FRecord.CIDSystemInfo != "Adobe-Identity-0") {
        return character < std::ssize(FRecord.Widths) ? WidthAt(character) : kUnlistedWidth;
    }
    // Such a font tells nothing of its glyphs, so we take them to be in the standard order.
    for (int cid = kLastStandardCID; cid >= 0; --cid) {
        if (CFFStandardUnicode(cid) == character) return WidthAt(cid + kLeadingGlyphs);
    }
    return WidthAt(character);
}

// The order of the tests matters. A Unicode font gets the no-break space as it is, while the
// others measure it as a space. A filled WidthLookup is final: a character missing there has width
// 0, and Widths is not asked. Only a font that passes all the tests goes through EncodingCMap.
// With FirstChar 32 and LastChar 255, a character whose code is 65 reads Widths[33], and one whose
// code is below 32 gives 0.
int TPDFFont::CharWidth(int character) const {
    if (character < 0) return 0;
    if (FRecord.Unicode) return FRecord.Unicode->CharWidth(character);
    if (character == kNoBreakSpace) character = ' ';
    if (!FRecord.WidthLookup.empty()) {
        const auto found = FRecord.WidthLookup.find(character);
        return found != FRecord.WidthLookup.end() ? found->second : 0;
    }
    if (FontType() == ftTrueTypeCID) return CIDWidth(character);
    if (FRecord.CJKWidths) return FRecord.CJKWidths->Find(character).value_or(kDefaultCIDWidth);
    const int code = FRecord.EncodingCMap.GetMappingToWord(kCharacterSize, character);
    return code <= FRecord.LastChar ? WidthAt(code - FRecord.FirstChar) : 0;
}

void TPDFFont::SetCharWidth(int character, int newWidth) {
    if (FRecord.Unicode) return FRecord.Unicode->SetCharWidth(character, newWidth);
    if (character < FRecord.FirstChar || character > FRecord.LastChar) return;
    const int index = character - FRecord.FirstChar;
    // A font without widths stops here, before its dictionary is touched, which may be null while
    // the font is empty.
    if (index >= std::ssize(FRecord.Widths)) return;

    FRecord.Widths[index] = newWidth;
    // The dictionary has to follow the record, or CharWidth would measure with one width and a
    // reader of the document would advance by another.
    if (auto* widths = As<TPDFArray>(FRecord.FontDict->GetRaw("Widths"))) {
        if (auto* width = As<TPDFNumeric>(widths->GetItem(index))) width->SetTo(newWidth);
    } else {
        // The raw entry is not itself an array, so a new one is written from all of Widths,
        // together with FirstChar and LastChar.
        AddWidths(FRecord);
    }
}

// TakeCodePoint shortens the view from the front, which is what ends the loop. The view is a copy,
// so the caller's text stays whole.
int TPDFFont::GetUnicodeWidth(std::u16string_view text) const {
    int width = 0;
    while (FRecord.Unicode && !text.empty()) width += FRecord.Unicode->CharWidth(TakeCodePoint(text));
    return width;
}

int TPDFFont::GetUnicodeGlyphWidth(int glyphID) {
    return FRecord.Unicode ? FRecord.Unicode->UseGlyph(glyphID) : 0;
}

int TPDFFont::GetKernAmount(char16_t first, char16_t second) const {
    const auto found = FRecord.KernPairs.find({first, second});
    return found != FRecord.KernPairs.end() ? found->second : 0;
}

void TPDFFont::SetKernAmount(char16_t first, char16_t second, int amount) {
    FRecord.KernPairs[{first, second}] = amount;
}

std::u16string TPDFFont::FixWideText(std::u16string_view source) {
    if (FRecord.Unicode) return FRecord.Unicode->Use(source);
    // Cutting a new subset for every new character would be quadratic; the update before the save does it once.
    if (CanUpdate()) {
        return AutoUpdate() ? FRecord.Subset->Add(source, FRecord.WidthLookup) : FRecord.Subset->CodesOf(source);
    }
    std::u16string text(source);
    if (FontType() != ftTrueTypeCID) {
        // The no-break space stays even without a mapping of its own, just as CharWidth measures
        // it as a space.
        std::erase_if(text, [&](char16_t unit) { return unit != kNoBreakSpace && !CharacterExists(unit); });
    }
    return text;
}

std::string TPDFFont::FixText(std::string_view source) const {
    std::string codes;
    switch (FontType()) {
        case ftUnicode: break;
        case ftType1CID:
        case ftTrueTypeCID:
            // Each byte becomes a big-endian two-byte code: 0x41 gives 00 41.
            for (const uint8_t byte : AsBytes(source)) AppendU16BE(codes, byte);
            break;
        case ftCJK:
            // What follows a big-endian mark is taken over unchanged. Text with neither mark gives
            // no codes.
            if (source.starts_with(kUtf16BEMark)) codes = source.substr(kUtf16BEMark.size());
            // The first unit is the byte-order mark, which must be cut off before the rest is
            // encoded.
            if (source.starts_with(kUtf16LEMark)) codes = GetCharacterCodes(UTF16LEToUnits(source).substr(1));
            break;
        default:
            for (const uint8_t byte : AsBytes(source)) {
                // A byte below FirstChar gives a negative index and so width 0, and is dropped
                // like one above LastChar.
                if (byte <= FRecord.LastChar && WidthAt(byte - FRecord.FirstChar) > 0) AppendU8(codes, byte);
            }
    }
    return codes;
}

std::string TPDFFont::GetCharacterCodes(std::u16string_view text) const {
    if (FRecord.Unicode) return FRecord.Unicode->Encode(text);
    std::string codes;
    for (const char16_t unit : text) {
        // A unit without a mapping adds no bytes, so the codes alone do not tell that something
        // was left out.
        codes += FRecord.EncodingCMap.GetMappingToByteArray(kCharacterSize, unit).value_or("");
    }
    return codes;
}

// For a Type 3 subset this turns the Differences array round: the names are laid out by code, each
// character's glyph name is searched among them, and the position found is the code. A name held
// by two codes gives the lower one, and a character whose name is absent is left out.
std::string TPDFFont::GetSubsetString(std::u16string_view input) const {
    if (FontType() != ftSubset) return EncodeCodePage(input);
    TPDFCharsetNames names;
    ApplyDifferences(names, Find<TPDFArray>(Find(FRecord.FontDict, "Encoding"), "Differences"));
    std::string codes;
    for (const char16_t unit : input) {
        const auto found = std::find(names.begin(), names.end(), Type3GlyphName(unit));
        if (found != names.end()) AppendU8(codes, found - names.begin());
    }
    return codes;
}

bool TPDFFont::CharacterExists(char16_t character) const {
    return FRecord.EncodingCMap.ContainsCode(kCharacterSize, character);
}

bool TPDFFont::UnicodeCharacterExists(char32_t character) const {
    return FRecord.Unicode && FRecord.Unicode->GlyphOf(character).has_value();
}

uint16_t TPDFFont::GetGIDToCID(int glyphID) const {
    return glyphID >= 0 && glyphID < std::ssize(FRecord.GIDToCID) ? FRecord.GIDToCID[glyphID] : kNoCode;
}

void TPDFFont::SetEncoding(std::string_view encodingName) {
    if (!FRecord.FontDict) return;
    FRecord.FontDict->DeleteEntryByKeyName("Encoding");
    if (!encodingName.empty()) SetNamedEncoding(FRecord, encodingName);
}

// Replaces the whole value, so a flag that is not set in the argument is cleared.
void TPDFFont::SetFlags(const FontFlags& flags) {
    if (TPDFDictionary* descriptor = Descriptor()) descriptor->AddNumber("Flags", FlagsValue(flags));
}

int TPDFFont::GetFlags(int fontFlagItemID) const {
    if (fontFlagItemID < 1 || fontFlagItemID > std::ssize(kFlagBits)) return 0;
    return (IntegerOf(Find(Descriptor(), "Flags")).value_or(0) & kFlagBits[fontFlagItemID - 1]) != 0;
}

void TPDFFont::SetName(std::string_view name) {
    if (FRecord.FontDict) FRecord.FontDict->AddName("Name", name);
}

bool TPDFFont::AutoUpdate() const {
    // CanUpdate has to come first, because Subset is null for a font that cannot grow. NeedsUpdate
    // keeps the same order, and so UpdateSubsettedFont can be called on a font of any kind.
    return CanUpdate() && FRecord.Subset->GrowsByItself();
}

bool TPDFFont::NeedsUpdate() const {
    return CanUpdate() && FRecord.Subset->NeedsUpdate();
}

void TPDFFont::AddToSubset(std::u16string_view characters, bool updateWidths) {
    if (CanUpdate()) FRecord.Subset->Add(characters, FRecord.WidthLookup);
    if (updateWidths) UpdateSubsettedFont();
}

void TPDFFont::UpdateSubsettedFont() {
    if (NeedsUpdate()) FRecord.Subset->Update(FRecord.WidthLookup);
}

void TPDFFont::UpdateUnicodeFont() {
    if (FRecord.Unicode) FRecord.Unicode->Update();
}

}  // namespace quorio::pdf
