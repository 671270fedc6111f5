// The Japanese and Korean fonts that readers are expected to have or to replace. Their codes are UCS-2. Ideographs
// and syllables are one em wide; for the proportional characters we take Helvetica's widths.

#include "pdf/fonts/cid_metrics.h"
#include "pdf/fonts/cmaps/predefined_cmaps.h"
#include "pdf/fonts/writing/font_dictionaries.h"
#include "pdf/fonts/writing/makers.h"

namespace quorio::pdf {
namespace {

using namespace std::string_view_literals;

constexpr int kHalfWidth = 500;

struct Script {
    std::string_view Encoding;
    CharacterCollection Collection;
    std::span<const CIDWidthRange> HalfWidthCIDs;
    int HyphenWidth;
};

constexpr CIDWidthRange kJapaneseHalfWidths[] = {{231, 632, kHalfWidth}, {8718, 8718, kHalfWidth}};
constexpr CIDWidthRange kKoreanHalfWidths[] = {{8094, 8190, kHalfWidth}};
constexpr Script kJapanese{"UniJIS-UCS2-H", {"Japan1", 4}, kJapaneseHalfWidths, 278};
constexpr Script kKorean{"UniKS-UCS2-H", {"Korea1", 1}, kKoreanHalfWidths, 333};

struct Family {
    std::string_view Name;
    const Script& Writes;
    FontMetrics Metrics;
    int CapHeight;
    bool Serif;
    std::string_view Panose;  ///< without its closing zeros
};

constexpr FontMetrics kMyeongJoMetrics{{0, 880, 1001, -148}, 880, -120};
constexpr Family kFamilies[] = {
    {kJapaneseFontName, kJapanese, {{-92, 922, 1010, -250}, 752, -221}, 737, false, "\x08\x01\x02\x0B\x06"},
    {"HYGoThic-Medium", kKorean, {{-6, 880, 1003, -145}, 880, -120}, 880, false, "\x08\x01\x02\x0B\x06"},
    {"HYSMyeongJo-Medium", kKorean, kMyeongJoMetrics, 880, true, "\x01\x05\x02\x02\x06"},
    {"HYSMyeongJoStd-Medium", kKorean, kMyeongJoMetrics, 880, true, "\x01\x05\x00\x00\x06"sv},
};
constexpr std::string_view kStyles[] = {"", ",Bold", ",BoldItalic", ",Italic"};

/// Text is laid out by the same metrics in all of them.
constexpr FontMetrics kLayoutMetrics{{-92, 922, 1010, -250}, 880, -120};

/// Of several entries for a character the first counts.
std::vector<CIDWidthRange> CharacterWidths(const Script& script) {
    std::vector<CIDWidthRange> widths = LoadBuiltInCIDWidths();
    widths.insert(widths.begin(), {'-', '-', script.HyphenWidth});
    return widths;
}

std::shared_ptr<const CIDWidthTable> WidthTable(const Script& script) {
    return std::make_shared<CIDWidthTable>(CharacterWidths(script), kDefaultCIDWidth);
}

TVavezUZOWidthLookup WidthsByCID(const Script& script) {
    TVavezUZOWidthLookup widths;
    for (const CIDWidthRange& range : script.HalfWidthCIDs) {
        for (int cid = range.StartCID; cid <= range.EndCID; ++cid) widths.emplace(cid, range.Width);
    }
    const auto cmap = GetPredefinedCMap(script.Encoding);
    for (const CIDWidthRange& range : CharacterWidths(script)) {
        for (int character = range.StartCID; character <= range.EndCID; ++character) {
            if (CMapValue cid; cmap->GetValue(character, cid) > 0) widths.emplace(cid[0], range.Width);
        }
    }
    return widths;
}

TPDFDictionary* NewCJKDescriptor(TPDFStructure& store, const Family& family, const std::string& name, bool bold) {
    constexpr int kRegularStem = 80;
    constexpr int kBoldStem = 140;
    constexpr int kXHeight = 553;
    constexpr size_t kPanoseSize = 12;
    const DescriptorValues values{.Flags = {.Serif = family.Serif, .Symbolic = true},
                                  .MissingWidth = std::nullopt,
                                  .StemV = bold ? kBoldStem : kRegularStem,
                                  .CapHeight = family.CapHeight};
    TPDFDictionary* descriptor = NewDescriptor(store, name, family.Metrics, values);
    descriptor->AddNumber("XHeight", kXHeight);
    std::string panose(family.Panose);
    panose.resize(kPanoseSize);
    descriptor->AddDictionary("Style")->AddString("Panose", panose, TPDFStringMode::smHex);
    return descriptor;
}

}  // namespace

std::shared_ptr<const CIDWidthTable> JapaneseWidths() {
    return WidthTable(kJapanese);
}

std::optional<FontRecord> MakeCJKFont(TPDFStructure& store, int cjkFontID) {
    if (cjkFontID < 1 || cjkFontID > std::ssize(kFamilies) * std::ssize(kStyles)) return std::nullopt;
    const Family& family = kFamilies[(cjkFontID - 1) / std::ssize(kStyles)];
    const std::string_view style = kStyles[(cjkFontID - 1) % std::ssize(kStyles)];
    const Script& script = family.Writes;

    FontRecord font{.FontType = TPDFFontType::ftCJK, .Metrics = kLayoutMetrics, .CJKWidths = WidthTable(script)};
    font.FontName.append(family.Name).append("-").append(script.Encoding).append(style);
    font.EncodingCMap.SetIdentityMapping();

    const std::string name = std::string(family.Name).append(style);
    TPDFDictionary* cidFont = NewCIDFont(store, "CIDFontType0", name, script.Collection);
    cidFont->Add("W", NewWArray(store, WidthsByCID(script)));
    TPDFIndRef* descriptor = store.MakeIndirect(NewCJKDescriptor(store, family, name, style.starts_with(",Bold")));
    FinishCompositeFont(store, font, {.Encoding = script.Encoding, .Descriptor = descriptor, .CIDFont = cidFont});
    return font;
}

}  // namespace quorio::pdf
