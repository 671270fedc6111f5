// How a page comes to lie on a device: which of its boxes is shown, how it is turned, how many pixels that takes, and
// the matrix from user space to those pixels.
//
// The page is only read. Beyond what the reader's events throw, only a count of pixels can fail, as `PixelSize` says.

#pragma once

#include <optional>
#include <string_view>

#include "pdf/render/destinations.h"
#include "pdf/render/object_reader.h"

namespace quorio::pdf {

inline constexpr int kCropBoxType = 2;

/// "MediaBox", "CropBox", "BleedBox", "TrimBox" and "ArtBox" for 1 to 5; the crop box for any other number.
std::string_view PageBoxName(int cropType);

/// A rectangle of user space, where y grows upwards.
struct PageBounds {
    double Left = 0;
    double Bottom = 0;
    double Width = 0;
    double Height = 0;
};

/// A part of a page, in points; `y` is its upper edge. It counts only when width and height are above 0.
struct TEngineFloatRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

/// A missing box, or one that encloses no area, is replaced by the crop box, and that by the media box. `Top` is the
/// smaller y.
std::optional<BoxF> GetPageBox(const TPDFDictionary* page, std::string_view name, const ObjectReader& objects);

/// The pixels that cover a size in points. Throws `ELimitError` "The page is too large to be rendered at this
/// resolution" for too many, and `ERangeError` "The page has no size at this resolution" for none.
TPoint PixelSize(double width, double height, double dpi);

struct PagePlacement {
    TPoint Size;
    TPDFXForm ToDevice;
};

class PageGeometry {
public:
    /// The box of `cropType`, cut to the media box; a Letter page for a null page, or one without boxes. Nothing of the
    /// page is kept.
    PageGeometry(const TPDFDictionary* page, int cropType, const ObjectReader& objects);

    /// On a picture of its own, which shows the whole page or the part `clip`. Throws as `PixelSize` does.
    PagePlacement Place(double dpi, const TEngineFloatRect& clip = {}) const;

    /// On a sheet of that many pixels.
    TPDFXForm PlaceOnPaper(TPoint paper, double dpi, const TPDFPrintOptions& options) const;

private:
    /// In points, as the page is seen after it is turned.
    double FWidth = 0;
    double FHeight = 0;
    TPDFXForm FToUpright;
};

}  // namespace quorio::pdf
