// A Type 1 font as Windows installs it: the program in a PFB file, and the metrics in a PFM file.

#include <cstdlib>

#include "base/byte_reader.h"
#include "base/numbers.h"
#include "pdf/fonts/postscript_tokens.h"
#include "pdf/fonts/type1/type1_font.h"
#include "pdf/fonts/writing/font_dictionaries.h"
#include "pdf/fonts/writing/makers.h"
#include "pdf/fonts/writing/simple_encoding.h"

namespace quorio::pdf {
namespace {

/// Where the fields lie in a PFM file.
enum PFMField : size_t {
    // Offsets in bytes from the start of the file. Several are odd, such as 91 and 119, so the
    // fields are read one by one and not through a struct laid over the bytes.
    dfVersion = 0,
    dfSize = 2,
    dfType = 66,
    dfInternalLeading = 76,
    dfExternalLeading = 78,
    dfItalic = 80,
    dfCharSet = 85,
    dfPitchAndFamily = 90,
    dfAvgWidth = 91,
    dfMaxWidth = 93,
    dfFirstChar = 95,
    dfLastChar = 96,
    // This field and the next two hold 32-bit offsets of other parts of the file, which `PartAt`
    // follows.
    dfFace = 105,
    dfExtMetricsOffset = 119,
    dfExtentTable = 123,
};

// `MakeType1Font` moves the record out to complete it, and uses the values for the descriptor.
struct TPFMInfo {
    FontRecord Font;
    DescriptorValues Values;
};

bool IsPFM(const ByteReader& file) {
    constexpr int kVersion1 = 0x100;
    constexpr int kVersion2 = 0x200;
    constexpr int kPostScriptType = 129;
    const int version = file.From(dfVersion).U16LE();
    // The stored size must equal the real one, so a file that was cut short or has bytes appended
    // is refused.
    return (version == kVersion1 || version == kVersion2) && file.From(dfSize).U32LE() == file.Size() &&
           file.From(dfType).U16LE() == kPostScriptType;
}

/// The part of the file whose offset is stored in a field.
ByteReader PartAt(const ByteReader& file, PFMField field) {
    // If the field at 123 holds 199, the reader returned starts at byte 199 of the file.
    return file.From(file.From(field).U32LE());
}

// The family lies in the high four bits. Roman (0x10) shares a bit with modern (0x30), so both are
// compared under the mask 0x30: 0x11 is serif, 0x31 is fixed and not serif, and 0x21 is neither.
FontFlags ReadFlags(const ByteReader& file) {
    constexpr int kRoman = 0x10;
    constexpr int kModern = 0x30;
    constexpr int kScript = 0x40;
    const int family = file.From(dfPitchAndFamily).U8();
    return {.Fixed = (family & kModern) == kModern,
            .Serif = (family & kModern) == kRoman,
            .Symbolic = file.From(dfCharSet).U8() == static_cast<int>(platform::FontCharset::Symbol),
            .Script = (family & kScript) != 0,
            .Italic = file.From(dfItalic).U8() == 1};
}

/// Implausible values are all left at 0.
void ReadExtendedMetrics(const ByteReader& extended, TPFMInfo& info) {
    constexpr size_t kCapHeightOffset = 14;
    constexpr int kHighest = 2000;
    constexpr int kLowest = -500;
    constexpr int kTenthsPerDegree = 10;
    // The fields are read in sequence from here, so the order of the reads, with the skipped x
    // height, must follow the file.
    ByteReader fields = extended.From(kCapHeightOffset);
    const int capHeight = fields.S16LE();
    fields.Skip(sizeof(int16_t));  // the x height
    const int ascent = fields.S16LE();
    // The descent may be stored with either sign; 217 and -217 both become -217.
    const int descent = -std::abs(fields.S16LE());
    // The slant is in tenths of a degree and the division drops the fraction: -155 gives -15.
    const int slantInDegrees = fields.S16LE() / kTenthsPerDegree;
    // The test stands before the first assignment, so one bad height discards the good values and
    // the angle with it.
    if (capHeight < 0 || capHeight > kHighest || ascent < 0 || ascent > kHighest || descent < kLowest) return;
    info.Values.CapHeight = capHeight;
    info.Values.ItalicAngle = slantInDegrees;
    info.Font.Metrics.Ascent = ascent;
    info.Font.Metrics.Descent = descent;
}

// A read that fails with `EReadError` anywhere below ends in the handler, so a file with missing
// parts gives nothing instead of throwing.
std::optional<TPFMInfo> ReadPFMInfo(const ByteReader& file) try {
    if (!IsPFM(file)) return std::nullopt;
    TPFMInfo info{.Values = {.Flags = ReadFlags(file),
                             .MaxWidth = file.From(dfMaxWidth).U16LE(),
                             .AvgWidth = file.From(dfAvgWidth).U16LE()}};
    FontRecord& font = info.Font;
    font.Metrics = {.InternalLeading = file.From(dfInternalLeading).U16LE(),
                    .ExternalLeading = file.From(dfExternalLeading).U16LE(),
                    .AveCharWidth = *info.Values.AvgWidth};
    ReadExtendedMetrics(PartAt(file, dfExtMetricsOffset), info);
    const std::string_view face = PartAt(file, dfFace).Rest();
    // The name ends at the first zero byte, or at the end of the file if there is none. It is
    // provisional, as `ReadClearText` prefers the name in the program.
    font.FontName = face.substr(0, face.find('\0'));

    font.FirstChar = file.From(dfFirstChar).U8();
    font.LastChar = file.From(dfLastChar).U8();
    ByteReader extents = PartAt(file, dfExtentTable);
    // The table has one 16-bit width for each code from the first to the last, so codes 32 to 34
    // take three. A last code below the first leaves `Widths` empty, which is refused next.
    for (int code = font.FirstChar; code <= font.LastChar; ++code) font.Widths.push_back(extents.U16LE());
    if (font.Widths.empty()) return std::nullopt;
    return info;
} catch (const EReadError&) {
    return std::nullopt;
}

/// Takes the name and the box that the program gives itself.
void ReadClearText(std::string_view clearText, FontRecord& font) {
    PostScriptTokens tokens(clearText);
    for (std::string_view token = tokens.Next(); !token.empty(); token = tokens.Next()) {
        // Only a literal name directly after the key counts: "/FontName /Foo" gives "Foo". Peeking
        // leaves any other token for the next round. If nothing matches, the name from the PFM
        // file stays.
        if (token != "/FontName" || !tokens.Peek().starts_with('/')) continue;
        font.FontName = tokens.Next().substr(1);
        break;
    }
    FontDictionary dictionary;
    ReadType1FontDict(clearText, dictionary);
    if (const auto& box = dictionary.FontBBox; box.size() == 4) {
        // A Type 1 box is stored as left, bottom, right, top, and is reordered here for `TRect`.
        font.Metrics.Bound = {TruncSaturated(box[0]), TruncSaturated(box[3]), TruncSaturated(box[2]),
                              TruncSaturated(box[1])};
    }
}

// The three lengths tell a reader where to split the program, so they must follow the order in
// which the portions are joined. They count the bytes before any compression.
TPDFIndRef* EmbedProgram(TPDFStructure& store, const Type1Portions& portions, bool compress) {
    TPDFStream* stream = store.NewStream(portions.ClearText + portions.Encrypted + portions.FixedContent, compress);
    stream->Dictionary()->AddNumber("Length1", static_cast<double>(portions.ClearText.size()));
    stream->Dictionary()->AddNumber("Length2", static_cast<double>(portions.Encrypted.size()));
    stream->Dictionary()->AddNumber("Length3", static_cast<double>(portions.FixedContent.size()));
    return store.MakeIndirect(stream);
}

}  // namespace

std::optional<FontRecord> MakeType1Font(TPDFStructure& store, std::string_view pfmFile, std::string_view pfbFile,
                                        bool compress) {
    std::optional<TPFMInfo> info = ReadPFMInfo(ByteReader(pfmFile));
    Type1Portions portions;
    ReadPFBSegments(pfbFile, portions);
    // Both files are judged before the first object is made, so a refusal leaves the store
    // untouched.
    if (!info || portions.Encrypted.empty()) return std::nullopt;

    FontRecord font = std::move(info->Font);
    font.FontType = TPDFFontType::ftType1;
    font.EncodingCMap = BuildEncodingCMap(kWinAnsiEncoding);
    // Has to run before the descriptor and the font dictionary are made, since both are given the
    // name, and the descriptor the box, that it may change.
    ReadClearText(portions.ClearText, font);

    TPDFDictionary* descriptor = NewDescriptor(store, font.FontName, font.Metrics, info->Values);
    descriptor->Add("FontFile", EmbedProgram(store, portions, compress));
    font.FontDict = NewFontDictionary(store, "Type1", font.FontName);
    // Without an Encoding entry a symbolic font is shown by the encoding built into its program.
    if (!info->Values.Flags.Symbolic) font.FontDict->AddName("Encoding", kWinAnsiEncoding);
    FinishSimpleFont(store, font, store.MakeIndirect(descriptor));
    return font;
}

}  // namespace quorio::pdf
