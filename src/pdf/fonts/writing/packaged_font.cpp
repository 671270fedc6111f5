// Font packs: a TrueType program together with what its descriptor needs.
//
// A pack holds, in this order: the name and the program, each after its length; the box; the italic angle, cap
// height, ascent, descent, greatest and average width; the first and last code; and the widths after their count.
// All numbers are 32 bits long, signed and little-endian.

#include "base/byte_reader.h"
#include "pdf/fonts/writing/font_dictionaries.h"
#include "pdf/fonts/writing/makers.h"
#include "pdf/fonts/writing/simple_encoding.h"

namespace quorio::pdf {
namespace {

struct FontPack {
    FontRecord Font{.FontType = TPDFFontType::ftPackaged};
    DescriptorValues Values{.Flags = {.Serif = true}};
    std::string_view Program;
};

std::optional<FontPack> ReadFontPack(ByteReader file) try {
    FontPack pack;
    FontRecord& font = pack.Font;
    font.FontName = file.Take(file.U32LE());
    pack.Program = file.Take(file.U32LE());
    TRect& box = font.Metrics.Bound;
    for (int* side : {&box.Left, &box.Bottom, &box.Right, &box.Top}) *side = file.S32LE();
    pack.Values.ItalicAngle = file.S32LE();
    for (int* height : {&pack.Values.CapHeight, &font.Metrics.Ascent, &font.Metrics.Descent}) *height = file.S32LE();
    pack.Values.MaxWidth = file.S32LE();
    pack.Values.AvgWidth = file.S32LE();
    font.FirstChar = file.S32LE();
    font.LastChar = file.S32LE();
    for (uint32_t left = file.U32LE(); left > 0; --left) font.Widths.push_back(file.S32LE());

    const bool hasCodes = 0 <= font.FirstChar && font.FirstChar <= font.LastChar && font.LastChar < kSimpleCodeCount;
    if (!hasCodes || pack.Program.empty()) return std::nullopt;
    return pack;
} catch (const EReadError&) {
    return std::nullopt;
}

}  // namespace

std::optional<FontRecord> MakePackagedFont(TPDFStructure& store, std::string_view fontPack, bool compress) {
    std::optional<FontPack> pack = ReadFontPack(ByteReader(fontPack));
    if (!pack) return std::nullopt;

    FontRecord font = std::move(pack->Font);
    TPDFDictionary* descriptor = NewDescriptor(store, font.FontName, font.Metrics, pack->Values);
    descriptor->Add("FontFile2", EmbedTrueTypeProgram(store, pack->Program, compress));
    font.FontDict = NewFontDictionary(store, "TrueType", font.FontName);
    SetNamedEncoding(font, kWinAnsiEncoding);
    FinishSimpleFont(store, font, store.MakeIndirect(descriptor));
    return font;
}

}  // namespace quorio::pdf
