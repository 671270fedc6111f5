/*
 * Measures, checks and copies rows of pixels and allocates zeroed room for them, with RowBytes
 * giving a PixelBuffer both its size and its stride.
 */
#include "codecs/pixel_rows.h"

#include <algorithm>
#include <new>

#include "base/limits.h"
#include "base/numbers.h"

namespace quorio::codecs {

int BitsPerPixel(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Bits1: return 1;
        case PixelLayout::Bits4: return 4;
        case PixelLayout::Bits8: return 8;
        case PixelLayout::Bgr24: return 24;
        default: return 32;
    }
}

size_t RowBytes(int width, PixelLayout layout) {
    // Rounds up to whole bytes: 10 pixels of 1 bit take 2.
    return CeilDiv(static_cast<size_t>(width) * BitsPerPixel(layout), 8);
}

void RequireSize(const PixelRows& rows, int width, int height) {
    if (rows.Width != width || rows.Height != height) throw ECodecError("The rows do not have the picture's size");
}

void CopySwappingRedAndBlue(ByteSpan source, MutableByteSpan target, PixelLayout layout) {
    const size_t step = BitsPerPixel(layout) / 8;
    for (size_t i = 0; i < target.size(); i += step) {
        // Held back before the target is written, so source and target may be the same row.
        const uint8_t first = source[i];
        target[i] = source[i + 2];
        target[i + 1] = source[i + 1];
        target[i + 2] = first;
        if (step == 4) target[i + 3] = source[i + 3];
    }
}

ZeroedBytes::ZeroedBytes(uint64_t size) : FSize(size) {
    if (size > kMaxImageBytes) throw ELimitError("The image is too large");
    // calloc may return null for no bytes, so at least one is asked for and null means a failure.
    FData.reset(static_cast<uint8_t*>(std::calloc(std::max<size_t>(size, 1), 1)));
    if (!FData) throw std::bad_alloc();
}

// FBytes is declared before FRows and so exists when the view takes its address.
PixelBuffer::PixelBuffer(int width, int height, PixelLayout layout)
    : FBytes(CheckedMul<uint64_t>(RowBytes(width, layout), height)),
      FRows{FBytes.Span().data(), static_cast<ptrdiff_t>(RowBytes(width, layout)), width, height, layout} {}

}  // namespace quorio::codecs
