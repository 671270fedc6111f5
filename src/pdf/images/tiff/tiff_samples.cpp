/*
 * Turns the strips of a page into the rows of a bitmap. DecodeStrips settles the format and the
 * row length, then passes strip after strip through the decoder it was given and lets PlaceRow
 * write the rows from the top down. The two entry points differ only in that decoder, and neither
 * looks at the page's Compression, so the caller must choose the right one.
 */
#include "pdf/images/tiff/tiff_samples.h"

#include <algorithm>
#include <functional>

#include "base/byte_reader.h"
#include "base/limits.h"
#include "base/numbers.h"
#include "pdf/objects/filters.h"

namespace quorio::pdf {
namespace {

using platform::BitmapFormat;
using platform::TBitmap;

/// Gives the samples of a strip from its data and the length of a row.
using StripDecoder = std::function<std::string(std::string data, size_t rowBytes)>;

std::optional<BitmapFormat> FormatOf(const TTIFFPage& page) {
    using enum BitmapFormat;
    using enum TTIFFPhotometricInterpretation;
    if (page.SamplesPerPixel == 1 && page.BitsPerSample == 1) return pf1bit;
    if (page.BitsPerSample != 8) return std::nullopt;
    if (page.SamplesPerPixel == 1) return pf8bit;
    if (page.PhotometricInterpretation == piCMYK && page.SamplesPerPixel >= 4) return pf32bit;
    if (page.PhotometricInterpretation == piRGB && page.SamplesPerPixel >= 3) return pf24bit;
    return std::nullopt;
}

/// A bitmap has the colour samples of each pixel in the opposite order. The row may be short.
void PlaceRow(ByteSpan samples, size_t samplesPerPixel, TBitmap& bitmap, int y) {
    const MutableByteSpan row = bitmap.ScanLine(y);
    std::fill(row.begin(), row.end(), 0xFF);
    if (bitmap.IsIndexed()) {
        std::copy(samples.begin(), samples.end(), row.begin());
        return;
    }
    const size_t pixelBytes = bitmap.BitsPerPixel() / 8;
    for (size_t x = 0; x < samples.size() / samplesPerPixel; ++x) {
        // Of RGB with a fourth sample, the bytes 10 20 30 40 become 30 20 10: pixelBytes is 3, so
        // the 40 is left behind.
        const ByteSpan pixel = samples.subspan(x * samplesPerPixel, pixelBytes);
        std::reverse_copy(pixel.begin(), pixel.end(), &row[x * pixelBytes]);
    }
}

std::optional<TBitmap> DecodeStrips(const TTIFFPage& page, const StripDecoder& decode) {
    const std::optional<BitmapFormat> format = FormatOf(page);
    if (!format || page.StripsAreTiles || page.Strips.empty() || page.Width <= 0 || page.Height <= 0) return {};
    const size_t rowSamples = static_cast<size_t>(page.Width) * page.SamplesPerPixel;
    const size_t rowBytes = page.BitsPerSample == 1 ? CeilDiv(rowSamples, 8) : rowSamples;
    // Dividing the limit by the height avoids a product of row length and height that could
    // overflow.
    if (rowBytes > static_cast<size_t>(kMaxStreamBytes / page.Height)) return {};

    TBitmap bitmap(page.Width, page.Height, *format);
    const int rowsPerStrip = page.RowsPerStrip > 0 ? page.RowsPerStrip : page.Height;
    int y = 0;
    for (size_t strip = 0; strip < page.Strips.size() && y < page.Height; ++strip) {
        // With a height of 10 and 4 rows to a strip, the strips fill 4, 4 and 2 rows. Taking the
        // smaller number first avoids adding a huge rowsPerStrip to y.
        const int end = y + std::min(rowsPerStrip, page.Height - y);
        const std::string samples = decode(page.StripData(strip), rowBytes);
        // The row number moves on even when the samples run out, so a short strip does not shift
        // the next one.
        for (ByteReader reader(samples); y < end; ++y) {
            PlaceRow(AsBytes(reader.TakeUpTo(rowBytes)), page.SamplesPerPixel, bitmap, y);
        }
    }
    return bitmap;
}

}  // namespace

std::optional<TBitmap> SimpleExtract(const TTIFFPage& page) {
    return DecodeStrips(page, [](std::string data, size_t) { return data; });
}

std::optional<TBitmap> CompDecode(const TTIFFPage& page) {
    return DecodeStrips(page, [&](const std::string& data, size_t rowBytes) {
        std::string samples = TPDFLZWDecompressor{.EarlyChange = true}.Decompress(data);
        if (page.Predictor != kTiffPredictor) return samples;
        // For 8-bit samples this is the page's width: 300 bytes of RGB make 100 columns.
        const int columns = static_cast<int>(rowBytes / page.SamplesPerPixel);
        return UndoPredictor(std::move(samples),
                             {.Predictor = kTiffPredictor, .Colors = page.SamplesPerPixel, .Columns = columns},
                             ShortRow::Keep);
    });
}

}  // namespace quorio::pdf
