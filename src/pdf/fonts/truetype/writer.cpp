/*
 * Builds a TrueType file in memory: header and directory in front, then the tables, each padded to
 * whole words. Adding a table already puts it in its place, so saving only walks the list, notes
 * where each one lands, and writes the directory afterwards over the space kept for it. The
 * adjustment in "head" comes last, because it depends on the sum of the whole file, directory
 * included.
 */
#include "pdf/fonts/truetype/writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>

#include "base/byte_reader.h"
#include "base/numbers.h"

namespace quorio::pdf {
namespace {

constexpr size_t kWordSize = 4;
constexpr size_t kHeaderSize = 12;
constexpr size_t kEntrySize = 16;
constexpr uint32_t kTrueTypeVersion = 0x00010000;

/// The "head" table has a field that brings the checksum of the whole file to this value.
constexpr uint32_t kFileChecksum = 0xB1B0AFBA;
constexpr size_t kAdjustmentPosition = 8;

/// The order in which a font loader needs the tables. Any other table comes after them.
constexpr std::array<std::string_view, 24> kTableDataOrder = {
    "head", "hhea", "maxp", "OS/2", "hmtx", "LTSH", "VDMX", "hdmx", "cmap", "fpgm", "prep", "cvt ",
    "loca", "glyf", "kern", "name", "post", "gasp", "PCLT", "GDEF", "GPOS", "GSUB", "JSTF", "DSIG"};

ptrdiff_t DataRank(std::string_view tag) {
    // An unlisted tag gets 24, one more than the rank of the last listed tag.
    return std::find(kTableDataOrder.begin(), kTableDataOrder.end(), tag) - kTableDataOrder.begin();
}

struct Placement {
    uint32_t checksum = 0;
    size_t offset = 0;
    size_t length = 0;
};

/// By tag, which is the order of the directory.
using Placements = std::multimap<std::string_view, Placement>;

// Must fill exactly the space that SaveToString keeps, 12 bytes and 16 for each entry, so tags
// need to be four bytes long.
std::string BuildDirectory(const Placements& placements) {
    std::string directory;
    AppendU32BE(directory, kTrueTypeVersion);
    AppendU16BE(directory, placements.size());
    AppendSearchFields(directory, placements.size(), kEntrySize);
    for (const auto& [tag, placement] : placements) {
        directory += tag;
        AppendU32BE(directory, placement.checksum);
        AppendU32BE(directory, placement.offset);
        AppendU32BE(directory, placement.length);
    }
    return directory;
}

}  // namespace

void TPDFTrueTypeWriter::AddTable(std::string_view tableName, std::string tableData) {
    // Stopping only at a higher rank keeps tables of equal rank, such as two unlisted ones, in the
    // order they were added.
    const auto position = std::find_if(FTables.begin(), FTables.end(),
                                       [&](const Table& table) { return DataRank(table.name) > DataRank(tableName); });
    FTables.insert(position, {std::string(tableName), std::move(tableData)});
}

std::string TPDFTrueTypeWriter::SaveToString() const {
    std::string file(kHeaderSize + kEntrySize * FTables.size(), '\0');
    Placements placements;
    size_t adjustment = 0;
    for (const auto& [name, data] : FTables) {
        const size_t offset = file.size();
        file += data;
        PadToWord(file);
        if (name == "head" && data.size() >= kAdjustmentPosition + kWordSize) {
            adjustment = offset + kAdjustmentPosition;
            // The checksum of "head" is taken with this field at zero, whatever the caller left in
            // it.
            PatchBE(file, adjustment, 0, kWordSize);
        }
        // This table is the last thing in the file so far, so everything from `offset` on is its
        // padded data.
        const uint32_t checksum = TableChecksum(std::string_view(file).substr(offset));
        placements.emplace(name, data.empty() ? Placement{} : Placement{checksum, offset, data.size()});
    }
    const std::string directory = BuildDirectory(placements);
    file.replace(0, directory.size(), directory);
    // The field is one aligned word and still zero, so storing the difference, modulo 2^32, brings
    // the sum to kFileChecksum.
    if (adjustment != 0) PatchBE(file, adjustment, kFileChecksum - TableChecksum(file), kWordSize);
    return file;
}

uint32_t TableChecksum(std::string_view data) {
    ByteReader reader(data);
    uint32_t sum = 0;
    while (reader.Has(kWordSize)) sum += reader.U32BE();
    const size_t tail = reader.Remaining();
    // The last bytes count as the high end of a word: 01 02 03 is read as 0x010203 and shifted by
    // 8 to 0x01020300.
    return sum + static_cast<uint32_t>(reader.UIntBE(tail) << 8 * (kWordSize - tail));
}

void PatchBE(std::string& bytes, size_t position, uint64_t value, int size) {
    std::string field;
    AppendBE(field, value, size);
    bytes.replace(position, field.size(), field);
}

void PadToWord(std::string& bytes) {
    bytes.resize(CeilDiv(bytes.size(), kWordSize) * kWordSize);
}

void AppendSearchFields(std::string& bytes, size_t count, size_t itemSize) {
    // For 10 items of 16 bytes, power is 8 and the fields are 128, 3 and 32.
    const size_t power = std::bit_floor(count);
    AppendU16BE(bytes, power * itemSize);
    AppendU16BE(bytes, count == 0 ? 0 : std::countr_zero(power));
    AppendU16BE(bytes, (count - power) * itemSize);
}

}  // namespace quorio::pdf
