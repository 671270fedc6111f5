/*
 * Translates between bit counts and pixel formats, works out the byte layout of an image and
 * converts resolutions. CalcImageSizes takes the depth from BitsPerPixel, so a format without one
 * is refused before the size is looked at.
 */
#include "image/core/pixel_format.h"

#include <string>

#include "base/errors.h"
#include "base/limits.h"
#include "base/numbers.h"

namespace quorio {
namespace {

// In hundredths, so that a product which is an exact half stays one and rounds to even.
constexpr double kCentiInchesPerMeter = 3937;

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

TPixelFormat BitCountToPixelFormat(int bitCount) {
    switch (bitCount) {
        case 1: return pf1bit;
        case 4: return pf4bit;
        case 8: return pf8bit;
        case 15: return pf15bit;
        case 16: return pf16bit;
        case 24: return pf24bit;
        case 32: return pf32bit;
        default: return pfCustom;
    }
}

int BitsPerPixel(TPixelFormat format) {
    switch (format) {
        case pf1bit: return 1;
        case pf4bit: return 4;
        case pf8bit: return 8;
        // The two translations are not inverse here: 15 becomes pf15bit, whose 16 bits lead back
        // to pf16bit.
        case pf15bit:
        case pf16bit: return 16;
        case pf24bit: return 24;
        case pf32bit: return 32;
        default: throw EQuorvaleException("Bit depht not allowed");
    }
}

ImageSizes CalcImageSizes(int width, int height, TPixelFormat format) {
    const int bits = BitsPerPixel(format);
    if (width < 0 || height < 0) throw ERangeError("Invalid image size " + SizeText(width, height));

    const int colors = bits <= 8 ? 1 << bits : 0;
    const int64_t rowBits = int64_t{width} * bits;
    // Ten pixels of 1 bit use 2 bytes but take a row of 4; three such rows after 40 + 2 * 4 bytes
    // make 60.
    const int64_t bytesPerLine = CeilDiv(rowBits, 32) * 4;
    const auto headerSize = static_cast<int64_t>(sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD));
    // Dividing the limit avoids a product that could overflow 64 bits. Taking height 0 as 1 avoids
    // a division by zero and still bounds the row.
    if (bytesPerLine > (kMaxImageBytes - headerSize) / std::max(height, 1)) {
        throw ELimitError("An image of " + SizeText(width, height) + " pixels is too large");
    }
    return {colors, static_cast<int>(bytesPerLine), static_cast<int>(CeilDiv(rowBits, 8)),
            static_cast<int>(headerSize + bytesPerLine * height)};
}

int DpiToPelsPerMeter(int dpi) {
    return Round(dpi * kCentiInchesPerMeter / 100);
}

int PelsPerMeterToDpi(int pelsPerMeter) {
    // 72 dpi is stored as 2835, which gives about 72.01 here and rounds back to 72.
    return Round(pelsPerMeter * 100.0 / kCentiInchesPerMeter);
}

}  // namespace quorio
