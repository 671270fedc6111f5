// Places images and forms on the page. The caller lists them among its resources. Angles are degrees,
// counter-clockwise about the lower left corner.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/painter/frames.h"

namespace quorio::pdf {

class TPDFImage;
class TPDFIndRef;

/// An image that is a stencil mask is painted in the fill colour, which is written inside the image's "q" and "Q" and
/// so stays pending. The image is read during the call only.
void DrawImage(TPDFPainter& painter, const TPDFImage& image, const PageBox& box);
/// The matrix maps the unit square onto the page.
void DrawImageMatrix(TPDFPainter& painter, const TPDFImage& image, const PageMatrix& matrix);
void DrawRotatedImage(TPDFPainter& painter, const TPDFImage& image, PagePoint lowerLeft, double width, double height,
                      double angle);
void DrawShearedImage(TPDFPainter& painter, const TPDFImage& image, const PageBox& box, double shearX, double shearY);

/// A page that has been turned into a form. The form is borrowed from the document.
struct TPDFCapturedPage {
    TPDFIndRef* XObject = nullptr;
    std::string XObjectName;
    /// The size and the lower left corner of the captured box.
    double OriginalWidth = 0;
    double OriginalHeight = 0;
    double XOffset = 0;
    double YOffset = 0;

    /// Makes the form a transparency group in the named colour space: it changes the form's dictionary in the document,
    /// and nothing of the painter. A captured page without a form is left alone.
    void SetTransparencyGroup(std::string_view colorSpace, bool isolate, bool knockout) const;
};

/// A form by its resource name and its own size. One without area is not drawn. The name is read during the call only.
struct NamedForm {
    std::string_view Name;
    double OriginalWidth = 0;
    double OriginalHeight = 0;
};

/// Scales the captured box into `box`.
void DrawXObject(TPDFPainter& painter, const TPDFCapturedPage& page, const PageBox& box);
void DrawXObjectAngle(TPDFPainter& painter, const NamedForm& form, PagePoint lowerLeft, double width, double height,
                      double angle);
/// Lays the form on the unit square, which the matrix maps onto the page.
void DrawXObjectMatrix(TPDFPainter& painter, const NamedForm& form, const PageMatrix& matrix);
/// Invokes an XObject without placing it.
void DrawPSXObject(TPDFPainter& painter, std::string_view name);

}  // namespace quorio::pdf
