// The dictionaries and streams that fonts are made of (ISO 32000, 9.6 to 9.10).
//
// A simple font is one dictionary with its widths, and a descriptor that holds the program. A composite font is a
// Type 0 dictionary over a CID font, which has the widths and the descriptor. Either may have a ToUnicode CMap.
//
// The objects made here are the store's, and so is every pointer given or taken. Nothing here throws.

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "pdf/fonts/cmaps/to_unicode.h"
#include "pdf/fonts/substitution.h"
#include "pdf/fonts/writing/font_record.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {

/// The bit of each field of `FontFlags`, in their order.
inline constexpr std::array kFlagBits = {kFixedPitchFlag, kSerifFlag, kSymbolicFlag, kScriptFlag,
                                         kItalicFlag,     1 << 16,    1 << 17,       1 << 18};

/// A font that is not symbolic gets the Nonsymbolic bit.
int FlagsValue(const FontFlags& flags);

/// What a descriptor says beyond a font's name, box, ascent and descent. An absent number is not written.
struct DescriptorValues {
    static constexpr int kUsualMissingWidth = 750;

    FontFlags Flags;
    std::optional<int> MissingWidth = kUsualMissingWidth;
    int StemV = 0;
    double ItalicAngle = 0;
    int CapHeight = 0;
    std::optional<int> MaxWidth;
    std::optional<int> AvgWidth;
};

/// Not yet an indirect object.
TPDFDictionary* NewDescriptor(TPDFStructure& store, std::string_view fontName, const FontMetrics& metrics,
                              const DescriptorValues& values);

/// Sets an entry to an array of the left, bottom, right and top of a box.
void AddBox(TPDFDictionary& dictionary, std::string_view key, const TRect& box);

/// Fills a FontFile2 stream.
void SetTrueTypeProgram(TPDFStream& stream, std::string_view program, bool compress);

/// A reference to a new FontFile2 stream.
TPDFIndRef* EmbedTrueTypeProgram(TPDFStructure& store, std::string_view program, bool compress);

/// A dictionary of Type, Subtype and BaseFont.
TPDFDictionary* NewFontDictionary(TPDFStructure& store, std::string_view subtype, std::string_view baseFont);

/// Writes a font's FirstChar, LastChar and Widths into its dictionary, which it must have.
void AddWidths(const FontRecord& font);

/// Adds the widths and the descriptor to a simple font's dictionary, and enters that into the document as the
/// record's `IndRef`.
void FinishSimpleFont(TPDFStructure& store, FontRecord& font, TPDFIndRef* descriptor);

/// One of Adobe's character collections.
struct CharacterCollection {
    std::string_view Ordering = "Identity";
    int Supplement = 0;
};

/// A CID font with a default width of 1000 and no W array yet; not yet an indirect object.
TPDFDictionary* NewCIDFont(TPDFStructure& store, std::string_view subtype, std::string_view baseFont,
                           const CharacterCollection& collection = {});

/// The parts of a composite font below its Type 0 dictionary.
struct CompositeParts {
    std::string_view Encoding = "Identity-H";
    TPDFIndRef* ToUnicode = nullptr;  ///< may be absent
    TPDFIndRef* Descriptor = nullptr;
    TPDFDictionary* CIDFont = nullptr;
};

/// Enters the CID font and a Type 0 dictionary over it into the document; the record's `FontDict` and `IndRef` then
/// lead to the Type 0 dictionary.
void FinishCompositeFont(TPDFStructure& store, FontRecord& font, const CompositeParts& parts);

/// The W array of a CID font: `first last w` for neighbours of one width, `first [w w ...]` for the others.
TPDFArray* NewWArray(TPDFStructure& store, const TVavezUZOWidthLookup& widthsByCID);

/// The kinds of font whose ToUnicode CMaps differ in their frames.
enum class ToUnicodeKind { CodePage, WholeFont, Subset, Type3 };

/// The entry for a single code.
TPDFCMapEntry CodeText(int code, char16_t character);

/// The text of a ToUnicode CMap whose entries ascend by code.
std::string ToUnicodeText(ToUnicodeKind kind, std::span<const TPDFCMapEntry> entries);

/// Gives a ToUnicode stream the entries of a CMap dictionary.
void DescribeCMap(TPDFStream& stream, std::string_view cmapName, const CharacterCollection& collection = {});

}  // namespace quorio::pdf
