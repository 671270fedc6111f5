// The "cmap" table of a TrueType file: which glyph shows which character.
//
// A font has one subtable for each platform and encoding that it serves. Whatever their stored
// format, subtables are held here as one list of codes and glyphs in the order of the codes.

#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorio::pdf {

/// The platform and encoding that a subtable serves.
struct CmapId {
    uint16_t platformID = 0;
    uint16_t encodingID = 0;
    bool operator==(const CmapId&) const = default;
};

inline constexpr uint16_t kUnicodePlatform = 0;
inline constexpr CmapId kMacRomanCmap{1, 0};
inline constexpr CmapId kSymbolCmap{3, 0};
inline constexpr CmapId kUnicodeBmpCmap{3, 1};
inline constexpr CmapId kUnicodeFullCmap{3, 10};

struct CodeAndGlyph {
    char32_t code = 0;
    uint16_t glyph = 0;
    auto operator<=>(const CodeAndGlyph&) const = default;  // NOLINT(modernize-use-nullptr): misread of the 0 in <=>
};

/// One subtable.
struct TPDFTTEncodingRecord {
    int format = 0;
    /// Ascending by code. Where a faulty font repeats a code, its first entry comes first.
    std::vector<CodeAndGlyph> Entries;

    /// The glyph of a code; nothing when the subtable does not list the code.
    std::optional<int> Find(char32_t code) const;
    /// The glyph of the first code with this low byte: symbol fonts keep byte n at F000 + n.
    std::optional<int> FindByLowByte(int byte) const;
};

/// Where a subtable lies in the "cmap" table.
struct CmapLocation {
    CmapId id;
    uint32_t offset = 0;
};

std::vector<CmapLocation> ReadCmapDirectory(std::string_view table);

/// Reads a subtable of format 0, 4, 6 or 12; any other has no entries. One that runs past the end
/// of `table` is cut there. Codes whose glyph is not below `numGlyphs` are left out.
TPDFTTEncodingRecord ReadCmapSubtable(std::string_view table, uint32_t offset, int numGlyphs);

}  // namespace quorio::pdf
