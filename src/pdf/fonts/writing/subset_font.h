// TrueType subsets: composite fonts whose program holds only the characters that a document needs.
//
// The code of a character is its UTF-16 unit, and a CIDToGIDMap leads from there to the glyph. So the text that is
// already written stays right when the subset is cut anew with more characters and its glyphs are renumbered. A
// character beyond U+FFFF has no unit of its own: a subset that grows gives it one of the high surrogates, which stand
// for no character by themselves.

#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "pdf/fonts/writing/font_record.h"

namespace quorio::pdf {

class TPDFStream;

/// The objects of a subset font whose contents depend on its characters. They are the store's.
struct SubsetObjects {
    TPDFStream* ToUnicode = nullptr;
    TPDFStream* CIDToGIDMap = nullptr;
    TPDFStream* Program = nullptr;  ///< null when the font is not embedded
    TPDFStream* CIDSet = nullptr;   ///< which codes the program serves; null as `Program` is
    TPDFDictionary* CIDFont = nullptr;
};

/// The codes that stand for characters beyond U+FFFF, handed out in the order the characters come.
class SupplementaryCodes {
public:
    /// The codes of the text's characters. With `assign`, a character beyond U+FFFF that has no code yet gets one
    /// while codes last; one that has none is left out.
    std::u16string CodesOf(std::u16string_view text, bool assign);
    /// The character that a code stands for.
    char32_t CharacterOf(int code) const;

private:
    std::map<char32_t, char16_t> FCodes;
    std::vector<char32_t> FCharacters;  ///< by code from the first high surrogate
};

/// A subset of an installed face to which characters can be added. It borrows the face, which lasts for the process,
/// and the objects, whose store must outlive it.
class GrowingSubset {
public:
    GrowingSubset(const platform::InstalledFace& face, const SubsetObjects& objects, bool growsByItself,
                  SupplementaryCodes codes, int leastAdvance)
        : FFace(face),
          FObjects(objects),
          FGrowsByItself(growsByItself),
          FCodes(std::move(codes)),
          FLeastAdvance(leastAdvance) {}

    /// Whether showing a text adds its characters.
    bool GrowsByItself() const { return FGrowsByItself; }
    /// Whether characters were added since the objects were last written.
    bool NeedsUpdate() const { return FNeedsUpdate; }

    /// `widths` are the font's, and at the same time the list of its codes: a new character joins them with its width.
    /// Gives the codes of the characters.
    std::u16string Add(std::u16string_view characters, TVavezUZOWidthLookup& widths);
    /// The codes of the characters, as `SupplementaryCodes::CodesOf` gives them without assigning: a character up to
    /// U+FFFF is its own code whether or not the subset has it yet.
    std::u16string CodesOf(std::u16string_view characters) { return FCodes.CodesOf(characters, false); }
    /// Cuts the subset anew for the codes of `widths`, and rewrites the objects.
    void Update(const TVavezUZOWidthLookup& widths);

private:
    const platform::InstalledFace& FFace;
    SubsetObjects FObjects;
    bool FGrowsByItself;
    bool FNeedsUpdate = false;
    SupplementaryCodes FCodes;
    int FLeastAdvance;
};

}  // namespace quorio::pdf
