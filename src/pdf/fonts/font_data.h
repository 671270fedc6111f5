// All that showing text needs to know of one font of a document.
//
// A simple font shows one byte for each glyph: `Encoding` names the glyph and `Widths` moves the pen. A composite
// (Type0) font cuts its strings into codes with a CMap, which also turns them into CIDs; its record describes its
// descendant, the CID font that holds the glyphs. Metrics are in thousandths of the em, but for Type 3 fonts in glyph
// space.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/rect.h"
#include "pdf/fonts/cid_metrics.h"
#include "pdf/fonts/cmaps/cmap_list.h"
#include "pdf/fonts/cmaps/to_unicode.h"
#include "pdf/fonts/encodings.h"
#include "pdf/fonts/rasterizer.h"

namespace quorio::pdf {

struct TPDFFontCollectionData {
    int ObjNum = 0;  ///< 0 for a font whose dictionary is no indirect object
    std::string SubType;
    std::string FontName = "Arial";  ///< BaseFont, or the name of what stands in for a standard font
    bool Subsetted = false;
    double Ascent = 0;
    double Descent = 0;
    TRect Bound;  ///< FontBBox; Top is above Bottom
    std::string Panose;

    std::unique_ptr<TPDFFontRasterizer> Rasterizer;  ///< may be null
    bool Embedded = false;                           ///< the descriptor holds a program
    bool Substituted = false;                        ///< the rasteriser draws an installed face

    // Simple fonts
    TPDFCharsetNames Encoding = FillEncodingNames(TPDFEncodingVector::peStandard);
    TPDFCharsetWidths Widths{};
    int FirstChar = 0;
    int LastChar = 0;

    // Composite fonts
    bool IsComposite = false;
    std::string CIDSystemInfo;     ///< such as "Adobe-Japan1-4"
    std::string CIDEncoding;       ///< the name of the encoding CMap, or else of the CIDToGIDMap
    int GIDToCIDMap = kNoCMap;     ///< the id of the encoding CMap in the collection
    bool EncodingBuiltIn = false;  ///< that CMap is embedded in the document
    bool SingleByteCMap = false;   ///< some codes may be one byte long
    bool AdobeGIDType0 = false;    ///< of the Adobe-Identity collection, and without a program
    int CIDCodePage = 0;           ///< for a substituted CJK font, the code page that goes with its collection
    /// By CID: the font's own glyph indexes, or else the characters of a substituted CJK font.
    std::optional<std::vector<uint16_t>> CIDToGIDMap;
    bool HasOwnCIDToGIDMap = false;
    std::optional<CIDWidthTable> CIDWidths;
    int DW2_v = 880;              ///< in vertical writing, how far the origin lies above the baseline
    int DW2_w1 = -1000;           ///< and the advance
    std::vector<TPDFW2Entry> W2;  ///< what overrides those two for some CIDs: disjoint, by first CID

    // Text
    std::optional<TVavezuPDFLibraryCMap> ToUnicodeMap;
    TPDFCMap DisplayCS2;         ///< the same CMap, read forgivingly
    TPDFCharsetWide DisplayCSW;  ///< the text of each one-byte code

    /// The entry of `CIDToGIDMap`; 0 when there is none.
    int MappedCID(int cid) const {
        return CIDToGIDMap && cid >= 0 && cid < std::ssize(*CIDToGIDMap) ? (*CIDToGIDMap)[cid] : 0;
    }
};

}  // namespace quorio::pdf
