/*
 * Builds new images from a model and overwrites, fills or complements existing ones. Duplicate
 * goes through NewLike, which carries over resolution and colour table, and then copies the rows;
 * NewLikeForWriting does the same set-up on a block whose pixels the caller must write. The copy
 * helpers compare nothing, so their callers must first make sure that both images have equally
 * long tables and blocks. BlankAll and BlackAll share one pattern, the second using its
 * complement.
 */
#include "image/core/whole_image.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

void CopyPalette(TDIB& target, const TDIB& source) {
    std::copy(source.Palette().begin(), source.Palette().end(), target.Palette().begin());
}

void CopyRows(TDIB& target, const TDIB& source) {
    std::copy(source.Bits().begin(), source.Bits().end(), target.Bits().begin());
}

// A 1-bit image whose black value is 1 has paper 0x00 and so ink 0xFF; for others it is the
// reverse.
uint8_t PaperPattern(const TDIB& image) {
    return image.PixelFormat() == pf1bit && image.GetBlackValue() != 0 ? 0x00 : 0xFF;
}

}  // namespace

TDIB Duplicate(const TDIB& image) {
    if (image.MemorySize() == 0) throw EQuorvaleException("DIB Duplicate error !");
    TDIB copy = NewLike(image, image.Width(), image.Height());
    CopyRows(copy, image);
    return copy;
}

TDIB DuplicateEmpty(const TDIB& image, int fillColor) {
    TDIB empty(image.Width(), image.Height(), image.PixelFormat(), image.XResolution(), image.YResolution());
    // Only the low byte counts: 256 gives 0, and -1 gives 0xFF.
    const auto pattern = static_cast<uint8_t>(fillColor);
    if (pattern != 0) FillAll(empty, pattern);
    return empty;
}

TDIB NewLike(const TDIB& model, int width, int height) {
    TDIB image(width, height, model.PixelFormat());
    CopyResolution(image, model);
    CopyPalette(image, model);
    return image;
}

TDIB NewLikeForWriting(const TDIB& model, int width, int height) {
    TDIB image = TDIB::ForWriting(width, height, model.PixelFormat());
    // The last byte of a row shares its spare bits with pixels, which the caller writes one at a time.
    if (static_cast<size_t>(width) * image.StorageBits() % 8 != 0) {
        // A 1-bit row of 10 pixels uses 2 bytes, so byte 1 is cleared and its 6 spare bits stay 0
        // while the 2 pixels in it are written.
        for (int y = 0; y < height; ++y) image.Row(y)[image.UsedBytesPerLine() - 1] = 0;
    }
    CopyResolution(image, model);
    CopyPalette(image, model);
    return image;
}

void CopyResolution(TDIB& target, const TDIB& source) {
    target.SetPelsPerMeter(source.Header().biXPelsPerMeter, source.Header().biYPelsPerMeter);
}

void Copy(TDIB& target, const TDIB& source) {
    // The colour tables must match too: one of another length would be written past the end of the target's.
    if (target.Width() != source.Width() || target.Height() != source.Height() ||
        target.StorageBits() != source.StorageBits() || target.Colors() != source.Colors()) {
        throw EQuorvaleException("Unable to copy data from differnt size DIBs !");
    }
    CopyResolution(target, source);
    CopyPalette(target, source);
    CopyRows(target, source);
}

void FillAll(TDIB& image, uint8_t pattern) {
    const MutableByteSpan bits = image.Bits();
    std::fill(bits.begin(), bits.end(), pattern);
}

void BlankAll(TDIB& image) {
    FillAll(image, PaperPattern(image));
}

void BlackAll(TDIB& image) {
    FillAll(image, static_cast<uint8_t>(~PaperPattern(image)));
}

// Works backwards from the end of each row. With 10 pixels of 1 bit in a row of 4 bytes, 22 bits
// are unused: the masks are 0xFF, 0xFF and 0x3F, and the last one spares the two pixels in the
// high bits of byte 1. The result counts the bits of one row, not of the image.
int BlankUnusedPixel(TDIB& image, bool asZero) {
    const auto unusedBits =
        static_cast<int>(int64_t{image.BytesPerLine()} * 8 - int64_t{image.Width()} * image.StorageBits());
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* byte = image.Row(y) + image.BytesPerLine();
        for (int left = unusedBits; left > 0; left -= 8) {
            const int mask = (1 << std::min(left, 8)) - 1;
            --byte;
            *byte = static_cast<uint8_t>(asZero ? *byte & ~mask : *byte | mask);
        }
    }
    return unusedBits;
}

void Invert(TDIB& image) {
    RequirePixels(image);
    for (int y = 0; y < image.Height(); ++y) {
        for (uint8_t& byte : image.RowBytes(y)) byte = static_cast<uint8_t>(~byte);
    }
}

void InvertPaletteAnPixels(TDIB& image) {
    Invert(image);
    // At 8 bits value 3 has become 252, and reversing a table of 256 entries moves entry 3 to 252
    // as well.
    std::reverse(image.Palette().begin(), image.Palette().end());
}

void SwapRedAndBlue(TDIB& image) {
    RequireFormat(image, pf24bit);
    for (int y = 0; y < image.Height(); ++y) {
        const MutableByteSpan row = image.RowBytes(y);
        for (size_t at = 0; at < row.size(); at += 3) std::swap(row[at], row[at + 2]);
    }
}

}  // namespace quorio
