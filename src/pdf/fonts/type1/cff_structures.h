// The two containers that a Compact Font Format file is made of, and its built-in names.
//
// An INDEX is a list of byte strings. A DICT is a run of numbers, each group followed by the operator that is its key.
// Names are string ids: the first 391 are built in, the rest point into the font's String INDEX.
//
// Nothing here throws: damaged data reads as absent. The built-in tables last for the process.

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"

namespace quorio::pdf {

/// Items are located when asked for, so a font of sixty thousand glyphs opens as fast as one of six.
class CffIndex {
public:
    CffIndex() = default;

    /// Takes the INDEX at the reader's position, and leaves the reader after it, or where it found the INDEX damaged.
    /// One whose offsets cannot be read is empty. It borrows the reader's bytes, which must outlive it.
    explicit CffIndex(ByteReader& reader);

    size_t Count() const { return FCount; }

    /// A view into the borrowed bytes; empty for an item that does not exist or does not lie inside the data.
    std::string_view operator[](int64_t index) const;

private:
    size_t Offset(size_t index) const;

    size_t FCount = 0;
    size_t FOffsetSize = 0;
    ByteReader FOffsets;
    ByteReader FItems;
};

class CffDict {
public:
    /// Reads entries until the data ends or is damaged.
    explicit CffDict(std::string_view data);

    bool Has(int key) const { return FEntries.contains(key); }

    /// Empty when the key is absent.
    std::vector<double> Numbers(int key) const;
    std::optional<double> Number(int key) const;

    /// A number that serves as a position or a size; 0 when the key is absent.
    size_t Offset(int key) const;

private:
    std::map<int, std::vector<double>> FEntries;
};

/// The built-in strings, by string id.
const std::vector<std::string_view>& CFFStandardStrings();

/// The ranges that the predefined character sets and encodings are made of; both ends belong to them.
struct CffRange {
    uint16_t first;
    uint16_t last;
};

/// The string ids of the glyphs from 1 on, in the Expert and ExpertSubset character sets.
std::span<const CffRange> ExpertCharset();
std::span<const CffRange> ExpertSubsetCharset();

/// The codes that the Expert encoding gives to the names of `ExpertCharset`, in the same order.
std::span<const CffRange> ExpertEncodingCodes();

}  // namespace quorio::pdf
