// A Type 1 font program.
//
// It has three portions: a clear text with the font dictionary, an encrypted one with the subroutines and charstrings
// (each encrypted once more), and a trailer of zeros. A PFB file marks them as segments; a PDF stream gives their
// lengths.
//
// We do not run the program. Fonts are written to a fixed pattern, so it is enough to recognise the few entries that
// matter by the tokens around them.
//
// Nothing here throws: a damaged program gives what could be read before the damage.

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/fonts/type1/charstring_font.h"

namespace quorio::pdf {

struct Type1Portions {
    std::string ClearText;
    std::string Encrypted;
    std::string FixedContent;
};

/// Fills `portions` from the segments of a PFB file as far as they are sound; true when it reached the end marker.
bool ReadPFBSegments(std::string_view file, Type1Portions& portions);

/// Sets in `fontDict` what the clear text says; false, with nothing set, when it opens no dictionary.
bool ReadType1FontDict(std::string_view clearText, FontDictionary& fontDict);

/// The plain text of the encrypted portion, which may be binary or hexadecimal.
std::string DecryptPrivatePortion(std::string_view encrypted);

class Type1Font final : public CharstringFont {
public:
    /// Reads the decrypted private portion; null when that has no CharStrings entry.
    static std::unique_ptr<Type1Font> Read(std::string_view privateText);

    /// False when a charstring or subroutine runs past the end of the data: what is left of a program cut short, whose
    /// later glyphs are lost.
    bool IsComplete() const { return FComplete; }

    int GlyphCount() const override { return static_cast<int>(FGlyphs.size()); }
    std::optional<int> FindGlyph(std::string_view name) const override;
    std::string GlyphName(int glyph) const override { return FGlyphs[glyph].Name; }
    GlyphOutline DecodeGlyph(int glyph) const override;

    /// Decrypted, and lasting as long as the font. A subroutine that the font does not have is empty.
    std::string_view Charstring(int glyph) const { return FGlyphs[glyph].Code; }
    std::string_view Subroutine(int number) const;

private:
    struct Glyph {
        std::string Name;
        std::string Code;
    };

    /// Files a piece of code under the token before its length: a glyph's literal name or a subroutine's number.
    void AddCode(std::string_view key, std::string code);

    std::vector<Glyph> FGlyphs;
    std::unordered_map<std::string, int> FGlyphsByName;
    std::unordered_map<int, std::string> FSubrs;
    bool FComplete = true;
};

}  // namespace quorio::pdf
