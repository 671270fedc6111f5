// Reads a TrueType or OpenType file, or one font of a collection.
//
// Such a file is a directory of tables with four-letter tags. Opening it reads only the directory
// and a few small tables; outlines, character maps and glyph names are parsed when asked for, so
// showing one glyph of a huge font costs next to nothing.
//
// A bad font raises no error: what is absent or damaged gives the empty answer. A parser fills its
// caches as it goes and so belongs to one thread, while the bytes under it may be shared freely.
//
// Every view that a parser gives points into the bytes that it was loaded from, and every pointer
// and reference into the parser itself; both last until it is loaded again or freed. A copy shares
// the bytes, and keeps caches of its own.

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/fonts/truetype/cmap_table.h"
#include "pdf/fonts/truetype/glyph_data.h"
#include "pdf/fonts/truetype/tables.h"

namespace quorio::pdf {

struct TPDFTTDirectoryEntry {
    std::string tagName;
    uint32_t checkSum = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    size_t readPosition = 0;  ///< Where in the file `offset` is stored.
};

/// What a font descriptor says of a font, in thousandths of the em.
struct TPDFTTMetrics {
    int Ascent = 0, CapHeight = 0, Descent = 0;
    int ItalicAngle = 0;  ///< In degrees.
    int StemV = 0;
    int BBoxLeft = 0, BBoxBottom = 0, BBoxRight = 0, BBoxTop = 0;
    bool IsFixedPitch = false, IsItalic = false;
    int AveWidth = 0, MaxWidth = 0;
};

/// A glyph's entry in the "hmtx" table, in font units.
struct HorizontalMetric {
    int advanceWidth = 0;
    int leftSideBearing = 0;
};

/// The characters of a font, both ways round.
struct UnicodeChars {
    /// Every character with its glyph, ascending by character.
    std::vector<CodeAndGlyph> UnicodeToGlyph;
    /// Every glyph that shows a character with the first such character, ascending by glyph.
    std::vector<CodeAndGlyph> GlyphToUnicode;
};

class TPDFTrueTypeParser {
public:
    /// Opens a font file. `fontIndex` picks a font of a collection; the first is taken when there
    /// is no such font.
    void LoadFromString(std::string source, int fontIndex = 0);
    /// The same without copying: `source` must stay valid as long as `owner` is held, or, without
    /// an owner, as long as the parser is used.
    void LoadFromMemory(std::string_view source, std::shared_ptr<const void> owner = nullptr, int fontIndex = 0);

    /// The whole file.
    std::string_view Data() const { return FData; }
    /// The number of fonts of a collection; 0 for a single font.
    int FontCollectionCount() const { return FFontCollectionCount; }
    /// Empty when the file is no font.
    const std::vector<TPDFTTDirectoryEntry>& TableDirectory() const { return FTableDirectory; }
    /// Null when the font has no such table.
    const TPDFTTDirectoryEntry* FindTable(std::string_view tagName) const;
    /// The bytes of a table, cut at the end of the file; empty when the font has no such table.
    std::string_view ReadTableRaw(std::string_view tagName) const;
    /// The character maps: as long as the directory says, unless that cannot hold them.
    std::string_view CmapTable() const;

    /// The outlines of an OpenType font with PostScript outlines; empty for other fonts.
    std::string_view GetCFFData() const;
    /// Where they begin in the file; 0 for other fonts.
    size_t GetCFFDataPosition() const;

    const TPDFTTheadTable& GetHeadTable() const { return FheadTable; }
    const TPDFTThheaTable& GetHheaTable() const { return FhheaTable; }
    TPDFTTpostTable GetPostTable() const;
    TPDFTTOS2Table GetOS2Table() const;
    /// Throws as `ReadNames` does.
    TrueTypeNames ReadNameTable() const;
    TPDFTTMetrics GetMetrics() const;

    int GlyphCount() const { return FmaxpTable.numGlyphs; }
    /// A glyph's bytes; empty for a blank glyph and for one that the font does not have.
    std::string_view GetRawGlyphData(int index) const;
    TPDFTTglyfTable GetGlyphData(int index) const;
    /// Nothing for a negative index or a font without widths.
    std::optional<HorizontalMetric> GetHorizontalMetric(int index) const;
    /// The glyph whose metrics serve this one: a composite glyph may take them from one of its components.
    int MetricsGlyph(int index) const;
    /// A glyph's advance in thousandths of the em, that of its `MetricsGlyph`; 750 where GetHorizontalMetric has none.
    int GetWidth(int index) const;

    /// The last character map with this platform and encoding; null when there is none.
    const TPDFTTEncodingRecord* Findcmap(CmapId id) const;
    /// The last character map of the Unicode platform; null when there is none.
    const TPDFTTEncodingRecord* FindUnicodecmap() const;
    /// The map that GetUnicodeChars lists: the full Unicode one, else the 16-bit one, else null.
    const TPDFTTEncodingRecord* FindWidestUnicodecmap() const;
    UnicodeChars GetUnicodeChars() const;

    /// The number of different glyph names in the "post" table.
    int PostCount() const;
    /// The last glyph of exactly this name; no glyph has the empty name.
    std::optional<int> HasPostName(std::string_view charName) const;

private:
    void ReadDirectory(int fontIndex);
    std::optional<size_t> GlyphOffset(int index) const;
    const TPDFTTEncodingRecord* Getcmap(uint32_t offset) const;
    const std::unordered_map<std::string_view, int>& GlyphsByName() const;

    std::shared_ptr<const void> FOwner;
    std::string_view FData;
    int FFontCollectionCount = 0;
    std::vector<TPDFTTDirectoryEntry> FTableDirectory;
    TPDFTTheadTable FheadTable;
    TPDFTTmaxpTable FmaxpTable;
    TPDFTThheaTable FhheaTable;
    std::string_view FlocaRaw, FglyfRaw, FhmtxRaw, FcmapRaw;
    std::vector<CmapLocation> FCmapLocations;
    mutable std::map<uint32_t, TPDFTTEncodingRecord> FCmapsByOffset;
    mutable std::optional<std::unordered_map<std::string_view, int>> FGlyphsByName;
};

/// Subtracts `offset` from every table offset in the directory of the font file `source`, which
/// makes a font that was cut out of a collection stand alone.
void ShiftTableOffsets(std::string& source, uint32_t offset);

}  // namespace quorio::pdf
