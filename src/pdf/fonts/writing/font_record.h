// What a maker finds out about a font, and `TPDFFont` then answers from. Lengths are in thousandths of the em. The
// pointers lead into the document's object store, and an installed face lasts for the process.

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/rect.h"
#include "pdf/fonts/cmaps/cmap.h"
#include "platform/fonts/font_request.h"

namespace quorio::platform {
class InstalledFace;
}

namespace quorio::pdf {

class CIDWidthTable;
class GrowingSubset;
class TPDFDictionary;
class TPDFIndRef;
class TPDFStructure;
class UnicodeGlyphs;

enum class TPDFFontType : uint8_t {
    ftUnknown,  ///< also a whole font that was embedded from a stream
    ftStandard,
    ftTrueTypeRef,
    ftTrueTypeEmbed,
    ftPackaged,
    ftType1,
    ftSubset,  ///< a Type 3 font of our own making
    ftType3,
    ftType1CID,
    ftTrueTypeCID,
    ftCJK,
    ftUnicode,
};

/// The codes of a Unicode font: glyph numbers, UTF-16 units or four-byte code points.
enum class TEngineUnicodeEncoding : uint8_t { ueIdentity_H, ueUniGB_UTF16_H, ueUniGB_UTF32_H, ueUniCNS_UTF16_H };

inline constexpr uint16_t kNoCode = 0xFFFF;
inline constexpr char16_t kNoBreakSpace = 0xA0;

/// The input size under which an encoding CMap keeps its characters.
inline constexpr size_t kCharacterSize = sizeof(char16_t);

/// The Flags of a font descriptor.
struct FontFlags {
    bool Fixed = false;
    bool Serif = false;
    bool Symbolic = false;
    bool Script = false;
    bool Italic = false;
    bool AllCap = false;
    bool SmallCap = false;
    bool ForceBold = false;
};

struct SubsetOptions {
    /// With 2 or 3 characters can be added later; with 4 or 5 showing a text adds them. Else the subset is fixed.
    int Options = 0;
    platform::FontCharset Charset = platform::FontCharset::Ansi;
    bool Embed = true;
    /// The face to cut, where the caller has chosen it; else the one that the name finds.
    const platform::InstalledFace* Face = nullptr;
    /// Thousandths of the em that every glyph advances at least, as for text that is not seen, where a word of
    /// combining marks alone must still take room.
    int LeastAdvance = 0;
};

struct FontMetrics {
    TRect Bound;  ///< Top is above Bottom
    int Ascent = 0;
    int Descent = 0;    ///< not above 0
    int AscentTM = 0;   ///< of a line's cell
    int DescentTM = 0;  ///< of a line's cell, not above 0
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int Height = 0;
    int AveCharWidth = 0;
};

/// Widths by character or by CID.
using TVavezUZOWidthLookup = std::map<int, int>;

struct FontRecord {
    TPDFFontType FontType = TPDFFontType::ftUnknown;
    std::string FontName;
    std::string FontFamily;
    std::string CIDSystemInfo;  ///< of a loaded CID font, like "Adobe-Identity-0"
    bool IsEmbedded = false;
    bool IsSubsetted = false;
    bool HasDescendantFont = false;
    FontMetrics Metrics;

    TPDFIndRef* IndRef = nullptr;
    TPDFDictionary* FontDict = nullptr;  ///< of a loaded composite font, its descendant

    /// From characters to the bytes that show them.
    TVavezuPDFLibraryCMap EncodingCMap;
    std::vector<uint16_t> GIDToCID;

    int FirstChar = 0;
    int LastChar = 0;
    std::vector<int> Widths;           ///< by code from `FirstChar` on; in a loaded CID font by CID
    TVavezUZOWidthLookup WidthLookup;  ///< by character; where there is one it goes before `Widths`
    std::map<std::pair<char16_t, char16_t>, int> KernPairs;

    // What only fonts of one kind have:
    std::shared_ptr<const CIDWidthTable> CJKWidths;  ///< by character
    std::shared_ptr<UnicodeGlyphs> Unicode;
    std::shared_ptr<GrowingSubset> Subset;
    const platform::InstalledFace* Face = nullptr;
};

}  // namespace quorio::pdf
