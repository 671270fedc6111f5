/*
 * Turns a bitmap into the samples, colour space and filter of a PDF image. DescribeBitmap chooses
 * by pixel format, trying one bit first, then grey, then the inks of a CMYK TIFF page, and leaves
 * the rest to StoreColours, which picks between a palette, JPEG and plain RGB. The chosen function
 * fills in the image's data and colour space. Deflating comes last and applies only while no
 * filter is set, so JPEG data is not packed a second time.
 */
#include "pdf/images/bitmap_xobject.h"

#include <algorithm>
#include <vector>

#include "pdf/images/jpeg_image.h"
#include "pdf/images/tiff/tiff_page.h"
#include "pdf/objects/filters.h"

namespace quorio::pdf {
namespace {

using namespace platform;
using enum BitmapFormat;

constexpr size_t kMaxIndexedColours = 256;
constexpr int kSmallSide = 64;
constexpr int kJPEGQuality = 50;

std::string UnpaddedRows(const TBitmap& bitmap) {
    std::string rows;
    rows.reserve(bitmap.RowBytes() * bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y) rows += AsText(bitmap.ScanLine(y));
    return rows;
}

/// `write` receives each pixel's colour and the place for its `pixelBytes` bytes.
template <class PixelWriter>
std::string MappedRows(const TBitmap& bitmap, size_t pixelBytes, PixelWriter write) {
    // The product starts with a size_t, so it is not worked out in int, where a large picture
    // could overflow.
    std::string rows(pixelBytes * bitmap.Width() * bitmap.Height(), '\0');
    std::vector<Argb> colours(bitmap.Width());
    uint8_t* next = AsMutableBytes(rows).data();
    for (int y = 0; y < bitmap.Height(); ++y) {
        bitmap.ReadColours(y, 0, colours);
        for (const Argb colour : colours) {
            // The alpha bits are set just as in DistinctColours. StoreIndexed relies on that: its
            // search for a colour needs an exact match in the list.
            write(colour | kBlack, next);
            next += pixelBytes;
        }
    }
    return rows;
}

/// In ascending order; none when there are too many to index.
std::vector<Argb> DistinctColours(const TBitmap& bitmap) {
    std::vector<Argb> distinct;
    std::vector<Argb> colours(bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y) {
        bitmap.ReadColours(y, 0, colours);
        for (const Argb colour : colours) {
            const Argb opaque = colour | kBlack;
            const auto place = std::lower_bound(distinct.begin(), distinct.end(), opaque);
            if (place != distinct.end() && *place == opaque) continue;
            // Known colours have been skipped by now, so this stops at the 257th distinct one.
            // Exactly 256 still fit, as an index is one byte, 0 to 255.
            if (distinct.size() == kMaxIndexedColours) return {};
            // Inserting at the place found keeps the list sorted, which both this search and the
            // one in StoreIndexed need.
            distinct.insert(place, opaque);
        }
    }
    return distinct;
}

void StoreBilevel(const TBitmap& bitmap, const BitmapImport& import, ImageXObject& image) {
    // For a TIFF page its Reversed flag decides, otherwise the first palette entry. If that entry
    // is white, its red is not 0, so a 0 bit is light; grey in PDF shows 0 as black, hence the
    // inverted decode array.
    const bool zeroIsLight = import.Page != nullptr ? !import.Page->Reversed : RedOf(bitmap.Palette()[0]) != 0;
    image.BitsPerComponent = 1;
    image.ColorSpace = kGraySpace;
    image.Decode = zeroIsLight || import.FromMetafile ? InvertedDecode(1) : "[ 0 1 ]";
    image.Data = UnpaddedRows(bitmap);
}

void StoreInks(const TBitmap& bitmap, ImageXObject& image) {
    image.ColorSpace = kCMYKSpace;
    image.Data = UnpaddedRows(bitmap);
    // PDF wants the inks as C, M, Y, K, and the bitmap's pixels hold them the other way round, so
    // the four bytes of each are reversed. The loop ends exactly at the end because HoldsInks lets
    // in 32-bit pixels only.
    for (auto pixel = image.Data.begin(); pixel != image.Data.end(); pixel += sizeof(Argb)) {
        std::reverse(pixel, pixel + sizeof(Argb));
    }
}

void StoreIndexed(const TBitmap& bitmap, const std::vector<Argb>& colours, ImageXObject& image) {
    std::string palette;
    // Three bytes a colour, in the order of the list, so that a colour's position is its palette
    // index. With black and red in the list, the palette is 00 00 00 FF 00 00 and a red pixel is
    // stored as 1.
    for (const Argb colour : colours) AppendBE(palette, colour, 3);
    image.ColorSpace = IndexedSpace(PaletteText(palette));
    image.Data = MappedRows(bitmap, 1, [&](Argb colour, uint8_t* index) {
        *index = static_cast<uint8_t>(std::lower_bound(colours.begin(), colours.end(), colour) - colours.begin());
    });
}

void StoreColours(const TBitmap& bitmap, const BitmapImport& import, ImageXObject& image) {
    if (import.FromMetafile && !bitmap.IsIndexed()) {
        const std::vector<Argb> colours = DistinctColours(bitmap);
        // An empty list means too many colours, and the picture goes on to JPEG or RGB.
        if (!colours.empty()) return StoreIndexed(bitmap, colours, image);
    }
    image.ColorSpace = kRGBSpace;
    // Both sides must exceed the limit: 65 by 65 qualifies, 64 by 500 does not.
    if (import.AllowJPEG && bitmap.Width() > kSmallSide && bitmap.Height() > kSmallSide) {
        TPDFJPEGImage jpeg;
        jpeg.LoadFromBitmap(bitmap);
        jpeg.CompressionQuality = kJPEGQuality;
        image.Filter = kDCTFilter;
        image.Data = jpeg.JPEGNeeded();
        return;
    }
    image.Data = MappedRows(bitmap, 3, [](Argb colour, uint8_t* samples) {
        samples[0] = RedOf(colour);
        samples[1] = GreenOf(colour);
        samples[2] = BlueOf(colour);
    });
}

bool HoldsInks(const TBitmap& bitmap, const TTIFFPage* page) {
    // Without a page to say that the four bytes are inks, a 32-bit bitmap is taken as ordinary
    // colour.
    return bitmap.PixelFormat() == pf32bit && page != nullptr &&
           page->PhotometricInterpretation == TTIFFPhotometricInterpretation::piCMYK;
}

}  // namespace

ImageXObject DescribeBitmap(const TBitmap& bitmap, const BitmapImport& import) {
    ImageXObject image;
    image.Width = bitmap.Width();
    image.Height = bitmap.Height();
    if (bitmap.PixelFormat() == pf1bit) {
        StoreBilevel(bitmap, import, image);
    } else if (bitmap.IsGreyScale()) {
        image.ColorSpace = kGraySpace;
        image.Data = UnpaddedRows(bitmap);
    } else if (HoldsInks(bitmap, import.Page)) {
        StoreInks(bitmap, image);
    } else {
        StoreColours(bitmap, import, image);
    }
    if (import.Deflate && image.Filter.empty()) {
        image.Filter = kFlateFilter;
        image.Data = FlateEncode(image.Data);
    }
    return image;
}

}  // namespace quorio::pdf
