// What a reviewer leaves on the selected page: sticky notes, rubber stamps and marked text. See annotations.h. Only
// AddStampAnnotationFromImage throws, as it says.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/pages/annotations.h"
#include "pdf/document/painter/colors.h"

namespace quorio::pdf {

class TPDFImage;

struct Remark {
    std::u16string_view Title;  ///< by custom, the author
    std::u16string_view Contents;
    RGBColor Color;
};

/// The window that shows a note's text.
struct NotePopup {
    PageBox Box;
    bool Open = false;
};

/// Added to the number of an icon, it leaves out the date of the last change.
inline constexpr int kNoteWithoutDate = 100;

/// `annotType` is the number of a NoteIcon (annotation_icons.h). Adds two annotations: the note and its window.
void AddNoteAnnotation(TPDFPageTree& pages, PagePoint topLeft, int annotType, const NotePopup& popup,
                       const Remark& remark);

/// `stampType` counts the standard stamps from 0, "Approved", to 13. The height follows from the width.
bool AddStampAnnotation(TPDFPageTree& pages, PagePoint topLeft, double width, int stampType, const Remark& remark);
/// `imageData` is an image file; false when it cannot be read. The options are TPDFImage::NewImageFromStream's, and so
/// is what a damaged GIF file throws.
bool AddStampAnnotationFromImage(TPDFPageTree& pages, const PageBox& box, std::string_view imageData, int imageOptions,
                                 const Remark& remark);
/// For an image that is in the document already; the stamp refers to its object, and keeps nothing of `image`.
bool AddStampAnnotationFromImageID(TPDFPageTree& pages, const PageBox& box, const TPDFImage& image,
                                   const Remark& remark);

/// The numbers are those that callers pass; any other gives an annotation without /Subtype.
enum class TextMarkup { Highlight = 1, Underline, Squiggly, StrikeOut };

void AddTextMarkupAnnotation(TPDFPageTree& pages, const PageBox& box, TextMarkup markupType);

}  // namespace quorio::pdf
