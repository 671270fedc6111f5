// The layout of a packed device-independent bitmap, which is what an image handle holds:
//
//     header         BITMAPINFOHEADER, 40 bytes
//     colour table   2^bits RGBQUAD entries for 1, 4 and 8 bits a pixel, none above
//     rows           bottom row first, each padded to a multiple of 4 bytes
//
// Within a byte the leftmost pixel has the highest bits. 15- and 16-bit pixels are little-endian words with red, green
// and blue in bits 10-14, 5-9 and 0-4; 24- and 32-bit pixels are the bytes blue, green, red (and one spare).

#pragma once

#include <cstdint>

namespace quorio {

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
using enum TPixelFormat;

struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

/// A colour, in the byte order of a colour table.
struct RGBQUAD {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Reserved = 0;

    bool operator==(const RGBQUAD&) const = default;
};

static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4);

constexpr RGBQUAD Rgb(int red, int green, int blue) {
    return {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red), 0};
}
constexpr RGBQUAD Gray(int level) {
    return Rgb(level, level, level);
}

/// Equality that ignores the reserved byte.
constexpr bool SameColor(RGBQUAD a, RGBQUAD b) {
    return a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red;
}

/// The brightest of the 256 grey levels.
inline constexpr int kWhiteLevel = 255;

inline constexpr RGBQUAD kBlack = Gray(0);
inline constexpr RGBQUAD kWhite = Gray(kWhiteLevel);

/// `pfCustom` for a bit count that no format has.
TPixelFormat BitCountToPixelFormat(int bitCount);

/// The bits that a pixel takes in a row: 16 for `pf15bit`. Throws `EQuorvaleException` "Bit depht not allowed" for
/// `pfDevice` and `pfCustom`.
int BitsPerPixel(TPixelFormat format);

struct ImageSizes {
    int Colors;            ///< entries of the colour table
    int BytesPerLine;      ///< a stored row, padding included
    int UsedBytesPerLine;  ///< the bytes of a row that hold pixels
    int TotalSize;         ///< header, colour table and rows
};

/// Throws as `BitsPerPixel`, `ERangeError` "Invalid image size W x H" for a negative size, and `ELimitError` "An image
/// of W x H pixels is too large" for an image of 2 GiB or more.
ImageSizes CalcImageSizes(int width, int height, TPixelFormat format);

/// A header stores its resolution in pixels per metre, at 39.37 inches to the metre. `DpiToPelsPerMeter` throws
/// `EIntOverflow` for a resolution whose pixels per metre do not fit an `int`.
int DpiToPelsPerMeter(int dpi);
int PelsPerMeterToDpi(int pelsPerMeter);

}  // namespace quorio
