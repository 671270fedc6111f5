// Turns the pages of a document into pictures: a bitmap, an image file in a stream, one file for each page, or a
// drawing on a device context. Every call sets up a renderer of its own, renders, and writes. The fonts and their
// glyph masks stay loaded, with the document, from one call to the next; so do its decoded images when the settings
// keep them (`KeepsImages`).
//
//     const RenderedPage page = RenderPageToBitmap(document.PageTree(), 1, {.DPI = 300});
//
// Faulty content does not throw: the picture holds what could be drawn, and the render error, which is empty after a
// clean page, says what went wrong. What does throw is a picture that cannot be made: `ELimitError` "The page is too
// large to be rendered at this resolution", `ERangeError` "The page has no size at this resolution", and an
// `Exception` for a destination that this system lacks, such as "Pages cannot be rendered as metafiles on this system"
// or "The external renderer library is not available on this system"; so does a failed write, with what the stream or
// the file throws. Pages count from 1, a number that names none gives a blank page, and the selected page stays
// selected.

#pragma once

#include <optional>
#include <string>

#include "base/units.h"
#include "pdf/document/pages/page_tree.h"
#include "pdf/render/renderer.h"

namespace quorio::pdf {

/// The values are the option codes that callers pass. With any other, the page is rendered and nothing is written.
enum class RenderFormat : int {
    Bmp = 0,
    Jpeg = 1,
    Wmf = 2,
    Emf = 3,
    Eps = 4,
    Png = 5,
    Gif = 6,
    Tiff = 7,
    EmfPlus = 8,
    Html5 = 9,
    TiffGroup4 = 10,
};

struct PageRenderSettings {
    double DPI = kPointsPerInch;
    TGDIPlusSettings GDIPlusSettings;
    int CropType = kCropBoxType;
    TEngineOCGStateList OCGStateList;
    TEngineFloatRect Clip;  ///< the part of the page to render; all of it unless width and height are above 0

    int JPEGQuality = 75;
    std::optional<uint32_t> PNGTransparencyColor;  ///< 0x00BBGGRR

    /// A name chooses that library for bitmaps and device contexts. Cairo adds blend modes and groups to what is drawn;
    /// the external renderer does not exist on this system, so naming it makes the call throw.
    std::string CairoFileName;
    std::string VIZOFileName;

    /// The decoded images stay with the document for its next page, as they should for one that is kept between calls.
    /// Otherwise they go with the page.
    bool KeepsImages = false;
};

struct RenderedPage {
    platform::TBitmap Bitmap;  ///< 32 bits, of which the fourth byte means nothing
    std::string RenderError;
};

/// The resolution as a rendered BMP file states it: cut off, not rounded.
int RenderedPixelsPerMetre(double dpi);

RenderedPage RenderPageToBitmap(TPDFPageTree& pages, int page, const PageRenderSettings& settings);

/// The rows of a page take less memory in bands that are handed on as they are drawn, and stay in the cache meanwhile.
/// A band of an A4 page takes 2.5 MB at 300 dpi and 5 MB at 600; a shape that crosses bands is drawn once for each.
/// Bands of 128 to 512 rows take the same time, and lower ones more calls.
inline constexpr int kBandRows = 256;

/// The same page as `RenderPageToBitmap` gives, handed over in bands of `bandRows` rows from the top, each valid during
/// the call of `take` alone. Gives the render error, and passes on what `take` throws.
std::string RenderPageInBands(TPDFPageTree& pages, int page, const PageRenderSettings& settings, const BandSink& take,
                              int bandRows = kBandRows);

// These three give the render error.

/// Writes from the stream's position on.
std::string RenderPageToStream(TPDFPageTree& pages, int page, RenderFormat format, const PageRenderSettings& settings,
                               Stream& target);

/// The page number replaces every "%p" of the name, or else goes in front of its extension. The error is that of the
/// first page which has one. A file that cannot be written throws `EOSError`, and leaves any file of its name as it
/// was; the pages before it stay written.
std::string RenderPageToFile(TPDFPageTree& pages, int startPage, int endPage, RenderFormat format,
                             const PageRenderSettings& settings, std::u16string_view fileName);

std::string RenderPageToDC(TPDFPageTree& pages, int page, const PageRenderSettings& settings,
                           const DeviceTarget& target);

/// The images that the selected page draws. The document keeps the list until ReleaseImageList, or until it is loaded
/// again, made blank or destroyed.
TPDFImageList& GetImageList(TPDFPageTree& pages);
bool IsImageList(const TPDFDocument& document, const TPDFImageList* list);
/// Frees a list that GetImageList gave. False when it is not one of the document's.
bool ReleaseImageList(TPDFDocument& document, const TPDFImageList* list);

/// The fonts that renderers of this document share, kept as the other rendering state is.
TPDFFontCollection& RenderFontCol(TPDFDocument& document);

}  // namespace quorio::pdf
