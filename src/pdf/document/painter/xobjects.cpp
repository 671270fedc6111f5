/*
 * Paints images and forms by writing a placement and then "Do". The drawing calls, except
 * DrawPSXObject, pass their placement as a callback to Place, which runs it after "q", so that its
 * matrices end at "Q". An image fills the unit square, so its factors are the wanted width and
 * height; a form has a size of its own, so its factors are the wanted size divided by that. Of
 * several matrices, the one written last acts first on the XObject.
 */
#include "pdf/document/painter/xobjects.h"

#include <algorithm>

#include "pdf/images/pdf_image.h"
#include "pdf/objects/structure.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

/// Invokes the XObject between "q" and "Q", after the lines that `addPlacement` writes.
void Place(TPDFPainter& painter, std::string_view name, const Drawing& addPlacement) {
    painter.Add("q");
    addPlacement();
    painter.Add(FormatName(name) + " Do");
    painter.Add("Q");
    painter.Changed();
}

// A stencil mask has no colours of its own, so a pending fill colour must reach the stream before
// "Do".
void PlaceImage(TPDFPainter& painter, const TPDFImage& image, const Drawing& addPlacement) {
    Place(painter, image.Name(), [&] {
        // The colour stays pending, since "Q" takes it back.
        if (image.GetMaskType() == TPDFImage::TPDFMaskType::mtStencilMask && painter.IsPending(StateLine::FillColor)) {
            painter.WriteLine(StateLine::FillColor);
        }
        addPlacement();
    });
}

/// A metafile keeps its proportions.
void AddImageScaling(TPDFPainter& painter, const TPDFImage& image, double width, double height, PagePoint origin) {
    // The shorter side serves for both: a box of 200 by 100 gives the factors 100 and 100.
    if (image.ImageType == TPDFImageType::itEMF) width = height = std::min(width, height);
    AddScaling(painter, width, height, origin);
}

/// Scales in two steps, which keeps one more decimal of the factors.
void AddFormScaling(TPDFPainter& painter, double xScale, double yScale, PagePoint origin) {
    constexpr double kStep = 10;
    // A factor of 0.12345 is passed as 1.2345 and then 0.1, whose product is the same. The origin
    // belongs to the first step alone, or the form would be moved twice.
    AddScaling(painter, xScale * kStep, yScale * kStep, origin);
    AddScaling(painter, 1 / kStep, 1 / kStep);
}

}  // namespace

void DrawImage(TPDFPainter& painter, const TPDFImage& image, const PageBox& box) {
    PlaceImage(painter, image, [&] {
        AddImageScaling(painter, image, box.Width, box.Height, {box.Left, box.Bottom()});
    });
}

void DrawImageMatrix(TPDFPainter& painter, const TPDFImage& image, const PageMatrix& matrix) {
    // The matrix is used as given, so the rule for metafiles does not apply here.
    PlaceImage(painter, image, [&] { AddMatrix(painter, matrix); });
}

void DrawRotatedImage(TPDFPainter& painter, const TPDFImage& image, PagePoint lowerLeft, double width, double height,
                      double angle) {
    PlaceImage(painter, image, [&] {
        // The rotation also moves the origin to the lower left corner, hence the empty origin
        // below. It is written before the scaling so that the image is scaled along its own axes
        // and then turned; the other order would skew it.
        AddRotation(painter, lowerLeft, angle);
        AddImageScaling(painter, image, width, height, {});
    });
}

void DrawShearedImage(TPDFPainter& painter, const TPDFImage& image, const PageBox& box, double shearX, double shearY) {
    PlaceImage(painter, image, [&] {
        // The image is scaled first and then sheared. With shearX 0.5 and a width of 100, the
        // lower right corner drops by 50.
        AddMatrix(painter, {1, -shearX, -shearY, 1, box.Left, box.Bottom()});
        AddScaling(painter, box.Width, box.Height);
    });
}

void TPDFCapturedPage::SetTransparencyGroup(std::string_view colorSpace, bool isolate, bool knockout) const {
    const auto* form = ResolveAs<TPDFStream>(XObject);
    if (form == nullptr) return;
    TPDFDictionary* group = form->Dictionary()->EnsureDictionary("Group");
    group->AddName("Type", "Group");
    group->AddName("S", "Transparency");
    group->AddName("CS", colorSpace);
    group->AddBoolean("I", isolate);
    group->AddBoolean("K", knockout);
}

void DrawXObject(TPDFPainter& painter, const TPDFCapturedPage& page, const PageBox& box) {
    if (page.OriginalWidth == 0 || page.OriginalHeight == 0) return;
    const double xScale = box.Width / page.OriginalWidth;
    const double yScale = box.Height / page.OriginalHeight;
    // Takes off the scaled offset, since the form's content starts at that offset. With a scale of
    // 0.5, XOffset 20 and Left 50, the origin is 40, and the captured edge lands at 20 * 0.5 + 40
    // = 50.
    const PagePoint origin{box.Left - xScale * page.XOffset, box.Bottom() - yScale * page.YOffset};
    Place(painter, page.XObjectName, [&] { AddFormScaling(painter, xScale, yScale, origin); });
}

void DrawXObjectAngle(TPDFPainter& painter, const NamedForm& form, PagePoint lowerLeft, double width, double height,
                      double angle) {
    if (form.OriginalWidth == 0 || form.OriginalHeight == 0) return;
    Place(painter, form.Name, [&] {
        AddRotation(painter, lowerLeft, angle);
        AddFormScaling(painter, width / form.OriginalWidth, height / form.OriginalHeight, {});
    });
}

void DrawXObjectMatrix(TPDFPainter& painter, const NamedForm& form, const PageMatrix& matrix) {
    if (form.OriginalWidth == 0 || form.OriginalHeight == 0) return;
    Place(painter, form.Name, [&] {
        AddMatrix(painter, matrix);
        // Acts before the matrix: a form of 200 by 100 shrinks to 1 by 1, which the matrix then
        // places.
        AddUnitScaling(painter, form.OriginalWidth, form.OriginalHeight);
    });
}

// Has no "q" and "Q" around it, so the XObject is drawn under the matrix in force.
void DrawPSXObject(TPDFPainter& painter, std::string_view name) {
    painter.Add(FormatName(name) + " Do");
    painter.Changed();
}

}  // namespace quorio::pdf
