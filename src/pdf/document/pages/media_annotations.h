// Annotations that bring content of their own to the selected page: a drawing, a movie, a 3D model, or the icon of an
// attached file. See annotations.h. The content is what is left of `source`; it is stored compressed, and not checked.
// Those that take a `source` read it to its end once a page is selected, and pass on what the stream throws; the icon
// of a file throws as document.h says of random names. Apart from a drawing's title (below), nothing else throws.

#pragma once

#include <string_view>

#include "base/stream.h"
#include "pdf/document/pages/annotation_icons.h"
#include "pdf/document/pages/annotations.h"

namespace quorio::pdf {

/// The title, in the system code page, is also the name of the drawing's file. A title beyond ASCII throws
/// `EConvertError` on a system that cannot convert that code page.
void AddSVGAnnotation(TPDFPageTree& pages, const PageBox& box, Stream& source, std::string_view title);

/// The numbers are those that callers pass; any other means the first.
enum class MovieTrigger { PageVisible, CursorEntry, MouseDown };

void AddSWFAnnotation(TPDFPageTree& pages, const PageBox& box, Stream& source, std::u16string_view title,
                      std::string_view fileName, MovieTrigger trigger);

inline constexpr int kModelInteractive = 1;

/// `options` may have kModelInteractive.
void AddU3DAnnotation(TPDFPageTree& pages, const PageBox& box, Stream& source, int options);

struct AttachmentLook {
    std::u16string_view Title;
    std::u16string_view Contents;
    AttachmentIcon Icon = AttachmentIcon::PushPin;
    int Transparency = 0;  ///< in percent
};

/// `fileSpec` refers to a file specification whose file is embedded in the document; null adds nothing.
void AddLinkToEmbeddedFile(TPDFPageTree& pages, const PageBox& box, TPDFIndRef* fileSpec, const AttachmentLook& look);

}  // namespace quorio::pdf
