// Tiling patterns (ISO 32000-1, 8.7.3): a form that is repeated edge to edge to fill an area. The caller gives each
// a name of its own choice; the content uses a resource name that is made for it. That name throws as document.h says
// of random names; nothing else here throws.

#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "pdf/document/document.h"

namespace quorio::pdf {

struct TPDFTilingPattern {
    std::string TilingPatternName;
    /// The resource name.
    std::string CSName;
    /// Null when the form had no bounding box; else of the document's store.
    TPDFIndRef* CS = nullptr;

    /// How the cell is scaled, turned and moved on the page. Sets the /Matrix of the pattern object, which all its
    /// users share.
    void SetMatrix(double m11, double m12, double m21, double m22, double mdx, double mdy) const;
};

/// The feature keeps its document, whose member it is. A pattern that is given keeps its address as long as the
/// feature.
class TilingPatterns final : public DocumentFeature {
public:
    explicit TilingPatterns(TPDFDocument& document) : FDocument(document) {}

    /// A coloured pattern of a copy of the form, which is left as it is. Null when the name is taken, or the form has
    /// no bounding box; the name is taken afterwards in either case.
    const TPDFTilingPattern* NewTilingPattern(std::string_view name, const TPDFStream& form);
    /// Null when there is none of that name.
    const TPDFTilingPattern* GetTilingPattern(std::string_view name) const;
    bool HasTilingPattern(std::string_view name) const { return GetTilingPattern(name) != nullptr; }

private:
    TPDFDocument& FDocument;
    std::deque<TPDFTilingPattern> FPatterns;
};

}  // namespace quorio::pdf
