/*
 * Reads ToUnicode CMaps into a list of entries and writes such lists out again. For reading,
 * ScanCMap delivers raw entries, the usable ones go into FEntries, and FPositions maps codes to
 * indexes in that list. For writing, entries may first be merged, are then formatted into blocks,
 * and WriteToUnicodeCMap puts the frame around them; BuildToUnicodeCMap runs the formatting and
 * framing in one call.
 */
#include "pdf/fonts/cmaps/to_unicode.h"

#include <algorithm>

#include "base/text.h"
#include "base/unicode.h"
#include "pdf/fonts/cmaps/cmap_scanner.h"

namespace quorio::pdf {
namespace {

constexpr uint32_t kLastCode = 0xFFFF;
constexpr int kDigitsPerUnit = 4;

/// Empty for a token that is no hexadecimal string.
std::u16string DisplayText(std::string_view target) {
    if (!IsHexToken(target)) return {};
    const auto units = ParseHexUnits(target);
    // Going on from here means a hexadecimal token with fewer than four digits, which made no
    // whole unit. Its number then serves as the unit, so "<41>" reads like "<0041>".
    if (!units || !units->empty()) return units.value_or(u"");
    const auto shortUnit = ParseCode(target);
    return shortUnit ? std::u16string(1, static_cast<char16_t>(*shortUnit)) : u"";
}

bool Continues(const TPDFCMapEntry& range, const TPDFCMapEntry& next) {
    // The sum is an int, so nothing follows 0xFFFF. Codes 00FF and 0100 stay apart because their
    // high bytes differ. TextOf keeps the length of the range's text, so a match with a one-unit
    // text means that the range has one unit too: 0041 to 0042 from "a" goes on with 0043 as "c".
    return next.StartCode == range.EndCode + 1 && next.EndCode >> 8 == range.EndCode >> 8 &&
           next.ResultCodes.size() == 1 && next.ResultCodes == range.TextOf(next.StartCode);
}

std::string FormatEntry(const TPDFCMapEntry& entry, const ToUnicodeLayout& layout) {
    std::string line = "<" + IntToHex(entry.StartCode, layout.CodeDigits) + "> <";
    // Without AsRanges the end code is not written, so such entries must each hold a single code.
    if (layout.AsRanges) line += IntToHex(entry.EndCode, layout.CodeDigits) + "> <";
    for (const char16_t unit : entry.ResultCodes) line += IntToHex(unit, kDigitsPerUnit);
    return line + ">";
}

}  // namespace

std::u16string TPDFCMapEntry::TextOf(int code) const {
    std::u16string text = ResultCodes;
    // For a range that starts at 0x41 with the text "fa", code 0x43 gives "fc": the units before
    // the last stay as they are.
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
        // The first code space range alone decides FSingleByte; later ones change nothing.
        if (entry.Kind == CMapBlock::Codespace && !hasCodespace) {
            hasCodespace = true;
            map.FSingleByte = entry.IsSingleByte;
        }
        // Entries ahead of the first code space are dropped, and so are the code space ranges
        // themselves, as `wanted` is never Codespace. The limit makes the casts to uint16_t below
        // lossless.
        if (!hasCodespace || entry.Kind != wanted || std::max(*entry.First, *entry.Last) > kLastCode) return;
        std::u16string units = DisplayText(entry.Target);
        if (units.empty()) return;
        // The size before push_back is the index that the new entry will get, so these two steps
        // must keep their order.
        map.FPositions.Add(*entry.First, *entry.Last, static_cast<int>(map.FEntries.size()));
        map.FEntries.push_back(
            {static_cast<uint16_t>(*entry.First), static_cast<uint16_t>(*entry.Last), std::move(units)});
    });
    return map;
}

std::u16string TPDFCMap::TextOf(int code) const {
    // A negative code turns into a huge unsigned one, beyond the last code that was let in, and so
    // finds nothing.
    const auto position = FPositions.Find(code);
    return position ? FEntries[*position].TextOf(code) : u"";
}

