/*
 * Makes tiling patterns out of forms and finds them again by the caller's name. NewTilingPattern
 * copies the form and turns the copy's dictionary into that of a pattern; SetMatrix then places
 * the cell through the reference kept in CS, and does nothing where that is null.
 */
#include "pdf/document/features/tiling_patterns.h"

#include "pdf/document/object_text.h"
#include "pdf/objects/rectangle.h"
#include "pdf/objects/text_utilities.h"

namespace quorio::pdf {

void TPDFTilingPattern::SetMatrix(double m11, double m12, double m21, double m22, double mdx, double mdy) const {
    if (auto* cell = ResolveAs<TPDFStream>(CS))
        cell->Dictionary()->AddNumbers("Matrix", {m11, m12, m21, m22, mdx, mdy});
}

const TPDFTilingPattern* TilingPatterns::NewTilingPattern(std::string_view name, const TPDFStream& form) {
    if (GetTilingPattern(name) != nullptr) return nullptr;
    // Entered before the box is checked, which is why a form without one still uses up the name.
    FPatterns.push_back({std::string(name), "Quor_PDFTilingPattern" + NewUniqueID()});
    const TPDFRectangle box(form.Dictionary()->Get<TPDFArray>("BBox"));
    if (!box.IsRectangle()) return nullptr;

    TPDFObject* cell = CopyObject(FDocument.Structure(), form);
    TPDFDictionary* dictionary = DictionaryOf(cell);
    dictionary->DeleteEntryByKeyName("Subtype");
    dictionary->DeleteEntryByKeyName("FormType");
    dictionary->AddName("Type", "Pattern");
    // In turn these mean a tiling pattern, a cell that brings its own colours, and constant
    // spacing.
    for (const std::string_view key : {"PatternType", "PaintType", "TilingType"}) dictionary->AddNumber(key, 1);
    // Steps as large as the box make the cells touch: a box 20 wide and 10 high repeats every 20
    // and every 10 units.
    dictionary->AddNumber("XStep", box.Width());
    dictionary->AddNumber("YStep", box.Height());
    FPatterns.back().CS = FDocument.NewObjRef(cell);
    return &FPatterns.back();
}

const TPDFTilingPattern* TilingPatterns::GetTilingPattern(std::string_view name) const {
    for (const TPDFTilingPattern& pattern : FPatterns) {
        if (pattern.TilingPatternName == name) return &pattern;
    }
    return nullptr;
}

}  // namespace quorio::pdf
