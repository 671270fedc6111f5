// One font resource of a document that is being written or edited.
//
// A font starts empty, and exactly one maker turns it into a font of some kind and enters its objects into the
// document. Showing a text then takes three questions:
//
//     const auto text = font.FixWideText(u"Größe");     // what of it can the font show?
//     const int width = font.CharWidth(text[0]);        // how wide is it, in thousandths of the font size?
//     const auto codes = font.GetCharacterCodes(text);  // which bytes go into the content stream?
//
// Unicode fonts and growing subsets describe only the characters in use, so they are updated before each save.
// What a font cannot answer gives 0 or an empty text.
//
// A font keeps pointers into the store, which must outlive it, and may borrow an installed face, which lasts for the
// process. A file that is no font of the maker's kind gives false, never an error. A maker that takes a stream reads
// all of it from its start, leaves it at its end, and passes on what it throws. Where a name or a text passes through
// the system code page, a system that cannot convert that throws `EConvertError`. The other failures are named below;
// after one, the font is as it was.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/fonts/writing/font_record.h"

namespace quorio::pdf {

/// Whether kerning pairs are read from installed fonts, and whether text is drawn with them.
enum class TKernSupport { ksLoadNoUse, ksLoadAndUse, ksNoLoad };

class TPDFFont {
public:
    /// `name` is the resource name under which pages refer to the font. The store must outlive the font.
    TPDFFont(TPDFStructure& structure, std::string name);

    TPDFFont(const TPDFFont&) = delete;
    TPDFFont& operator=(const TPDFFont&) = delete;

    /// Whether a maker that has the choice compresses the font program.
    bool Compress() const { return FCompress; }
    void SetCompress(bool compress) { FCompress = compress; }

    // Makers. One that gives false has changed neither the font nor the document.

    /// `fontIndex` counts as `StandardFontIndex` does, from 1 to 14; any other throws `ERangeError` "Range check error"
    /// before anything is written.
    void NewStandardFont(std::string_view baseFont, int fontIndex);
    /// A one-byte font over an installed face, named like "Arial", "Arial [Bold]" or "Arial [Italic]{1250}".
    /// False when the face is to be embedded but has no TrueType outlines.
    bool NewTrueTypeFont(std::string_view baseFont, bool embed, bool loadKernPairs);
    /// These two embed the whole font, and show text by two-byte glyph numbers.
    bool NewTrueTypeFontFromStream(Stream& source);
    bool NewOpenTypeFont(Stream& source);
    /// Embeds the PFB file that lies beside the named PFM file. A file that cannot be opened counts as absent; one that
    /// fails while it is read throws `EOSError`, as a font file does for `NewUnicodeFont`.
    bool NewType1Font(std::u16string_view fileName);
    /// A font for any Unicode text, never embedded, over a TrueType file or with `useFontName` an installed face.
    /// `encodingOptions` counts as `TEngineUnicodeEncoding` does.
    bool NewUnicodeFont(std::u16string_view fontFileOrName, int encodingOptions, bool useFontName);
    /// 1 to 4 are Japanese and 5 to 16 Korean, each four in the order regular, bold, bold italic, italic.
    bool NewCJKFont(int cjkFontID);
    /// From a font pack file. Throws `EOSError` when the file cannot be opened or read.
    bool NewPackagedFont(std::u16string_view fontPack);
    /// A Type 3 font of the outlines of some characters of an installed face. Unless `scaled`, its em is 1000 units.
    bool NewSubsettedFont(std::string_view fontName, int charSet, std::u16string_view subsetChars, bool scaled);
    /// Two-byte fonts that hold only some characters. Only one over an installed face can grow. The tag of an embedded
    /// subset takes random bytes from the system, and throws `Exception` "The secure random generator is not
    /// available" when it has none.
    bool NewSubsettedTrueTypeFont(std::string_view fontName, std::u16string_view subsetChars,
                                  const SubsetOptions& options);
    bool NewSubsettedTrueTypeFontFromStream(Stream& source, std::u16string_view subsetChars);
    /// Learns a font that the document has already; writes nothing. Keeps `indRef`; null, or a reference to no
    /// dictionary, leaves the font empty but for that. A composite font's ToUnicode stream that decodes beyond the
    /// limit throws `ELimitError`.
    void PopulateFromIndRef(TPDFIndRef* indRef);

    // What the font is

