// ToUnicode CMaps, which tell what text the codes of a font stand for: reading one for display, and writing one.
//
// Nothing here throws: a damaged CMap gives the entries that could be read. A frame's views are borrowed only for the
// call that writes it.

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/fonts/cmaps/code_range_map.h"
#include "pdf/fonts/encodings.h"

namespace quorio::pdf {

/// The codes from `StartCode` to `EndCode` stand for `ResultCodes`, counting on in its last unit.
struct TPDFCMapEntry {
    uint16_t StartCode = 0;
    uint16_t EndCode = 0;
    std::u16string ResultCodes;

    std::u16string TextOf(int code) const;
};

/// The texts of a font's codes. It is more forgiving than `ParseCMapString`, as ToUnicode CMaps are often sloppy: it
/// needs no "begincmap", ignores the counts of blocks, and takes one-byte and overlong texts.
class TPDFCMap {
public:
    /// A text without a code space gives an empty map.
    static TPDFCMap ReadToUnicodeRanges(std::string_view text);

    bool Empty() const { return FEntries.empty(); }

    /// Whether the code space begins with one-byte codes.
    bool SingleByte() const { return FSingleByte; }

    /// By the first entry that holds the code; empty when none does.
    std::u16string TextOf(int code) const;

    /// Lays the entries over the texts of a simple font, a later entry over an earlier one.
    void ApplyDisplayCMap(TPDFCharsetWide& table) const;

private:
    std::vector<TPDFCMapEntry> FEntries;
    CodeRangeMap FPositions;
    bool FSingleByte = false;
};

/// Joins neighbours whose codes and one-unit texts both count on, as long as their codes share the high byte.
std::vector<TPDFCMapEntry> MergeToUnicodeRanges(std::span<const TPDFCMapEntry> entries);

struct ToUnicodeLayout {
    bool AsRanges = false;  ///< bfrange blocks instead of bfchar blocks
    int CodeDigits = 4;
    size_t EntriesPerBlock = 100;
    std::string_view LineEnd = "\n";
};

/// The blocks that make up the body of a ToUnicode CMap, every line ended; nothing for no entries.
std::string FormatToUnicodeBlocks(std::span<const TPDFCMapEntry> entries, const ToUnicodeLayout& layout);

/// The frame of a written ToUnicode CMap, around its blocks. Each kind of font that is written keeps the frame it has
/// always had; they differ only in comments, empty lines and line ends, which readers pass over alike.
struct ToUnicodeFrame {
    enum class Opening {
        None,     ///< straight into the procedure set
        Line,     ///< "%!PS-Adobe-3.0 Resource-CMap", ended by CR alone
        Comments  ///< that line and the comments naming the resource, its title and its needs
    };
    std::string_view Registry = "Adobe";
    std::string_view Ordering;
    std::string_view Name;  ///< of the CMap
    std::string_view CodeSpace = "<0000> <FFFF>";
    Opening Start = Opening::Comments;
    bool SystemInfoInline = false;    ///< as a dictionary in "<< >>", each entry on a line, instead of built by "dict"
    bool SystemInfoIndented = false;  ///< its entries built by "dict" each led by two blanks
    bool Spaced = false;              ///< empty lines between the parts, and "defineresource pop" on a line of its own
    bool Versioned = false;           ///< "/CMapVersion 1.000"
    bool WritingMode = true;          ///< "/WMode 0"
    bool GapAfterBlocks = true;       ///< an empty line between the blocks and "endcmap"
    bool Closed = false;              ///< "%%EndResource" and "%%EOF" at the end
    bool Crlf = false;                ///< every line ended by CR LF, the last too; otherwise by LF, all but the last
};

/// The text of a ToUnicode CMap: `blocks`, each of whose lines ends in LF, in the frame.
std::string WriteToUnicodeCMap(const ToUnicodeFrame& frame, std::string_view blocks);

/// A whole ToUnicode CMap that maps each glyph to the code point at the same position.
std::string BuildToUnicodeCMap(std::span<const uint16_t> glyphs, std::span<const char32_t> codePoints);

}  // namespace quorio::pdf