void TPDFCMap::ApplyDisplayCMap(TPDFCharsetWide& table) const {
    CodeRangeMap lastEntries;
    // CodeRangeMap favours what was added first, so adding from the back lets the last entry win.
    // Codes without an entry keep the text that the table already has.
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
        // Comparison is with the last merged entry alone, so the order of the input matters and
        // entries that are not neighbours stay apart.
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
        // With 100 entries per block, 250 entries make blocks of 100, 100 and 50. EntriesPerBlock
        // must be at least 1, as the loop ends by using up the entries.
        const size_t count = std::min(entries.size(), layout.EntriesPerBlock);
        addLine(std::to_string(count) + " begin" + keyword);
        for (const TPDFCMapEntry& entry : entries.first(count)) addLine(FormatEntry(entry, layout));
        addLine("end" + keyword);
        entries = entries.subspan(count);
    }
    return text;
}

std::string WriteToUnicodeCMap(const ToUnicodeFrame& frame, std::string_view blocks) {
    std::string text;
    const auto line = [&](std::string_view words) { text.append(words).append("\n"); };
    const auto gap = [&] {
        if (frame.Spaced) line("");
    };
    const std::string name(frame.Name);
    const std::string registry(frame.Registry);
    const std::string ordering(frame.Ordering);
    const std::string indent = frame.SystemInfoIndented ? "  " : "";
    constexpr std::string_view kResource = "%!PS-Adobe-3.0 Resource-CMap";
    // The CR is appended directly, since `line` would end the text with LF. It also stays alone
    // under Crlf, where just the LFs are replaced.
    if (frame.Start == ToUnicodeFrame::Opening::Line) text.append(kResource).append("\r");
    if (frame.Start == ToUnicodeFrame::Opening::Comments) {
        line(kResource);
        line("%%DocumentNeededResources: ProcSet (CIDInit)");
        line("%%IncludeResource: ProcSet (CIDInit)");
        line("%%BeginResource: CMap (" + name + ")");
        line("%%Title: (" + name + " " + registry + " " + ordering + " 0)");
        line("%%EndComments");
    }
    line("/CIDInit /ProcSet findresource begin");
    line("12 dict begin");
    gap();
    line("begincmap");
    if (frame.SystemInfoInline) {
        line("/CIDSystemInfo");
        line("<< /Registry (" + registry + ")");
        line("/Ordering (" + ordering + ")");
        line("/Supplement 0");
        line(">> def");
    } else {
        line("/CIDSystemInfo 3 dict dup begin");
        line(indent + "/Registry (" + registry + ") def");
        line(indent + "/Ordering (" + ordering + ") def");
        line(indent + "/Supplement 0 def");
        line("end def");
    }
    gap();
    line("/CMapName /" + name + " def");
    if (frame.Versioned) line("/CMapVersion 1.000 def");
    line("/CMapType 2 def");
    gap();
    if (frame.WritingMode) line("/WMode 0 def");
    gap();
    line("1 begincodespacerange");
    line(frame.CodeSpace);
    line("endcodespacerange");
    text += blocks;
    if (frame.GapAfterBlocks) line("");
    line("endcmap");
    line(frame.Spaced ? "CMapName currentdict /CMap\ndefineresource pop"
                      : "CMapName currentdict /CMap defineresource pop");
    line("end");
    line("end");
    if (frame.Closed) text += "%%EndResource\n%%EOF\n";
    // The replacement covers the blocks and the line break inside the "defineresource" text as
    // well. Blocks must therefore come with bare LF, or their lines would end in CR CR LF.
    if (frame.Crlf) return ReplaceAll(text, "\n", "\r\n");
    text.pop_back();
    return text;
}

std::string BuildToUnicodeCMap(std::span<const uint16_t> glyphs, std::span<const char32_t> codePoints) {
    // Glyphs or code points without a partner at the same position are left out.
    std::vector<TPDFCMapEntry> entries(std::min(glyphs.size(), codePoints.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].StartCode = entries[i].EndCode = glyphs[i];
        AppendUtf16(entries[i].ResultCodes, codePoints[i]);
    }
    const ToUnicodeFrame frame{.Registry = "Quorio",
                               .Ordering = "Unicode",
                               .Name = "Quorio-Unicode-000",
                               .SystemInfoIndented = true,
                               .GapAfterBlocks = false,
                               .Closed = true,
                               .Crlf = true};
    // The default layout writes bfchar blocks, which lose nothing here because each entry holds
    // one code.
    return WriteToUnicodeCMap(frame, FormatToUnicodeBlocks(entries, {}));
}

}  // namespace quorio::pdf
