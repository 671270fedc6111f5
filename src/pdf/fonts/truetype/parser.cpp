/*
 * Finds the tables of a font file and answers questions about its glyphs from them. Loading resets
 * the parser, reads the directory and keeps views of the tables that glyph lookups share; "head"
 * goes before "hhea" because it gives the scale. A glyph index leads through "loca" to a range of
 * "glyf", and through "hmtx" to a width. Character maps and glyph names are parsed at the first
 * request and kept in mutable members, so const methods fill them too.
 */
#include "pdf/fonts/truetype/parser.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/numbers.h"
#include "pdf/fonts/truetype/writer.h"

namespace quorio::pdf {
namespace {

constexpr size_t kTagSize = 4;
constexpr std::string_view kCffTag = "CFF ";

bool IsFontSignature(std::string_view tag) {
    // The length is given because the literal starts with a zero byte, at which a plain
    // string_view would end and be empty.
    return tag == std::string_view("\0\1\0\0", kTagSize) || tag == "true" || tag == "typ1" || tag == "OTTO";
}

}  // namespace

void TPDFTrueTypeParser::LoadFromString(std::string source, int fontIndex) {
    // The string moves into shared storage of its own, so the view taken of it stays good when the
    // parser is copied and the copy outlives this one.
    const auto owner = std::make_shared<const std::string>(std::move(source));
    LoadFromMemory(*owner, owner, fontIndex);
}

void TPDFTrueTypeParser::LoadFromMemory(std::string_view source, std::shared_ptr<const void> owner, int fontIndex) {
    *this = {};
    FOwner = std::move(owner);
    FData = source;
    try {
        ReadDirectory(fontIndex);
    } catch (const EReadError&) {
        // The entries before the cut still serve.
    }
    FheadTable = ReadHead(ReadTableRaw("head"));
    FmaxpTable = ReadMaxp(ReadTableRaw("maxp"));
    FhheaTable = ReadHhea(ReadTableRaw("hhea"), FheadTable.unitsPerEm);
    FcmapRaw = CmapTable();
    FCmapLocations = ReadCmapDirectory(FcmapRaw);
    FlocaRaw = ReadTableRaw("loca");
    FhmtxRaw = ReadTableRaw("hmtx");
    // Where the glyphs end is for "loca" to say, so a wrong length in the directory loses none of them.
    if (const auto* glyf = FindTable("glyf"))
        FglyfRaw = ByteReader(FData).SubClipped(glyf->offset, FData.size()).Data();
}

void TPDFTrueTypeParser::ReadDirectory(int fontIndex) {
    ByteReader reader(FData);
    std::string_view signature = reader.Take(kTagSize);
    if (signature == "ttcf") {
        reader.Skip(sizeof(uint32_t));  // the version
        const size_t fontCount = reader.U32BE();
        const ByteReader offsets(reader.Take(fontCount * sizeof(uint32_t)));
        FFontCollectionCount = static_cast<int>(fontCount);
        if (fontIndex < 0 || fontIndex >= FFontCollectionCount) fontIndex = 0;
        // Offsets in a collection count from the start of the file, as do the table offsets behind
        // them. Font 2 has its own at byte 8 of the list.
        reader.Seek(offsets.From(fontIndex * sizeof(uint32_t)).U32BE());
        signature = reader.Take(kTagSize);
    }
    if (!IsFontSignature(signature)) return;

    const int tableCount = reader.U16BE();
    reader.Skip(3 * sizeof(uint16_t));  // the search fields
    for (int i = 0; i < tableCount; ++i) {
        // Braces fix the order of evaluation from left to right, so the tag is read before the
        // checksum.
        TPDFTTDirectoryEntry entry{std::string(reader.Take(kTagSize)), reader.U32BE()};
        // ShiftTableOffsets patches the file here. In a single font the first entry gives 12 + 8 =
        // 20, and the next 36.
        entry.readPosition = reader.Position();
        entry.offset = reader.U32BE();
        entry.length = reader.U32BE();
        FTableDirectory.push_back(std::move(entry));
    }
}

const TPDFTTDirectoryEntry* TPDFTrueTypeParser::FindTable(std::string_view tagName) const {
    const auto entry = std::find_if(FTableDirectory.begin(), FTableDirectory.end(),
                                    [&](const TPDFTTDirectoryEntry& table) { return table.tagName == tagName; });
    return entry == FTableDirectory.end() ? nullptr : &*entry;
}

std::string_view TPDFTrueTypeParser::ReadTableRaw(std::string_view tagName) const {
    const TPDFTTDirectoryEntry* table = FindTable(tagName);
    return table ? ByteReader(FData).SubClipped(table->offset, table->length).Data() : std::string_view();
}

std::string_view TPDFTrueTypeParser::CmapTable() const {
    constexpr size_t kHeaderSize = 4;
    constexpr size_t kRecordSize = 8;
    constexpr int kFirstLongFormat = 8;
    const TPDFTTDirectoryEntry* table = FindTable("cmap");
    if (!table) return {};
    const std::string_view declared = ReadTableRaw("cmap");
    const ByteReader rest = ByteReader(FData).SubClipped(table->offset, FData.size());
    // Some writers give the table a length that cannot even hold its own records and subtables: then the subtables,
    // which say how long they are, are read wherever the records put them.
    const std::vector<CmapLocation> records = ReadCmapDirectory(rest.Data());
    // Formats below 8 keep a 16-bit length right after the format; later ones have two bytes
    // between and a 32-bit length. A format 4 subtable of 300 bytes at offset 28 needs a table of
    // at least 328.
    const auto fits = [&](const CmapLocation& record) {
        ByteReader subtable = rest.SubClipped(record.offset, rest.Size());
        if (!subtable.Has(2 * sizeof(uint32_t))) return record.offset <= declared.size();
        const bool isLong = subtable.U16BE() >= kFirstLongFormat;
        if (isLong) subtable.Skip(sizeof(uint16_t));
        const uint64_t length = isLong ? subtable.U32BE() : subtable.U16BE();
        return record.offset + length <= declared.size();
    };
    const bool holdsAll = kHeaderSize + records.size() * kRecordSize <= declared.size() &&
                          std::all_of(records.begin(), records.end(), fits);
    return holdsAll ? declared : rest.Data();
}

std::string_view TPDFTrueTypeParser::GetCFFData() const {
    return ReadTableRaw(kCffTag);
}

size_t TPDFTrueTypeParser::GetCFFDataPosition() const {
    const TPDFTTDirectoryEntry* table = FindTable(kCffTag);
    return table ? table->offset : 0;
}

TPDFTTpostTable TPDFTrueTypeParser::GetPostTable() const {
    return ReadPost(ReadTableRaw("post"));
}

TPDFTTOS2Table TPDFTrueTypeParser::GetOS2Table() const {
    return ReadOS2(ReadTableRaw("OS/2"));
}

TrueTypeNames TPDFTrueTypeParser::ReadNameTable() const {
    return ReadNames(ReadTableRaw("name"));
}

TPDFTTMetrics TPDFTrueTypeParser::GetMetrics() const {
    constexpr int kUsualCapHeight = 700;
    constexpr int kUsualStemWidth = 80;
    constexpr int kItalicStyle = 2;

    const auto scaled = [&](int fontUnits) { return ToThousandths(fontUnits, FheadTable.unitsPerEm); };
    const TPDFTTOS2Table os2 = GetOS2Table();
    const TPDFTTpostTable post = GetPostTable();
    const TPDFTTheadTable::Box& box = FheadTable.Bounds;
    // The "hhea" values go out unscaled here because ReadHhea was given the units per em at load.
    // MaxWidth is the width of the bounding box and not the widest advance: from -100 to 1100 in
    // an em of 1000 it is 1200.
    return {
        .Ascent = FhheaTable.Ascender,
        .CapHeight = scaled(os2.sCapHeight) != 0 ? scaled(os2.sCapHeight) : kUsualCapHeight,
        .Descent = FhheaTable.Descender,
        .ItalicAngle = post.version > 0 ? Round(post.italicAngle) : 0,
        .StemV = kUsualStemWidth,
        .BBoxLeft = scaled(box.xMin),
        .BBoxBottom = scaled(box.yMin),
        .BBoxRight = scaled(box.xMax),
        .BBoxTop = scaled(box.yMax),
        .IsFixedPitch = post.version > 0 && post.isFixedPitch != 0,
        .IsItalic = (FheadTable.macStyle & kItalicStyle) != 0,
        .AveWidth = scaled(os2.xAvgCharWidth),
        .MaxWidth = scaled(box.xMax) - scaled(box.xMin),
    };
}

// An index equal to the glyph count is allowed, since "loca" has one entry more than there are
// glyphs, to mark the end of the last.
std::optional<size_t> TPDFTrueTypeParser::GlyphOffset(int index) const {
    // 256 is the long format, 1, with its two bytes the wrong way round.
    constexpr int kLongOffsetsWithSwappedBytes = 256;
    if (index < 0 || index > GlyphCount()) return std::nullopt;
    const int format = FheadTable.indexToLocFormat;
    if (format != kShortGlyphOffsets && format != kLongGlyphOffsets && format != kLongOffsetsWithSwappedBytes) {
        return std::nullopt;
    }
    const size_t size = format == kShortGlyphOffsets ? sizeof(uint16_t) : sizeof(uint32_t);
    ByteReader entry = ByteReader(FlocaRaw).SubClipped(index * size, size);
    if (!entry.Has(size)) return std::nullopt;
    // Short entries hold half the offset: 150 stands for byte 300. A negative long entry becomes
    // 0.
    return format == kShortGlyphOffsets ? 2 * entry.U16BE() : std::max(entry.S32BE(), 0);
}

// The next entry of "loca" ends the glyph; two equal offsets mean a blank one. Testing `start`
// first also keeps `index + 1` from overflowing, because GlyphOffset refuses anything above the
// glyph count.
std::string_view TPDFTrueTypeParser::GetRawGlyphData(int index) const {
    const auto start = GlyphOffset(index);
    const auto next = start ? GlyphOffset(index + 1) : std::nullopt;
    if (!next || *next < *start) return {};
    return ByteReader(FglyfRaw).SubClipped(*start, *next - *start).Data();
}

// With offsets 500 and then 300, GetRawGlyphData gives nothing, while this reads from 500 to the
// end of "glyf" and lets the glyph's data set the length.
TPDFTTglyfTable TPDFTrueTypeParser::GetGlyphData(int index) const {
    const auto start = GlyphOffset(index);
    const auto next = start ? GlyphOffset(index + 1) : std::nullopt;
    // Some fonts store their glyphs out of order. Then only a glyph's own data tells where it ends.
    if (next && *next < *start) return ReadGlyph(ByteReader(FglyfRaw).SubClipped(*start, FglyfRaw.size()).Data());
    return ReadGlyph(GetRawGlyphData(index));
}

std::optional<HorizontalMetric> TPDFTrueTypeParser::GetHorizontalMetric(int index) const {
    constexpr size_t kPairSize = 4;
    const ByteReader hmtx(FhmtxRaw);
    const size_t pairCount = std::min<size_t>(FhheaTable.numberOfHMetrics, hmtx.Size() / kPairSize);
    if (index < 0 || pairCount == 0) return std::nullopt;

    // Glyphs beyond the pairs of advance and bearing share the last advance; their bearings follow the pairs.
    const auto glyph = static_cast<size_t>(index);
    // With 3 pairs, glyph 1 has its bearing at byte 6, and glyph 5 at 12 + 2 * 2 = 16 with the
    // advance of pair 2, at byte 8.
    const size_t bearing = glyph < pairCount ? glyph * kPairSize + 2 : pairCount * kPairSize + 2 * (glyph - pairCount);
    return HorizontalMetric{hmtx.From(std::min(glyph, pairCount - 1) * kPairSize).U16BE(),
                            hmtx.Contains(bearing, 2) ? hmtx.From(bearing).S16BE() : 0};
}

// Follows the first lending component from glyph to glyph; a chain that loops back on itself ends
// after 16 steps.
int TPDFTrueTypeParser::MetricsGlyph(int index) const {
    constexpr int kMostLendingDepth = 16;
    const auto lendsMetrics = [](const TPDFTTComposite& component) { return component.LendsMetrics(); };
    for (int depth = 0; depth < kMostLendingDepth; ++depth) {
        // Only a composite glyph, whose count of contours is negative, has components to read.
        const auto start = GlyphOffset(index);
        // A missing offset falls back to the end of "glyf", where no count can be read, so the
        // glyph keeps its own metrics. Reading two bytes first spares simple glyphs a full parse.
        ByteReader header = ByteReader(FglyfRaw).SubClipped(start.value_or(FglyfRaw.size()), sizeof(int16_t));
        if (!header.Has(sizeof(int16_t)) || header.S16BE() >= 0) break;
        const std::vector<TPDFTTComposite> components = GetGlyphData(index).Composites;
        const auto lender = std::find_if(components.begin(), components.end(), lendsMetrics);
        if (lender == components.end()) break;
        index = lender->glyphIndex;
    }
    return index;
}

int TPDFTrueTypeParser::GetWidth(int index) const {
    constexpr int kUnknownWidth = 750;
    const auto metric = GetHorizontalMetric(MetricsGlyph(index));
    return metric ? ToThousandths(metric->advanceWidth, FheadTable.unitsPerEm) : kUnknownWidth;
}

const TPDFTTEncodingRecord* TPDFTrueTypeParser::Getcmap(uint32_t offset) const {
    // Records that share an offset share one parsed map. The nodes of a std::map stay in place, so
    // pointers given out earlier survive later insertions.
    const auto [record, isNew] = FCmapsByOffset.try_emplace(offset);
    if (isNew) record->second = ReadCmapSubtable(FcmapRaw, offset, GlyphCount());
    return &record->second;
}

const TPDFTTEncodingRecord* TPDFTrueTypeParser::Findcmap(CmapId id) const {
    const auto last = std::find_if(FCmapLocations.rbegin(), FCmapLocations.rend(),
                                   [&](const CmapLocation& location) { return location.id == id; });
    return last == FCmapLocations.rend() ? nullptr : Getcmap(last->offset);
}

const TPDFTTEncodingRecord* TPDFTrueTypeParser::FindUnicodecmap() const {
    const auto last = std::find_if(FCmapLocations.rbegin(), FCmapLocations.rend(), [](const CmapLocation& location) {
        return location.id.platformID == kUnicodePlatform;
    });
    return last == FCmapLocations.rend() ? nullptr : Getcmap(last->offset);
}

const TPDFTTEncodingRecord* TPDFTrueTypeParser::FindWidestUnicodecmap() const {
    const TPDFTTEncodingRecord* full = Findcmap(kUnicodeFullCmap);
    return full ? full : Findcmap(kUnicodeBmpCmap);
}

UnicodeChars TPDFTrueTypeParser::GetUnicodeChars() const {
    const TPDFTTEncodingRecord* cmap = FindWidestUnicodecmap();
    if (!cmap) return {};

    // Indexed by glyph without a check, so entries must stay below GlyphCount(), the limit that
    // Getcmap hands to ReadCmapSubtable.
    std::vector<std::optional<char32_t>> firstCodes(GlyphCount());
    for (const auto& [code, glyph] : cmap->Entries) {
        // Code 0 gives way to a later code. With 32 and 160 on one glyph, 32 stays; with 0 and 13,
        // it is 13.
        if (firstCodes[glyph].value_or(0) == 0) firstCodes[glyph] = code;
    }
    UnicodeChars chars{.UnicodeToGlyph = cmap->Entries};
    for (size_t glyph = 0; glyph < firstCodes.size(); ++glyph) {
        if (firstCodes[glyph]) chars.GlyphToUnicode.push_back({*firstCodes[glyph], static_cast<uint16_t>(glyph)});
    }
    return chars;
}

const std::unordered_map<std::string_view, int>& TPDFTrueTypeParser::GlyphsByName() const {
    if (!FGlyphsByName) {
        const std::vector<std::string_view> names = ReadGlyphNames(ReadTableRaw("post"), GlyphCount());
        auto& glyphs = FGlyphsByName.emplace(names.size());
        for (int glyph = 0; glyph < GlyphCount(); ++glyph) {
            // A later glyph replaces an earlier one of the same name: for A, B, A the map holds A
            // at 2 and B at 1, so PostCount is 2.
            if (!names[glyph].empty()) glyphs[names[glyph]] = glyph;
        }
    }
    return *FGlyphsByName;
}

int TPDFTrueTypeParser::PostCount() const {
    return static_cast<int>(GlyphsByName().size());
}

std::optional<int> TPDFTrueTypeParser::HasPostName(std::string_view charName) const {
    const auto glyph = GlyphsByName().find(charName);
    if (glyph == GlyphsByName().end()) return std::nullopt;
    return glyph->second;
}

// The directory must lie at the start of `source`. An entry at 5200 with `offset` 5000 becomes
// 200; an `offset` above a table's own would wrap around.
void ShiftTableOffsets(std::string& source, uint32_t offset) {
    TPDFTrueTypeParser parser;
    parser.LoadFromMemory(source);
    for (const TPDFTTDirectoryEntry& entry : parser.TableDirectory()) {
        // Four bytes replace four, so the text does not move under the parser that views it.
        PatchBE(source, entry.readPosition, entry.offset - offset, sizeof(entry.offset));
    }
}

}  // namespace quorio::pdf
