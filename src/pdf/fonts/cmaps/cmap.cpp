/*
 * Builds the lookup tables of a CMap from its text and answers what a code maps to.
 * ParseCMapString passes each announced entry through AddEntry into code-space ranges, CID ranges,
 * single-byte CID ranges or text ranges. CodeLengthAt uses the first of these to measure the code
 * at the start of a string, while GetValue and GetSingleByteValue search the others. The sections
 * are a separate store, filled by AddMapping or LoadFromStream, which the range lookups never
 * consult. Clear empties both stores.
 */
#include "pdf/fonts/cmaps/cmap.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/unicode.h"
#include "pdf/fonts/cmaps/cmap_scanner.h"

namespace quorio::pdf {
namespace {

using enum TPDFVavezuPDFLibraryCMapType;

constexpr uint32_t kFirstSurrogatePair = 0xD800DC00;
constexpr uint32_t kLastCID = 0xFFFF;

// A four-byte UTF-16 code holds its high surrogate in the upper half and its low one in the lower
// half, so 0xD840DC0B becomes U+2000B. A code below the first possible pair is returned unchanged.
char32_t CodePointOf(uint32_t utf16Code) {
    if (utf16Code < kFirstSurrogatePair) return utf16Code;
    const char16_t units[] = {static_cast<char16_t>(utf16Code >> 16), static_cast<char16_t>(utf16Code)};
    std::u16string_view pair(units, std::size(units));
    return TakeCodePoint(pair);
}

bool IsAllZero(const CMapValue& value) {
    return value == CMapValue{};
}

/// The text that the target of a bfchar or bfrange entry stands for.
std::optional<std::u16string> TargetText(std::string_view target) {
    if (IsHexToken(target)) return ParseHexUnits(target);
    const auto unit = ParseCode(target);
    // A target without angle brackets must be a number and gives a single unit. For anything else
    // the result is empty, and AddEntry then adds no range.
    return unit ? std::optional(std::u16string(1, static_cast<char16_t>(*unit))) : std::nullopt;
}

void AddEntry(TVavezuPDFLibraryCMap& cmap, const CMapEntry& entry) {
    if (!entry.First || !entry.Last) return;
    // Handled before the length check below, so a code-space range is kept even if its two ends
    // are written with different lengths.
    if (entry.Kind == CMapBlock::Codespace) return cmap.AddCodespaceRange(*entry.First, *entry.Last, entry.CodeLength);
    if (!entry.HasOneCodeLength) return;
    if (entry.Kind == CMapBlock::Text) {
        if (const auto text = TargetText(entry.Target)) cmap.AddBFRange(*entry.First, *entry.Last, *text);
    } else if (const auto cid = ParseCode(entry.Target)) {
        if (entry.IsSingleByte) return cmap.AddSingleByteCIDRange(*entry.First, *entry.Last, *cid);
        cmap.AddCIDRange(*entry.First, *entry.Last, *cid);
    }
}

}  // namespace

TVavezuPDFLibraryCMap ParseCMapString(std::string_view text) {
    TVavezuPDFLibraryCMap cmap;
    const CMapHeader header = ScanCMap(text, [&](const CMapEntry& entry) {
        // Entries beyond the count written before their block are ignored, as are those of a block
        // that comes before begincmap.
        if (!entry.IsAnnounced) return;
        // Set before AddEntry decides, so a one-byte entry that it drops still marks the CMap.
        if (entry.Kind != CMapBlock::Codespace && entry.IsSingleByte) cmap.FSingleByteCMap = true;
        AddEntry(cmap, entry);
    });
    // Any other type leaves cmapToCode in place. MapsToCIDs only distinguishes cmapToUnicode from
    // the rest.
    if (header.Type == "0" || header.Type == "1") cmap.FCMapType = cmapGIDToCID;
    if (header.Type == "2") cmap.FCMapType = cmapToUnicode;
    cmap.FUseCMapName = header.Parent;
    return cmap;
}

void TVavezuPDFLibraryCMap::RangeList::Add(const TVavezuPDFLibraryCMapRange& range, uint32_t firstMapped) {
    // The size before push_back is the index that the new range will get, so these two lines must
    // keep their order.
    Positions.Add(firstMapped, range.EndCode, static_cast<int>(Ranges.size()));
    Ranges.push_back(range);
}

// On a miss `codes` is left as it was, so a caller that inspects it afterwards has to clear it
// first.
int TVavezuPDFLibraryCMap::RangeList::GetValue(uint32_t code, CMapValue& codes) const {
    const auto position = Positions.Find(code);
    if (!position) return -1;
    const TVavezuPDFLibraryCMapRange& range = Ranges[*position];
    codes = range.Value;
    // Only the last unit counts on, and always from StartCode. With <0010> <0012> <0041>, code
    // 0x12 gives 0x41 + 2 = 0x43. UnitCount must be at least 1 here: the CID ranges set it to 1,
    // and AddBFRange refuses empty text.
    codes[range.UnitCount - 1] += code - range.StartCode;
    return range.UnitCount;
}

void TVavezuPDFLibraryCMap::Clear() {
    FSections.clear();
    FCodespaceRanges.clear();
    // Replacing the whole list drops ranges and positions together; positions left behind would
    // index ranges that are gone.
    FCIDRanges = {};
    FSingleByteCIDRanges = {};
    FBFRanges = {};
}

void TVavezuPDFLibraryCMap::AddCodespaceRange(uint32_t startCode, uint32_t endCode, int codeLength) {
    FCodespaceRanges.push_back({.StartCode = startCode, .EndCode = endCode, .CodeLength = codeLength});
}

bool TVavezuPDFLibraryCMap::HasLongCodes() const {
    constexpr int kLongCode = 3;
    return std::any_of(FCodespaceRanges.begin(), FCodespaceRanges.end(),
                       [](const TVavezuPDFLibraryCMapRange& range) { return range.CodeLength >= kLongCode; });
}

size_t TVavezuPDFLibraryCMap::CodeLengthAt(std::string_view bytes) const {
    constexpr int kLongestCode = sizeof(uint32_t);
    constexpr int kBitsPerByte = 8;
    constexpr uint32_t kByteMask = 0xFF;
    // Each byte must lie between the matching bytes of the two ends; comparing whole numbers would
    // accept too much. For <8140> to <9FFC>, the bytes 81 FF fail because FF is above FC, although
    // 0x81FF lies between the ends as a number.
    const auto holds = [&](const TVavezuPDFLibraryCMapRange& range, int length) {
        for (int i = 0; i < length; ++i) {
            const int shift = (length - 1 - i) * kBitsPerByte;
            const auto byte = static_cast<uint8_t>(bytes[i]);
            if (byte < (range.StartCode >> shift & kByteMask) || byte > (range.EndCode >> shift & kByteMask)) {
                return false;
            }
        }
        return true;
    };
    // The shortest length that fits wins. Limiting it to the bytes at hand keeps `holds` from
    // reading past the end of a cut-off string.
    for (int length = 1; length <= std::min<int>(kLongestCode, static_cast<int>(bytes.size())); ++length) {
        for (const TVavezuPDFLibraryCMapRange& range : FCodespaceRanges) {
            if (range.CodeLength == length && holds(range, length)) return length;
        }
    }
    return 0;
}

// The CID is a one-unit value, so it counts on with the code: for 0x20 to 0x7E from CID 1, code
// 0x41 gives 1 + 0x21 = 34.
void TVavezuPDFLibraryCMap::AddCIDRange(uint32_t startCode, uint32_t endCode, uint32_t cid) {
    FCIDRanges.Add({startCode, endCode, {static_cast<uint16_t>(cid)}, 1}, startCode);
}

// Kept apart from the longer codes because <20> and <0020> are the same number once parsed.
void TVavezuPDFLibraryCMap::AddSingleByteCIDRange(uint32_t startCode, uint32_t endCode, uint32_t cid) {
    FSingleByteCIDRanges.Add({startCode, endCode, {static_cast<uint16_t>(cid)}, 1}, startCode);
}

void TVavezuPDFLibraryCMap::AddBFRange(uint32_t startCode, uint32_t endCode, std::u16string_view text) {
    TVavezuPDFLibraryCMapRange range{startCode, endCode};
    range.UnitCount = static_cast<int>(std::min(text.size(), range.Value.size()));
    std::copy_n(text.begin(), range.UnitCount, range.Value.begin());
    // Zeros are no text, so they leave the code to a later range.
    const bool startsWithNothing = IsAllZero(range.Value);
    if (text.empty() || (startsWithNothing && startCode >= endCode)) return;
    // A range starting at zero text still serves its later codes. For codes 0 to 5 from U+0000,
    // code 0 stays unmapped and code 1 gives U+0001, since counting still begins at StartCode.
    FBFRanges.Add(range, startsWithNothing ? startCode + 1 : startCode);
}

// One CID range of either kind is enough to hide the text ranges from lookups, unless the CMap is
// of the ToUnicode type.
bool TVavezuPDFLibraryCMap::MapsToCIDs() const {
    return FCMapType != cmapToUnicode && !(FCIDRanges.Ranges.empty() && FSingleByteCIDRanges.Ranges.empty());
}

int TVavezuPDFLibraryCMap::GetSingleByteValue(uint8_t code, CMapValue& codes) const {
    return MapsToCIDs() ? FSingleByteCIDRanges.GetValue(code, codes) : GetValue(code, codes);
}

int TVavezuPDFLibraryCMap::GetValue(uint32_t code, CMapValue& codes) const {
    // Needed by the zero test at the end, which would otherwise read the caller's old values after
    // a miss.
    codes = {};
    if (FIdentityMapping) {
        codes[0] = static_cast<uint16_t>(code);
        return static_cast<int>(code);
    }
    if (MapsToCIDs()) {
        const int count = FCIDRanges.GetValue(code, codes);
        return count > 0 ? count : FSingleByteCIDRanges.GetValue(code, codes);
    }
    const int count = FBFRanges.GetValue(code, codes);
    // A hit can also end in zero: a range from U+FFFF wraps to 0 at its second code, which then
    // counts as unmapped.
    return IsAllZero(codes) ? -1 : count;
}

std::vector<std::pair<char32_t, int>> TVavezuPDFLibraryCMap::GetCIDList() const {
    std::vector<std::pair<char32_t, int>> list;
    for (const TVavezuPDFLibraryCMapRange& range : FCIDRanges.Ranges) {
        uint32_t cid = range.Value[0];
        // The 64-bit counter lets a range ending at 0xFFFFFFFF finish instead of wrapping round.
        // The CID limit holds each range to at most 65536 entries, however wide its codes are.
        for (uint64_t code = range.StartCode; code <= range.EndCode && cid <= kLastCID; ++code, ++cid) {
            list.emplace_back(CodePointOf(static_cast<uint32_t>(code)), cid);
        }
    }
    std::sort(list.begin(), list.end());
    return list;
}

void TVavezuPDFLibraryCMap::Sort(std::vector<TVavezuPDFLibraryCMapRange>& ranges) {
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const auto& left, const auto& right) { return left.StartCode < right.StartCode; });
}

