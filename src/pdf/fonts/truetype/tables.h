// The fixed-layout tables of a TrueType or OpenType file, as plain records.
//
// Lengths are in font units, of which the em has `unitsPerEm`, unless a field says otherwise.
// Fonts inside documents are often cut short, so a table that ends early is still read: its
// missing fields are zero.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorio::pdf {

/// PDF measures glyphs in thousandths of the em.
inline constexpr int kThousandthsPerEm = 1000;

/// A length in font units as thousandths of the em, truncated towards zero.
constexpr int ToThousandths(int fontUnits, int unitsPerEm) {
    return fontUnits * kThousandthsPerEm / unitsPerEm;
}

/// The two layouts of the "loca" table, as `indexToLocFormat` numbers them.
inline constexpr int kShortGlyphOffsets = 0;
inline constexpr int kLongGlyphOffsets = 1;

struct TPDFTTheadTable {
    static constexpr uint16_t kDefaultUnitsPerEm = 2048;
    /// A program that gives fewer units to its em is damaged: no font is designed on so coarse a grid.
    static constexpr uint16_t kLeastUnitsPerEm = 16;
    struct Box {
        int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };

    double version = 0;
    double fontRevision = 0;
    uint16_t flags = 0;
    uint16_t unitsPerEm = kDefaultUnitsPerEm;  ///< Never 0.
    /// False when the table gives fewer than `kLeastUnitsPerEm` units, 0 among them, for which `unitsPerEm` holds the
    /// default so that nothing divides by it. A font without the table has the default, and it serves.
    bool HasUsableEm = true;
    uint64_t created = 0, modified = 0;
    Box Bounds;
    uint16_t macStyle = 0;
    uint16_t lowestRecPPEM = 0;
    int fontDirectionHint = 0;
    int indexToLocFormat = kShortGlyphOffsets;
    int glyphDataFormat = 0;
};

struct TPDFTTmaxpTable {
    static constexpr size_t kGlyphCountPosition = 4;  ///< Where the table stores `numGlyphs`.

    double version = 0;
    int numGlyphs = 0;
};

struct TPDFTThheaTable {
    static constexpr size_t kMetricCountPosition = 34;  ///< Where the table stores `numberOfHMetrics`.

    // In thousandths of the em:
    int Ascender = 0, Descender = 0, LineGap = 0;
    int advanceWidthMax = 0, minLeftSideBearing = 0, minRightSideBearing = 0, xMaxExtent = 0;
    // As stored:
    int caretSlopeRise = 0, caretSlopeRun = 0, caretOffset = 0;
    int numberOfHMetrics = 0;
};

/// The header of the "post" table; its names are read by ReadGlyphNames.
struct TPDFTTpostTable {
    double version = 0;  ///< 0 when the font has no such table.
    double italicAngle = 0;
    int underlinePosition = 0, underlineThickness = 0;
    uint32_t isFixedPitch = 0;
};

struct TPDFTTOS2Table {
    static constexpr uint16_t kAbsent = 0xFFFF;

    uint16_t version = kAbsent;
    int16_t xAvgCharWidth = 0;
    uint16_t usWeightClass = 0, usWidthClass = 0, fsType = 0;
    int16_t ySubscriptXSize = 0, ySubscriptYSize = 0, ySubscriptXOffset = 0, ySubscriptYOffset = 0;
    int16_t ySuperscriptXSize = 0, ySuperscriptYSize = 0;
    int16_t ySuperscriptXOffset = 0, ySuperscriptYOffset = 0;
    int16_t yStrikeoutSize = 0, yStrikeoutPosition = 0, sFamilyClass = 0;
    std::array<uint8_t, 10> panose{};
    uint32_t ulUnicodeRange1 = 0, ulUnicodeRange2 = 0, ulUnicodeRange3 = 0, ulUnicodeRange4 = 0;
    std::array<uint8_t, 4> achVendID{};
    uint16_t fsSelection = 0, usFirstCharIndex = 0, usLastCharIndex = 0;
    int16_t sTypoAscender = 0, sTypoDescender = 0, sTypoLineGap = 0;
    uint16_t usWinAscent = 0, usWinDescent = 0;
    // From version 1:
    uint32_t ulCodePageRange1 = 0, ulCodePageRange2 = 0;
    // From version 2:
    int16_t sxHeight = 0, sCapHeight = 0;
    uint16_t usDefaultChar = 0, usBreakChar = 0, usMaxContext = 0;
    // From version 5:
    uint16_t usLowerOpticalPointSize = 0, usUpperOpticalPointSize = 0;
};

/// What the "name" table calls the font; empty where it does not say.
struct TrueTypeNames {
    std::u16string FontName;  ///< The full name, such as "Liberation Sans Bold".
    std::u16string PostscriptFontName;
};

// Each reader takes the bytes of its table; no bytes give the record's defaults.
TPDFTTheadTable ReadHead(std::string_view table);
TPDFTTmaxpTable ReadMaxp(std::string_view table);
TPDFTThheaTable ReadHhea(std::string_view table, int unitsPerEm);
TPDFTTpostTable ReadPost(std::string_view table);
TPDFTTOS2Table ReadOS2(std::string_view table);
/// Macintosh names are read in the system code page, which throws `EConvertError` on a system that cannot convert it.
TrueTypeNames ReadNames(std::string_view table);

/// The name of each glyph from a "post" table, empty where it has none. The names point into `table` or into static
/// storage.
std::vector<std::string_view> ReadGlyphNames(std::string_view table, int numGlyphs);

/// The bytes of a "head" table, with a checksum adjustment of 0. Throws `EInvalidOp` "Invalid floating point
/// operation" for a `version` or `fontRevision` that is NaN or at least 2^47 in size.
std::string BuildHeadTable(const TPDFTTheadTable& head);

}  // namespace quorio::pdf
