#include "pdf/fonts/truetype/cmap_table.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/unicode.h"

namespace quorio::pdf {
namespace {

constexpr int kByteCodes = 256;
constexpr size_t kWordCodes = 0x10000;

using Entries = std::vector<CodeAndGlyph>;

bool ByCode(const CodeAndGlyph& left, const CodeAndGlyph& right) {
    return left.code < right.code;
}

/// Formats 0 and 6: one glyph number of `glyphSize` bytes for each code of a range.
void ReadGlyphRun(ByteReader& reader, char32_t firstCode, size_t count, size_t glyphSize, Entries& entries) {
    for (size_t i = 0; i < count && reader.Has(glyphSize); ++i) {
        entries.push_back({static_cast<char32_t>(firstCode + i), static_cast<uint16_t>(reader.UIntBE(glyphSize))});
    }
}

/// Format 4: four parallel arrays describe ranges of codes. A range either adds a number to the code, or points from
/// its place in the fourth array to a list of glyphs further on.
void ReadSegments(ByteReader& reader, size_t length, Entries& entries) {
    const size_t arraySize = reader.U16BE() & ~1U;
    reader.Skip(3 * sizeof(uint16_t));  // the search fields
    ByteReader endCodes(reader.Take(arraySize));
    reader.Skip(sizeof(uint16_t));
    ByteReader startCodes(reader.Take(arraySize));
    ByteReader deltas(reader.Take(arraySize));
    const size_t glyphListsStart = reader.Position() + arraySize;
    const ByteReader subtable = reader.SubClipped(0, length);

    while (!endCodes.AtEnd()) {
        // The last code only marks the end of the arrays.
        const size_t endCode = std::min<size_t>(endCodes.U16BE(), kWordCodes - 2);
        const size_t startCode = startCodes.U16BE();
        const uint16_t delta = deltas.U16BE();
        const size_t origin = reader.Position();
        const size_t rangeOffset = reader.U16BE() & ~1U;
        for (size_t code = startCode; code <= endCode && entries.size() < kWordCodes; ++code) {
            size_t glyph = code + delta;
            if (rangeOffset != 0) {
                const size_t position = origin + rangeOffset + 2 * (code - startCode);
                const bool listed = position >= glyphListsStart && subtable.Contains(position, 2);
                glyph = listed ? subtable.From(position).U16BE() : 0;
                if (glyph != 0) glyph += delta;
            }
            entries.push_back({static_cast<char32_t>(code), static_cast<uint16_t>(glyph)});
        }
    }
}

/// Format 12: ranges of codes that map to ranges of glyphs.
void ReadGroups(ByteReader& reader, uint32_t numGlyphs, Entries& entries) {
    for (uint32_t groups = reader.U32BE(); groups > 0; --groups) {
        char32_t code = reader.U32BE();
        const char32_t endCode = std::min<char32_t>(reader.U32BE(), kLastCodePoint);
        uint32_t glyph = reader.U32BE();
        while (code <= endCode && glyph < numGlyphs && entries.size() <= kLastCodePoint) {
            entries.push_back({code++, static_cast<uint16_t>(glyph++)});
        }
    }
}

void ReadEntries(ByteReader reader, int numGlyphs, TPDFTTEncodingRecord& record) {
    record.format = reader.U16BE();
    const size_t length = reader.U16BE();
    reader.Skip(record.format > 6 ? 2 * sizeof(uint32_t) : sizeof(uint16_t));  // a long length, and the language
    switch (record.format) {
        case 0: ReadGlyphRun(reader, 0, kByteCodes, 1, record.Entries); break;
        case 4: ReadSegments(reader, length, record.Entries); break;
        case 6: {
            const char32_t firstCode = reader.U16BE();
            ReadGlyphRun(reader, firstCode, reader.U16BE(), 2, record.Entries);
            break;
        }
        case 12: ReadGroups(reader, numGlyphs, record.Entries); break;
        default: break;
    }
}

}  // namespace

std::optional<int> TPDFTTEncodingRecord::Find(char32_t code) const {
    const auto entry = std::lower_bound(Entries.begin(), Entries.end(), CodeAndGlyph{code}, ByCode);
    if (entry == Entries.end() || entry->code != code) return std::nullopt;
    return entry->glyph;
}

// The codes that end in `byte` are looked for from the lowest, but only under the high bytes that the map has: a map
// of symbols puts all its codes behind one high byte, which would otherwise be reached after hundreds of searches.
std::optional<int> TPDFTTEncodingRecord::FindByLowByte(int byte) const {
    if (byte < 0 || byte >= kByteCodes) return std::nullopt;
    const auto lowByte = static_cast<char32_t>(byte);
    auto entry = Entries.begin();
    for (char32_t high = 0; high < kByteCodes;) {
        const char32_t code = high << 8 | lowByte;
        entry = std::lower_bound(entry, Entries.end(), CodeAndGlyph{code}, ByCode);
        if (entry == Entries.end()) break;
        if (entry->code == code) return entry->glyph;
        // No code lies between the two, so the next that ends in `byte` is the first at or after this entry's.
        high = (entry->code >> 8) + ((entry->code & 0xFF) > lowByte ? 1 : 0);
    }
    return std::nullopt;
}

std::vector<CmapLocation> ReadCmapDirectory(std::string_view table) {
    constexpr size_t kHeaderSize = 4;
    constexpr size_t kRecordSize = 8;
    std::vector<CmapLocation> locations;
    ByteReader reader(table);
    if (!reader.Has(kHeaderSize)) return locations;
    reader.Skip(2);  // the version
    for (int count = reader.U16BE(); count > 0 && reader.Has(kRecordSize); --count) {
        locations.push_back({{reader.U16BE(), reader.U16BE()}, reader.U32BE()});
    }
    return locations;
}

TPDFTTEncodingRecord ReadCmapSubtable(std::string_view table, uint32_t offset, int numGlyphs) {
    TPDFTTEncodingRecord record;
    try {
        ReadEntries(ByteReader(table).From(offset), numGlyphs, record);
    } catch (const EReadError&) {
        // The entries before the cut still serve.
    }
    Entries& entries = record.Entries;
    std::erase_if(entries, [&](const CodeAndGlyph& entry) { return entry.glyph >= numGlyphs; });
    if (!std::is_sorted(entries.begin(), entries.end(), ByCode))
        std::stable_sort(entries.begin(), entries.end(), ByCode);
    return record;
}

}  // namespace quorio::pdf