    const std::string& Name() const { return FName; }
    const std::string& FontName() const { return FRecord.FontName; }
    const std::string& FontFamily() const { return FRecord.FontFamily; }
    TPDFFontType FontType() const { return FRecord.FontType; }
    /// Null until a maker has entered the font into the document, or `PopulateFromIndRef` has named it.
    TPDFIndRef* IndRef() const { return FRecord.IndRef; }
    /// These two are told only of loaded fonts and TrueType subsets.
    bool IsEmbedded() const { return FRecord.IsEmbedded; }
    bool IsSubsetted() const { return FRecord.IsSubsetted; }
    bool HasDescendantFont() const { return FRecord.HasDescendantFont; }
    const std::string& CIDSystemInfo() const { return FRecord.CIDSystemInfo; }
    void SetCIDSystemInfo(std::string info) { FRecord.CIDSystemInfo = std::move(info); }
    /// The stored size of a simple TrueType font's program; 0 for other fonts.
    int FontSize() const;
    /// Writes the program of a simple TrueType or Type 1 font; false when there is none. Throws `EOSError` when the
    /// file cannot be replaced, and `ELimitError` for a program that decodes beyond the limit.
    bool SaveToFile(std::u16string_view fileName) const;

    // Metrics

    int Ascent() const { return FRecord.Metrics.Ascent; }
    int Descent() const { return FRecord.Metrics.Descent; }
    int AscentTM() const { return FRecord.Metrics.AscentTM; }
    int DescentTM() const { return FRecord.Metrics.DescentTM; }
    int InternalLeading() const { return FRecord.Metrics.InternalLeading; }
    int ExternalLeading() const { return FRecord.Metrics.ExternalLeading; }
    int Height() const { return FRecord.Metrics.Height; }
    int AveCharWidth() const { return FRecord.Metrics.AveCharWidth; }
    const TRect& Bound() const { return FRecord.Metrics.Bound; }
    /// The first code that has a width.
    int InitChar() const { return FRecord.FirstChar; }

    int CharWidth(int character) const;
    /// Takes a character for a Unicode font, and a code for any other.
    void SetCharWidth(int character, int newWidth);
    /// These two give 0 unless this is a Unicode font. Asking for a glyph marks it as used.
    int GetUnicodeWidth(std::u16string_view text) const;
    int GetUnicodeGlyphWidth(int glyphID);

    /// What a TJ array has between the two; a positive amount brings them closer.
    int GetKernAmount(char16_t first, char16_t second) const;
    void SetKernAmount(char16_t first, char16_t second, int amount);
    bool HasKernData() const { return !FRecord.KernPairs.empty(); }

    // Text

    /// The text without the characters that the font cannot show. The others count as used from now on. A TrueType
    /// CID font, such as a subset that cannot grow, keeps the whole text. A subset that can grow gives the codes of the
    /// text: one that grows by itself adds the characters, and another keeps those that it does not have yet, which
    /// show only once `AddToSubset` has added them. There a character beyond U+FFFF becomes the one unit that is its
    /// code, and is left out while it has none.
    std::u16string FixWideText(std::u16string_view source);
    /// The same for byte text, as codes. A CJK font takes UTF-16 that begins with its byte-order mark.
    std::string FixText(std::string_view source) const;
    std::string GetCharacterCodes(std::u16string_view text) const;
    /// The codes of a Type 3 subset font by its glyph names; for other fonts, the text in the system code page.
    std::string GetSubsetString(std::u16string_view input) const;
    bool CharacterExists(char16_t character) const;
    bool UnicodeCharacterExists(char32_t character) const;
    /// The code of a glyph of the installed face, or `kNoCode`.
    uint16_t GetGIDToCID(int glyphID) const;

    // Edits of the font dictionary; without one they do nothing

    /// An empty name removes the encoding, and leaves the text encoded as before. Another name also makes the font
    /// encode text from now on by MacRomanEncoding where it names that, else by WinAnsiEncoding. The widths stay as
    /// they are.
    void SetEncoding(std::string_view encodingName);
    void SetFlags(const FontFlags& flags);
    /// 1 when a flag is set, else 0. The items count from 1 in the order of the fields of `FontFlags`.
    int GetFlags(int fontFlagItemID) const;
    /// Sets the dictionary's Name entry, not the resource name.
    void SetName(std::string_view name);

    // Updates

    bool CanUpdate() const { return FRecord.Subset != nullptr; }
    bool AutoUpdate() const;
    bool NeedsUpdate() const;
    /// Adds characters to a subset that can grow: with `updateWidths` at once, else at its next update.
    void AddToSubset(std::u16string_view characters, bool updateWidths);
    /// Each rewrites the font's objects in the store, and does nothing for a font of another kind, or one that is up
    /// to date.
    void UpdateSubsettedFont();
    void UpdateUnicodeFont();

private:
    bool Adopt(std::optional<FontRecord> record);
    int WidthAt(int index) const;
    int CIDWidth(int character) const;
    TPDFDictionary* Descriptor() const;

    TPDFStructure& FStructure;
    std::string FName;
    bool FCompress = false;
    FontRecord FRecord;
};

}  // namespace quorio::pdf
