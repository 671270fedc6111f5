#include "pdf/fonts/truetype/subsetter.h"

#include <algorithm>
#include <optional>

#include "base/bytes.h"
#include "pdf/fonts/truetype/writer.h"

namespace quorio::pdf {
namespace {

/// In a 16-bit character map this code marks the end and shows no glyph.
constexpr char32_t kEndOfSegments = 0xFFFF;

/// The glyphs of a subset. A glyph's position in `sourceGlyphs` is its new index.
struct GlyphList {
    std::vector<int> sourceGlyphs;
    std::vector<int> newIndexes;  ///< By source glyph; 0 for one that is left out.
};

bool HasTrueTypeOutlines(const TPDFTrueTypeParser& source) {
    return source.GlyphCount() > 0 && source.FindTable("glyf") && !source.ReadTableRaw("loca").empty() &&
           source.GetHorizontalMetric(0).has_value();
}

/// Each character with its glyph in the source, 0 where it has none.
std::vector<CodeAndGlyph> MapCharacters(const TPDFTrueTypeParser& source, std::u32string_view characters) {
    const TPDFTTEncodingRecord* cmap = source.FindWidestUnicodecmap();
    std::vector<CodeAndGlyph> mapped;
    for (const char32_t code : characters) {
        mapped.push_back({code, static_cast<uint16_t>(cmap ? cmap->Find(code).value_or(0) : 0)});
    }
    return mapped;
}

GlyphList BuildGlyphList(const TPDFTrueTypeParser& source, const std::vector<CodeAndGlyph>& characters) {
    struct Entry {
        int glyph;
        std::optional<char32_t> code;  ///< The character that brought the glyph in.
    };
    std::vector<Entry> entries;
    std::vector<bool> listed(source.GlyphCount());
    const auto add = [&](Entry entry) {
        if (entry.glyph >= source.GlyphCount() || listed[entry.glyph]) return;
        listed[entry.glyph] = true;
        entries.push_back(entry);
    };

    add({0});
    for (const auto& [code, glyph] : characters) add({glyph, code});
    // The list grows while it is walked, which reaches the components of components.
    for (size_t i = 0; i < entries.size(); ++i) {  // NOLINT(modernize-loop-convert): add() moves the entries
        for (const TPDFTTComposite& component : source.GetGlyphData(entries[i].glyph).Composites)
            add({component.glyphIndex});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& left, const Entry& right) { return left.code < right.code; });

