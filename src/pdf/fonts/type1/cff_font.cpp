#include "pdf/fonts/type1/cff_font.h"

#include <algorithm>

#include "base/numbers.h"
#include "pdf/fonts/type1/charstring_machine.h"
#include "pdf/fonts/type1/type2_charstring.h"

namespace quorio::pdf {
namespace {

enum DictKey {
    kFontBBox = 5,
    kCharset = 15,
    kEncoding = 16,
    kCharStrings = 17,
    kPrivate = 18,
    kSubrs = 19,
    kDefaultWidthX = 20,
    kNominalWidthX = 21,
    kFontMatrix = Escaped(7),
    kROS = Escaped(30),
    kFDArray = Escaped(36),
    kFDSelect = Escaped(37),
};

// The smallest offsets point nowhere, but name a predefined table.
enum PredefinedCharset : size_t { kIsoAdobeCharset, kExpertCharset, kExpertSubsetCharset };
enum PredefinedEncoding : size_t { kStandardEncoding, kExpertEncoding };

/// Appends the numbers from `first` to `last`, until there are `limit`.
void AppendRange(std::vector<uint16_t>& numbers, size_t first, size_t last, size_t limit) {
    for (; first <= last && numbers.size() < limit; ++first) numbers.push_back(static_cast<uint16_t>(first));
}

/// The numbers of the ranges, after a 0 for the missing-glyph shape.
std::vector<uint16_t> Expand(std::span<const CffRange> ranges, size_t limit = SIZE_MAX) {
    std::vector<uint16_t> numbers{0};
    for (const CffRange& range : ranges) AppendRange(numbers, range.first, range.last, limit);
    return numbers;
}

/// Character sets and encodings are both runs of a first number and a count of further ones, which takes `format`
/// bytes: none at all in format 0. Gives one number for each glyph, starting with a 0 for the missing-glyph shape.
std::vector<uint16_t> ReadRuns(ByteReader reader, size_t numberSize, size_t format, size_t glyphCount) {
    std::vector<uint16_t> numbers{0};
    while (format <= numberSize && numbers.size() < glyphCount && reader.Has(numberSize + format)) {
        const size_t first = reader.UIntBE(numberSize);
        AppendRange(numbers, first, first + reader.UIntBE(format), glyphCount);
    }
    return numbers;
}

std::vector<uint8_t> ReadFDSelect(ByteReader reader, size_t glyphCount) {
    constexpr int kListFormat = 0;
    constexpr int kRangeFormat = 3;
    const int format = reader.AtEnd() ? -1 : reader.U8();
    if (format == kListFormat) {
        const ByteSpan list = AsBytes(reader.TakeUpTo(glyphCount));
        return {list.begin(), list.end()};
    }
    if (format != kRangeFormat || !reader.Has(2 * sizeof(uint16_t))) return {};

    int rangeCount = reader.U16BE();
    std::vector<uint8_t> select(std::min<size_t>(reader.U16BE(), glyphCount));
    for (; rangeCount > 0 && reader.Has(1 + sizeof(uint16_t)); --rangeCount) {
        const uint8_t fontDict = reader.U8();
        select.resize(std::clamp<size_t>(reader.U16BE(), select.size(), glyphCount), fontDict);
    }
    return select;
}

}  // namespace

CffFont::CffFont(std::string data, FontDictionary& fontDict, bool forceCIDFont) : FData(std::move(data)) {
    constexpr size_t kSmallestHeader = 4;
    constexpr size_t kHeaderSizePosition = 2;
    if (FData.size() < kSmallestHeader) return;
    ByteReader reader = At(std::max<size_t>(At(kHeaderSizePosition).U8(), kSmallestHeader));
    const CffIndex fontNames(reader);
    const CffIndex topDicts(reader);
    FStrings = CffIndex(reader);
    FGlobalSubrs = CffIndex(reader);

    // A file may hold a set of fonts, of which we draw the last.
    const CffDict top(topDicts[static_cast<int64_t>(topDicts.Count()) - 1]);
    FIsCIDFont = forceCIDFont || top.Has(kROS);
    fontDict.FontBBox = top.Numbers(kFontBBox);
    fontDict.SetFontMatrix(top.Numbers(kFontMatrix));
    // A Private DICT that runs past the end of the data is the mark of a program cut short: the program is taken for
    // one without glyphs, so that a face stands in for all of it, rather than drawing its glyphs without their
    // subroutines and widths.
    const auto topPrivate = ReadPrivate(top);
    if (!topPrivate) return;
    FPrivate = *topPrivate;
    FCharStrings = IndexAt(top.Offset(kCharStrings));
    if (GlyphCount() == 0) return;
    if (FIsCIDFont && !ReadFontDicts(top, fontDict)) {
        FCharStrings = CffIndex();
        return;
    }
    ReadCharset(top.Offset(kCharset));
    fontDict.Encoding = ReadEncoding(top.Offset(kEncoding));
}

ByteReader CffFont::At(size_t offset) const {
    return ByteReader(FData).SubClipped(offset, FData.size());
}

CffIndex CffFont::IndexAt(size_t offset) const {
    ByteReader reader = At(offset);
    return offset == 0 ? CffIndex() : CffIndex(reader);
}

std::string_view CffFont::StringOf(size_t id) const {
    const auto& standard = CFFStandardStrings();
    return id < standard.size() ? standard[id] : FStrings[static_cast<int64_t>(id - standard.size())];
}

std::optional<CffPrivate> CffFont::ReadPrivate(const CffDict& owner) const {
    const std::vector<double> place = owner.Numbers(kPrivate);
    if (place.size() < 2) return CffPrivate();
    const size_t size = TruncSaturated(place[place.size() - 2]);
    const size_t offset = owner.Offset(kPrivate);
    if (!ByteReader(FData).Contains(offset, size)) return std::nullopt;

    const CffDict dict(At(offset).Take(size));
    return CffPrivate{dict.Offset(kSubrs) == 0 ? CffIndex() : IndexAt(offset + dict.Offset(kSubrs)),
                      dict.Number(kDefaultWidthX).value_or(0), dict.Number(kNominalWidthX).value_or(0)};
}

bool CffFont::ReadFontDicts(const CffDict& top, FontDictionary& fontDict) {
    constexpr size_t kMostFontDicts = 256;  // FDSelect has one byte to name them
    if (top.Offset(kFDSelect) != 0) FCIDSelect = ReadFDSelect(At(top.Offset(kFDSelect)), FCharStrings.Count());

    // The scale to the em is in the Top DICT or in the Font DICTs; where the first has the identity, it is in the
    // others.
    const std::vector<double> topMatrix = top.Numbers(kFontMatrix);
    const bool topHasScale = !topMatrix.empty() && topMatrix != std::vector<double>{1, 0, 0, 1, 0, 0};
    const CffIndex dicts = IndexAt(top.Offset(kFDArray));
    for (size_t i = 0; i < std::min(dicts.Count(), kMostFontDicts); ++i) {
        const CffDict dict(dicts[static_cast<int64_t>(i)]);
        const auto ownPrivate = ReadPrivate(dict);
        if (!ownPrivate) return false;
        FCIDPrivates.push_back(*ownPrivate);
        if (!topHasScale) fontDict.SetFontMatrix(dict.Numbers(kFontMatrix));
    }
    return true;
}

void CffFont::ReadCharset(size_t offset) {
    const size_t glyphCount = FCharStrings.Count();
    if (offset > kExpertSubsetCharset) {
        ByteReader reader = At(offset);
        const size_t format = reader.AtEnd() ? 0 : reader.U8();
        FCharset = ReadRuns(reader, sizeof(uint16_t), format, glyphCount);
        FNamesAreCIDs = FIsCIDFont;
    } else if (offset == kIsoAdobeCharset) {
        AppendRange(FCharset, 0, glyphCount - 1, glyphCount);
    } else {
        FCharset = Expand(offset == kExpertCharset ? ExpertCharset() : ExpertSubsetCharset(), glyphCount);
    }

    if (FNamesAreCIDs) FGlyphsByCID.resize(*std::max_element(FCharset.begin(), FCharset.end()) + 1);
    // Backwards, so that the first glyph of a name is the one that stays.
    for (int glyph = static_cast<int>(FCharset.size()) - 1; glyph >= 0; --glyph) {
        if (FNamesAreCIDs) {
            FGlyphsByCID[FCharset[glyph]] = glyph;
        } else if (const std::string_view name = StringOf(FCharset[glyph]); !name.empty()) {
            FGlyphsByName[name] = glyph;
        }
    }
}

TPDFCharsetNames CffFont::ReadEncoding(size_t offset) const {
    constexpr int kFormatMask = 0x7F;  // the high bit announces further codes for the same glyphs
    if (offset == kStandardEncoding) return StandardEncodingNames();

    TPDFCharsetNames names;
    names.fill(std::string(kNotDefName));
    if (offset == kExpertEncoding) {
        const std::vector<uint16_t> codes = Expand(ExpertEncodingCodes());
        const std::vector<uint16_t> ids = Expand(ExpertCharset());
        for (size_t i = 1; i < codes.size(); ++i) names[codes[i]] = StringOf(ids[i]);
    } else if (ByteReader reader = At(offset); reader.Has(2)) {
        const size_t formatByte = reader.U8();
        const size_t format = formatByte & kFormatMask;
        const ByteReader runs(reader.TakeUpTo(reader.U8() * (1 + format)));
        const std::vector<uint16_t> codes = ReadRuns(runs, 1, format, FCharStrings.Count());
        for (int glyph = 1; glyph < std::ssize(codes); ++glyph) {
            if (codes[glyph] < names.size()) names[codes[glyph]] = GlyphName(glyph);
        }
        // Further codes for glyphs that already have one, such as a ligature shown by a second code, name the glyph
        // by its string.
        if ((formatByte & ~kFormatMask) != 0 && !reader.AtEnd()) {
            constexpr size_t kSupplementSize = 1 + sizeof(uint16_t);
            for (int count = reader.U8(); count > 0 && reader.Has(kSupplementSize); --count) {
                const uint8_t code = reader.U8();
                names[code] = StringOf(reader.U16BE());
            }
        }
    }
    return names;
}

std::optional<int> CffFont::FindGlyph(std::string_view name) const {
    if (const auto glyph = FGlyphsByName.find(name); glyph != FGlyphsByName.end()) return glyph->second;
    const int cid = NumberInGlyphName(name, kCharacterCodePrefix).value_or(-1);
    if (cid < 0 || cid >= std::ssize(FGlyphsByCID)) return std::nullopt;
    return FGlyphsByCID[cid];
}

std::string CffFont::GlyphName(int glyph) const {
    if (glyph >= std::ssize(FCharset)) return {};
    if (FNamesAreCIDs) return std::string(kCharacterCodePrefix) + std::to_string(FCharset[glyph]);
    return std::string(StringOf(FCharset[glyph]));
}

const CffPrivate& CffFont::PrivateOf(int glyph) const {
    static const CffPrivate kMissing;
    if (glyph >= std::ssize(FCIDSelect)) return FPrivate;
    return FCIDSelect[glyph] < FCIDPrivates.size() ? FCIDPrivates[FCIDSelect[glyph]] : kMissing;
}

GlyphOutline CffFont::DecodeGlyph(int glyph) const {
    return DecodeType2Charstring(*this, glyph);
}

}  // namespace quorio::pdf
