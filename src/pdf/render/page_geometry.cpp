/*
 * Computes the size in pixels and the matrix with which a page is drawn. The constructor cuts the
 * chosen box to the media box, moves it to the origin and turns it, which leaves an upright page
 * whose y still grows upwards. Place and PlaceOnPaper start from that state without changing it,
 * and append the scale, the flip of y and the shift on the device. Sizes for Place go through
 * CheckedSize, which refuses those that are empty or too large.
 */
#include "pdf/render/page_geometry.h"

#include <array>

#include "base/limits.h"
#include "base/numbers.h"
#include "base/units.h"

namespace quorio::pdf {
namespace {

constexpr BoxF kLetterPage{0, 0, 612, 792};
constexpr std::array<std::string_view, 5> kPageBoxNames{"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};

int QuarterTurnsOf(const TPDFDictionary* page, const ObjectReader& objects) {
    const int degrees = objects.Integer(objects.GetInheritedValue(page, "Rotate")).value_or(0);
    // The second remainder brings negative turns into 0 to 3: -90 degrees gives -1, then 3, and
    // 450 gives 5, then 1.
    return (degrees / kRightAngle % 4 + 4) % 4;
}

/// Turns a box at the origin clockwise, so that it lies there again. The size is the one that it has afterwards.
TPDFXForm Turning(int quarterTurns, double width, double height) {
    switch (quarterTurns) {
        // For a box of 612 by 792 the size passed is 792 by 612: the corner (0, 0) goes to (0,
        // 612), so the lower left becomes the upper left.
        case 1: return {0, -1, 1, 0, 0, height};
        case 2: return {-1, 0, 0, -1, width, height};
        case 3: return {0, 1, -1, 0, width, 0};
        default: return kIdentityXForm;
    }
}

double NearestPixel(double points, double dpi) {
    return std::rint(points * dpi / kPointsPerInch);
}

/// One more when they fall short of the length.
double Covering(double pixels, double points, double dpi) {
    // At 96 dpi, 595 points are 793.33 pixels, rounded to 793; 793 * 72 is less than 595 * 96, so
    // the result is 794.
    return pixels * kPointsPerInch < points * dpi ? pixels + 1 : pixels;
}

TPoint CheckedSize(double width, double height) {
    // Written as a negation so that NaN is refused too. Both checks work on doubles, before the
    // casts, because converting a value that an int cannot hold is undefined.
    if (!(width >= 1 && height >= 1)) throw ERangeError("The page has no size at this resolution");
    if (width * height > static_cast<double>(kMaxPagePixels)) {
        throw ELimitError("The page is too large to be rendered at this resolution");
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

std::string_view PageBoxName(int cropType) {
    const bool isValid = cropType >= 1 && cropType <= std::ssize(kPageBoxNames);
    return kPageBoxNames[(isValid ? cropType : kCropBoxType) - 1];
}

std::optional<BoxF> GetPageBox(const TPDFDictionary* page, std::string_view name, const ObjectReader& objects) {
    auto box = objects.Box(objects.GetInheritedValue(page, name));
    // A box without area is a placeholder or a fault; taken as it stands it would show nothing of the page.
    if (box && !(box->Width() > 0 && box->Height() > 0)) box.reset();
    // The fallback ends here: ArtBox leads to CropBox, that to MediaBox, and MediaBox returns even
    // when it is missing.
    if (box || name == "MediaBox") return box;
    return GetPageBox(page, name == "CropBox" ? "MediaBox" : "CropBox", objects);
}

TPoint PixelSize(double width, double height, double dpi) {
    return CheckedSize(Covering(NearestPixel(width, dpi), width, dpi),
                       Covering(NearestPixel(height, dpi), height, dpi));
}

PageGeometry::PageGeometry(const TPDFDictionary* page, int cropType, const ObjectReader& objects) {
    const BoxF chosen = GetPageBox(page, PageBoxName(cropType), objects).value_or(kLetterPage);
    const BoxF media = GetPageBox(page, "MediaBox", objects).value_or(kLetterPage);
    const BoxF shown{std::max(chosen.Left, media.Left), std::max(chosen.Top, media.Top),
                     std::min(chosen.Right, media.Right), std::min(chosen.Bottom, media.Bottom)};
    // Boxes that do not overlap leave a side of zero or less. One point stands in for it, which
    // also keeps the divisions in PlaceOnPaper away from zero.
    FWidth = shown.Width() > 0 ? shown.Width() : 1;
    FHeight = shown.Height() > 0 ? shown.Height() : 1;

    const int quarterTurns = QuarterTurnsOf(page, objects);
    // Swapped before the matrix is made, since Turning expects the size after the turn.
    if (quarterTurns % 2 == 1) std::swap(FWidth, FHeight);
    FToUpright = Translation(-shown.Left, -shown.Top) * Turning(quarterTurns, FWidth, FHeight);
}

PagePlacement PageGeometry::Place(double dpi, const TEngineFloatRect& clip) const {
    TPoint size;
    PointF shift;
    if (clip.w > 0 && clip.h > 0) {
        const double height = NearestPixel(clip.h, dpi);
        size = CheckedSize(Covering(NearestPixel(clip.w, dpi), FWidth, dpi), Covering(height, FHeight, dpi));
        shift = {-NearestPixel(clip.x, dpi), NearestPixel(clip.y, dpi) - height};
    } else {
        size = PixelSize(FWidth, FHeight, dpi);
    }
    const double scale = dpi / kPointsPerInch;
    // Flipping y puts the page above the device's origin, so the height of the picture is added to
    // bring it down: for a whole page, y = 0 lands on the lower edge.
    return {size, FToUpright * Scaling(scale, -scale) * Translation(shift.X, shift.Y + size.Y)};
}

TPDFXForm PageGeometry::PlaceOnPaper(TPoint paper, double dpi, const TPDFPrintOptions& options) const {
    const bool centres = options.AutoRotateCenter || options.AutoRotateCenter180;
    // A square counts as upright on both sides of the comparison, as it is not wider than high.
    const bool turns = centres && (FWidth > FHeight) != (paper.X > paper.Y);
    const double width = turns ? FHeight : FWidth;
    const double height = turns ? FWidth : FHeight;
    const int quarterTurns = !turns ? 0 : options.AutoRotateCenter180 ? 1 : 3;

    const double fitting = std::min(paper.X / width, paper.Y / height);
    double scale = dpi / kPointsPerInch;
    if (options.PageScaling == TPDFPageScaling::psFitToPaper) scale = fitting;
    // Taking the smaller scale never enlarges: 612 by 792 points at 600 dpi on 4800 by 6600 pixels
    // shrink from 8.33 to 7.84, while a small page keeps its size.
    if (options.PageScaling == TPDFPageScaling::psShrinkLargePages) scale = std::min(scale, fitting);

    const PointF margin = centres ? PointF{(paper.X - width * scale) / 2, (paper.Y - height * scale) / 2} : PointF{};
    // The turn comes before the scale because its shift is in points. Without centring the margin
    // is zero, and the upper left corner of the page lies on that of the paper.
    return FToUpright * Turning(quarterTurns, width, height) * Scaling(scale, -scale) *
           Translation(margin.X, margin.Y + height * scale);
}

}  // namespace quorio::pdf