    GlyphList list{.newIndexes = std::vector<int>(source.GlyphCount())};
    for (const Entry& entry : entries) {
        list.newIndexes[entry.glyph] = static_cast<int>(list.sourceGlyphs.size());
        list.sourceGlyphs.push_back(entry.glyph);
    }
    return list;
}

/// A glyph's bytes with its components renumbered.
std::string CopyGlyph(const TPDFTrueTypeParser& source, int glyph, const GlyphList& list) {
    std::string data(source.GetRawGlyphData(glyph));
    for (const TPDFTTComposite& component : ReadGlyph(data).Composites) {
        // The missing-glyph shape must not stand in for a component that the font lacks.
        if (component.glyphIndex >= source.GlyphCount()) return {};
        PatchBE(data, component.indexOffset, list.newIndexes[component.glyphIndex], 2);
    }
    return data;
}

/// Adds "glyf", "loca" and "head", which says how wide the offsets in "loca" are.
void AddOutlines(TPDFTrueTypeWriter& writer, const TPDFTrueTypeParser& source, const GlyphList& list) {
    constexpr size_t kShortOffsetLimit = 0x20000;
    std::string glyf;
    std::vector<size_t> offsets{0};
    for (const int glyph : list.sourceGlyphs) {
        glyf += CopyGlyph(source, glyph, list);
        PadToWord(glyf);
        offsets.push_back(glyf.size());
    }
    const bool isShort = glyf.size() < kShortOffsetLimit;
    std::string loca;
    for (const size_t offset : offsets) isShort ? AppendU16BE(loca, offset / 2) : AppendU32BE(loca, offset);
    TPDFTTheadTable head = source.GetHeadTable();
    head.indexToLocFormat = isShort ? kShortGlyphOffsets : kLongGlyphOffsets;

    writer.AddTable("glyf", std::move(glyf));
    writer.AddTable("loca", std::move(loca));
    writer.AddTable("head", BuildHeadTable(head));
}

/// The ascender and descender of "hhea" made to span one em from the typographic descender, with no gap.
void SpanEmFromDescender(std::string& hhea, const TPDFTrueTypeParser& source) {
    constexpr size_t kAscenderPosition = 4;
    constexpr size_t kDescenderPosition = 6;
    constexpr size_t kLineGapPosition = 8;
    const TPDFTTOS2Table os2 = source.GetOS2Table();
    if (os2.version == TPDFTTOS2Table::kAbsent || hhea.size() < kLineGapPosition + 2) return;
    const int em = source.GetHeadTable().unitsPerEm;
    const int descender = std::min(std::abs(os2.sTypoDescender), em);
    PatchBE(hhea, kAscenderPosition, static_cast<uint16_t>(em - descender), 2);
    PatchBE(hhea, kDescenderPosition, static_cast<uint16_t>(-descender), 2);
    PatchBE(hhea, kLineGapPosition, 0, 2);
}

/// Adds "hmtx" and "hhea", which says how many glyphs have an advance of their own; the rest share the last one.
/// A composite glyph that takes the advance of a component gets it in the table, where readers that measure text by
/// the program look, so that the program and the font's widths agree.
void AddMetrics(TPDFTrueTypeWriter& writer, const TPDFTrueTypeParser& source, const GlyphList& list, bool emLines,
                int leastAdvance) {
    const int em = source.GetHeadTable().unitsPerEm;
    constexpr int kThousandths = 1000;
    const int least = std::clamp(leastAdvance * em / kThousandths, 0, int{UINT16_MAX});
    std::vector<HorizontalMetric> metrics;
    for (const int glyph : list.sourceGlyphs) {
        HorizontalMetric metric = source.GetHorizontalMetric(glyph).value();
        metric.advanceWidth = source.GetHorizontalMetric(source.MetricsGlyph(glyph)).value().advanceWidth;
        metric.advanceWidth = std::max(metric.advanceWidth, least);
        metrics.push_back(metric);
    }
    size_t advanceCount = metrics.size();
    while (advanceCount > 1 && metrics[advanceCount - 2].advanceWidth == metrics.back().advanceWidth) --advanceCount;

    std::string hmtx;
    for (size_t i = 0; i < metrics.size(); ++i) {
        if (i < advanceCount) AppendU16BE(hmtx, metrics[i].advanceWidth);
        AppendU16BE(hmtx, metrics[i].leftSideBearing);
    }
    std::string hhea(source.ReadTableRaw("hhea").substr(0, TPDFTThheaTable::kMetricCountPosition));
    if (emLines) SpanEmFromDescender(hhea, source);
    AppendU16BE(hhea, advanceCount);

    writer.AddTable("hmtx", std::move(hmtx));
    writer.AddTable("hhea", std::move(hhea));
}

constexpr size_t kSegmentsHeaderSize = 16;
constexpr size_t kSegmentSize = 8;

/// A subtable of format 4 with one segment for each character.
std::string BuildSegments(std::vector<CodeAndGlyph> segments) {
    segments.push_back({kEndOfSegments, 0});
    std::string table;
    AppendU16BE(table, 4);
    AppendU16BE(table, kSegmentsHeaderSize + kSegmentSize * segments.size());
    AppendU16BE(table, 0);  // the language
    AppendU16BE(table, 2 * segments.size());
    AppendSearchFields(table, segments.size(), 2);
    for (const CodeAndGlyph& segment : segments) AppendU16BE(table, segment.code);
    AppendU16BE(table, 0);  // padding between the last and the first codes
    for (const CodeAndGlyph& segment : segments) AppendU16BE(table, segment.code);
    for (const CodeAndGlyph& segment : segments) AppendU16BE(table, segment.glyph - segment.code);
    table.append(2 * segments.size(), '\0');  // no segment has a list of glyphs
    return table;
}

/// A subtable of format 12 with one group for each character.
std::string BuildGroups(const std::vector<CodeAndGlyph>& groups) {
    constexpr size_t kHeaderSize = 16;
    constexpr size_t kGroupSize = 12;
    std::string table;
    AppendU16BE(table, 12);
    AppendU16BE(table, 0);
    AppendU32BE(table, kHeaderSize + kGroupSize * groups.size());
    AppendU32BE(table, 0);  // the language
    AppendU32BE(table, groups.size());
    for (const auto& [code, glyph] : groups) {
        AppendU32BE(table, code);
        AppendU32BE(table, code);
        AppendU32BE(table, glyph);
    }
    return table;
}

std::string GenerateCmap(std::vector<CodeAndGlyph> characters) {
    constexpr size_t kMaxSegments = (UINT16_MAX - kSegmentsHeaderSize) / kSegmentSize - 1;
    constexpr size_t kHeaderSize = 4;
    constexpr size_t kRecordSize = 8;

    std::erase_if(characters, [](const CodeAndGlyph& entry) { return entry.code == 0 || entry.glyph == 0; });
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    std::vector<CodeAndGlyph> narrow(
        characters.begin(), std::lower_bound(characters.begin(), characters.end(), CodeAndGlyph{kEndOfSegments}));
    narrow.resize(std::min(narrow.size(), kMaxSegments));

    std::vector<std::pair<CmapId, std::string>> subtables{{kUnicodeBmpCmap, BuildSegments(narrow)}};
    if (narrow.size() < characters.size()) subtables.emplace_back(kUnicodeFullCmap, BuildGroups(characters));

    std::string header;
    std::string body;
    AppendU16BE(header, 0);  // the version
    AppendU16BE(header, subtables.size());
    for (const auto& [id, subtable] : subtables) {
        AppendU16BE(header, id.platformID);
        AppendU16BE(header, id.encodingID);
        AppendU32BE(header, kHeaderSize + kRecordSize * subtables.size() + body.size());
        body += subtable;
    }
    return header + body;
}

}  // namespace

