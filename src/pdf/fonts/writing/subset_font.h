// TrueType subsets: composite fonts whose program holds only the characters that a document needs.
//
// The code of a character is its UTF-16 unit, and a CIDToGIDMap leads from there to the glyph. So the text that is
// already written stays right when the subset is cut anew with more characters and its glyphs are renumbered.

#pragma once

#include <string_view>

#include "pdf/fonts/writing/font_record.h"

namespace quorio::pdf {

class TPDFStream;

/// The objects of a subset font whose contents depend on its characters.
struct SubsetObjects {
    TPDFStream* ToUnicode = nullptr;
    TPDFStream* CIDToGIDMap = nullptr;
    TPDFStream* Program = nullptr;  ///< null when the font is not embedded
    TPDFStream* CIDSet = nullptr;   ///< of an embedded font: which codes its program serves
    TPDFDictionary* CIDFont = nullptr;
};

/// A subset of an installed face to which characters can be added.
class GrowingSubset {
public:
    GrowingSubset(const platform::InstalledFace& face, const SubsetObjects& objects, bool growsByItself)
        : FFace(face), FObjects(objects), FGrowsByItself(growsByItself) {}

    /// Whether showing a text adds its characters.
    bool GrowsByItself() const { return FGrowsByItself; }
    /// Whether characters were added since the objects were last written.
    bool NeedsUpdate() const { return FNeedsUpdate; }

    /// `widths` are the font's, and at the same time the list of its characters.
    void Add(std::u16string_view characters, TVavezUZOWidthLookup& widths);
    void Update(const TVavezUZOWidthLookup& widths);

private:
    const platform::InstalledFace& FFace;
    SubsetObjects FObjects;
    bool FGrowsByItself;
    bool FNeedsUpdate = false;
};

}  // namespace quorio::pdf