void TVavezuPDFLibraryCMap::AddMapping(size_t inputSize, uint32_t code, std::string_view target) {
    const auto found = std::find_if(FSections.begin(), FSections.end(), [&](const auto& section) {
        return section.InputSize() == inputSize && section.TargetSize() == target.size();
    });
    // Sections are keyed by both sizes, so a code can be in two of them with targets of different
    // lengths. SectionWith then returns the one that was created first.
    auto& section = found != FSections.end() ? *found : FSections.emplace_back(inputSize, target.size());
    section.AddMapping(code, target);
}

const TVavezuPDFLibraryCMapSection* TVavezuPDFLibraryCMap::SectionWith(size_t inputSize, uint32_t code) const {
    for (const auto& section : FSections) {
        if ((inputSize == 0 || section.InputSize() == inputSize) && section.ContainsCode(code)) return &section;
    }
    return nullptr;
}

bool TVavezuPDFLibraryCMap::ContainsCode(size_t inputSize, uint32_t code) const {
    return FIdentityMapping || SectionWith(inputSize, code);
}

std::optional<std::string> TVavezuPDFLibraryCMap::GetMappingToByteArray(size_t inputSize, uint32_t code) const {
    for (const auto& section : FSections) {
        if (FIdentityMapping || section.InputSize() != inputSize) continue;
        for (const uint32_t candidate : {code, uint32_t{' '}}) {
            if (section.ContainsCode(candidate)) return std::string(section.GetMappingToByteArray(candidate));
        }
    }
    // An identity map skips every section and ends here, as does a size without a matching
    // section. Code 0x0041 becomes the bytes 00 41; input sizes other than two give nothing.
    if (inputSize != sizeof(uint16_t)) return std::nullopt;
    std::string bytes;
    AppendU16BE(bytes, code);
    return bytes;
}

uint16_t TVavezuPDFLibraryCMap::GetMappingToWord(size_t inputSize, uint32_t code) const {
    const auto* section = SectionWith(inputSize, code);
    return section ? section->GetMappingToWord(code) : 0;
}

std::u16string TVavezuPDFLibraryCMap::GetMappingToWideString(size_t inputSize, uint32_t code) const {
    const auto* section = SectionWith(inputSize, code);
    return section ? section->GetMappingToWideString(code) : std::u16string();
}

void TVavezuPDFLibraryCMap::SaveToStream(Stream& output) const {
    std::string count;
    AppendU32LE(count, FSections.size());
    output.Write(count);
    for (const auto& section : FSections) section.SaveToStream(output);
}

void TVavezuPDFLibraryCMap::LoadFromStream(Stream& input) {
    Clear();
    const std::string count = input.ReadUpTo(sizeof(uint32_t));
    // Sections are added one by one and no space is reserved from the count, so a huge count in
    // damaged data allocates nothing by itself.
    for (uint32_t left = ByteReader(count).U32LE(); left > 0; --left) FSections.emplace_back().LoadFromStream(input);
}

}  // namespace quorio::pdf