TrueTypeSubset SubsetByCharacters(const TPDFTrueTypeParser& source, std::u32string_view characters) {
    return SubsetByGlyphs(source, MapCharacters(source, characters));
}

TrueTypeSubset SubsetByGlyphs(const TPDFTrueTypeParser& source, std::vector<CodeAndGlyph> mapped, bool emLines,
                              int leastAdvance) {
    TrueTypeSubset subset;
    if (!HasTrueTypeOutlines(source)) return subset;

    const GlyphList list = BuildGlyphList(source, mapped);
    for (CodeAndGlyph& character : mapped) {
        subset.Widths.push_back(character.glyph == 0 ? 0 : std::max(source.GetWidth(character.glyph), leastAdvance));
        character.glyph = static_cast<uint16_t>(list.newIndexes[character.glyph]);
        subset.Glyphs.push_back(character.glyph);
    }

    TPDFTrueTypeWriter writer;
    AddOutlines(writer, source, list);
    AddMetrics(writer, source, list, emLines, leastAdvance);
    writer.AddTable("cmap", GenerateCmap(std::move(mapped)));
    std::string maxp(source.ReadTableRaw("maxp"));
    PatchBE(maxp, TPDFTTmaxpTable::kGlyphCountPosition, list.sourceGlyphs.size(), 2);
    writer.AddTable("maxp", std::move(maxp));
    for (const char* tag : {"cvt ", "prep", "fpgm", "name"})
        writer.AddTable(tag, std::string(source.ReadTableRaw(tag)));
    subset.Font = writer.SaveToString();
    return subset;
}

}  // namespace quorio::pdf
