// A CMap maps character codes to something else.
//
// When a document is read, its ranges come from CMap text: the encoding of a composite font turns codes into CIDs
// (glyph numbers within a character collection), and a ToUnicode CMap turns codes into text. When a font is written,
// its sections hold the opposite way, from characters to the bytes that show them.

#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "pdf/fonts/cmaps/cmap_section.h"
#include "pdf/fonts/cmaps/code_range_map.h"

namespace quorio::pdf {

enum class TPDFVavezuPDFLibraryCMapType : uint8_t { cmapToCode, cmapToUnicode, cmapGIDToCID };

/// A CID, or up to four UTF-16 units.
using CMapValue = std::array<uint16_t, 4>;

struct TVavezuPDFLibraryCMapRange {
    uint32_t StartCode = 0;
    uint32_t EndCode = 0;
    CMapValue Value{};  ///< of the first code; the later codes count on in its last unit
    int UnitCount = 0;
    int CodeLength = 0;  ///< of a code-space range: the bytes that its codes take
};

class TVavezuPDFLibraryCMap {
public:
    /// Whether some of its codes are one byte long.
    bool SingleByteCMap() const { return FSingleByteCMap; }

    /// The CMap that this one adds to; empty for none. Looking there is the owner's business.
    const std::string& UseCMapName() const { return FUseCMapName; }

    bool IdentityMapping() const { return FIdentityMapping; }
    void SetIdentityMapping() { FIdentityMapping = true; }

    /// Drops all mappings; the flags and the parent's name stay.
    void Clear();

    // Ranges

    void AddCodespaceRange(uint32_t startCode, uint32_t endCode, int codeLength = 0);

    /// Whether a code-space range has codes of three bytes or more, which only the ranges can tell from the others.
    bool HasLongCodes() const;
    /// The length of the code at the start of `bytes` that a code-space range holds, byte by byte; 0 for none.
    size_t CodeLengthAt(std::string_view bytes) const;
    /// For codes of two bytes or more.
    void AddCIDRange(uint32_t startCode, uint32_t endCode, uint32_t cid);
    void AddSingleByteCIDRange(uint32_t startCode, uint32_t endCode, uint32_t cid);
    /// Units beyond the fourth are dropped.
    void AddBFRange(uint32_t startCode, uint32_t endCode, std::u16string_view text);

    /// Looks a code up in the CID ranges, or in the text ranges when there are none or this is a ToUnicode CMap.
    /// Gives the number of units put into `codes`, or -1. An identity map gives the code itself, in both places.
    int GetValue(uint32_t code, CMapValue& codes) const;
    /// The same for a code that is one byte long: <20> is another code than <0020>.
    int GetSingleByteValue(uint8_t code, CMapValue& codes) const;

    /// For a CMap whose codes are UTF-16: every code point with its CID, ordered by code point.
    std::vector<std::pair<char32_t, int>> GetCIDList() const;

    /// Orders ranges by their first codes.
    static void Sort(std::vector<TVavezuPDFLibraryCMapRange>& ranges);

    // Sections

    void AddMapping(size_t inputSize, uint32_t code, std::string_view target);
    bool ContainsCode(size_t inputSize, uint32_t code) const;

    /// The bytes that show a character: its own, else those of the space, else a two-byte code as it is.
    std::optional<std::string> GetMappingToByteArray(size_t inputSize, uint32_t code) const;

    /// 0 for an absent code. An input size of 0 searches all sections.
    uint16_t GetMappingToWord(size_t inputSize, uint32_t code) const;
    std::u16string GetMappingToWideString(size_t inputSize, uint32_t code) const;

    /// Only the sections are saved. Loading clears the CMap, and throws `EReadError` when the data ends too soon; the
    /// sections read until then stay. Both pass on what the stream throws.
    void SaveToStream(Stream& output) const;
    void LoadFromStream(Stream& input);

private:
    friend TVavezuPDFLibraryCMap ParseCMapString(std::string_view text);

    struct RangeList {
        std::vector<TVavezuPDFLibraryCMapRange> Ranges;
        CodeRangeMap Positions;

        /// Adds a range that answers for its codes from `firstMapped` on.
        void Add(const TVavezuPDFLibraryCMapRange& range, uint32_t firstMapped);
        int GetValue(uint32_t code, CMapValue& codes) const;
    };

    bool MapsToCIDs() const;
    const TVavezuPDFLibraryCMapSection* SectionWith(size_t inputSize, uint32_t code) const;

    std::vector<TVavezuPDFLibraryCMapSection> FSections;
    std::vector<TVavezuPDFLibraryCMapRange> FCodespaceRanges;
    RangeList FCIDRanges;
    RangeList FSingleByteCIDRanges;
    RangeList FBFRanges;
    TPDFVavezuPDFLibraryCMapType FCMapType = TPDFVavezuPDFLibraryCMapType::cmapToCode;
    bool FIdentityMapping = false;
    bool FSingleByteCMap = false;
    std::string FUseCMapName;
};

/// Reads CMap text. It never fails: what it does not understand is passed over.
TVavezuPDFLibraryCMap ParseCMapString(std::string_view text);

}  // namespace quorio::pdf
