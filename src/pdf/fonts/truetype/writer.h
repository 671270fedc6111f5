// Assembles tables into a TrueType file, with the directory and the checksums that readers verify.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorio::pdf {

class TPDFTrueTypeWriter {
public:
    /// Adds a table under its four-letter tag. One without bytes still gets a directory entry.
    void AddTable(std::string_view tableName, std::string tableData);
    std::string SaveToString() const;

private:
    struct Table {
        std::string name;
        std::string data;
    };
    std::vector<Table> FTables;  ///< In the order of their data in the file.
};

/// The sum of the big-endian 32-bit words of `data`, padded with zeros to whole words.
uint32_t TableChecksum(std::string_view data);

/// Overwrites `size` bytes at `position` with the low bytes of `value`, the most significant
/// first. `position` must lie within `bytes`; a field that runs past their end lengthens them.
void PatchBE(std::string& bytes, size_t position, uint64_t value, int size);
/// Appends zeros up to a multiple of four bytes.
void PadToWord(std::string& bytes);
/// Appends searchRange, entrySelector and rangeShift, the three numbers with which the format
/// prepares a binary search over `count` items of `itemSize` bytes.
void AppendSearchFields(std::string& bytes, size_t count, size_t itemSize);

}  // namespace quorio::pdf
