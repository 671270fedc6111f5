#include "pdf/fonts/cmaps/to_unicode.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "pdf/fonts/cmaps/cmap_scanner.h"

namespace quorio::pdf {
namespace {

constexpr uint32_t kLastCode = 0xFFFF;
constexpr int kDigitsPerUnit = 4;

constexpr std::string_view kCMapHead = R"(%!PS-Adobe-3.0 Resource-CMap
%%DocumentNeededResources: ProcSet (CIDInit)
%%IncludeResource: ProcSet (CIDInit)
%%BeginResource: CMap (Quorio-Unicode-000)
%%Title: (Quorio-Unicode-000 Quorio Unicode 0)
%%EndComments
/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/CIDSystemInfo 3 dict dup begin
  /Registry (Quorio) def
  /Ordering (Unicode) def
  /Supplement 0 def
end def
/CMapName /Quorio-Unicode-000 def
/CMapType 2 def
/WMode 0 def
1 begincodespacerange
<0000> <FFFF>
endcodespacerange
)";

constexpr std::string_view kCMapTail = R"(endcmap
CMapName currentdict /CMap defineresource pop
end
end
%%EndResource
%%EOF
)";

/// Empty for a token that is no hexadecimal string.
std::u16string DisplayText(std::string_view target) {
    if (!IsHexToken(target)) return {};
    const auto units = ParseHexUnits(target);
    if (!units || !units->empty()) return units.value_or(u"");
    const auto shortUnit = ParseCode(target);
    return shortUnit ? std::u16string(1, static_cast<char16_t>(*shortUnit)) : u"";
}

bool Continues(const TPDFCMapEntry& range, const TPDFCMapEntry& next) {
    return next.StartCode == range.EndCode + 1 && next.EndCode >> 8 == range.EndCode >> 8 &&
           next.ResultCodes.size() == 1 && next.ResultCodes == range.TextOf(next.StartCode);
}

std::string FormatEntry(const TPDFCMapEntry& entry, const ToUnicodeLayout& layout) {
    std::string line = "<" + IntToHex(entry.StartCode, layout.CodeDigits) + "> <";
    if (layout.AsRanges) line += IntToHex(entry.EndCode, layout.CodeDigits) + "> <";
    for (const char16_t unit : entry.ResultCodes) line += IntToHex(unit, kDigitsPerUnit);
    return line + ">";
}

}  // namespace

std::u16string TPDFCMapEntry::TextOf(int code) const {
    std::u16string text = ResultCodes;
    if (!text.empty()) text.back() += code - StartCode;
    return text;
}

TPDFCMap TPDFCMap::ReadToUnicodeRanges(std::string_view text) {
    // Some writers put the characters into CID blocks.
    const CMapBlock wanted = Contains(text, "beginbf") ? CMapBlock::Text : CMapBlock::CID;
    TPDFCMap map;
    bool hasCodespace = false;
    ScanCMap(text, [&](const CMapEntry& entry) {
        if (!entry.First || !entry.Last) return;
        if (entry.Kind == CMapBlock::Codespace && !hasCodespace) {
            hasCodespace = true;
            map.FSingleByte = entry.IsSingleByte;
        }
        if (!hasCodespace || entry.Kind != wanted || std::max(*entry.First, *entry.Last) > kLastCode) return;
        std::u16string units = DisplayText(entry.Target);
        if (units.empty()) return;
        map.FPositions.Add(*entry.First, *entry.Last, static_cast<int>(map.FEntries.size()));
        map.FEntries.push_back(
            {static_cast<uint16_t>(*entry.First), static_cast<uint16_t>(*entry.Last), std::move(units)});
    });
    return map;
}

std::u16string TPDFCMap::TextOf(int code) const {
    const auto position = FPositions.Find(code);
    return position ? FEntries[*position].TextOf(code) : u"";
}

void TPDFCMap::ApplyDisplayCMap(TPDFCharsetWide& table) const {
    CodeRangeMap lastEntries;
    for (int i = static_cast<int>(FEntries.size()) - 1; i >= 0; --i) {
        if (FEntries[i].StartCode < kSimpleCodeCount) lastEntries.Add(FEntries[i].StartCode, FEntries[i].EndCode, i);
    }
    for (int code = 0; code < kSimpleCodeCount; ++code) {
        if (const auto position = lastEntries.Find(code)) table[code] = FEntries[*position].TextOf(code);
    }
}

std::vector<TPDFCMapEntry> MergeToUnicodeRanges(std::span<const TPDFCMapEntry> entries) {
    std::vector<TPDFCMapEntry> merged;
    for (const TPDFCMapEntry& entry : entries) {
        if (!merged.empty() && Continues(merged.back(), entry)) {
            merged.back().EndCode = entry.EndCode;
        } else {
            merged.push_back(entry);
        }
    }
    return merged;
}

std::string FormatToUnicodeBlocks(std::span<const TPDFCMapEntry> entries, const ToUnicodeLayout& layout) {
    const std::string keyword = layout.AsRanges ? "bfrange" : "bfchar";
    std::string text;
    const auto addLine = [&](const std::string& line) { text.append(line).append(layout.LineEnd); };
    while (!entries.empty()) {
        const size_t count = std::min(entries.size(), layout.EntriesPerBlock);
        addLine(std::to_string(count) + " begin" + keyword);
        for (const TPDFCMapEntry& entry : entries.first(count)) addLine(FormatEntry(entry, layout));
        addLine("end" + keyword);
        entries = entries.subspan(count);
    }
    return text;
}

std::string BuildToUnicodeCMap(std::span<const uint16_t> glyphs, std::span<const char32_t> codePoints) {
    std::vector<TPDFCMapEntry> entries(std::min(glyphs.size(), codePoints.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].StartCode = entries[i].EndCode = glyphs[i];
        AppendUtf16(entries[i].ResultCodes, codePoints[i]);
    }
    const std::string text = std::string(kCMapHead).append(FormatToUnicodeBlocks(entries, {})).append(kCMapTail);
    return ReplaceAll(text, "\n", "\r\n");
}

}  // namespace quorio::pdf
