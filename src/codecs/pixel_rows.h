// The rows of pixels that the image codecs read from and decode into.
//
// A codec owns no picture. A decoder first tells the size, the caller makes room wherever it wants the pixels (a
// bottom-up bitmap, a drawing surface, a `PixelBuffer`), and describes that room with `PixelRows`.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "base/bytes.h"
#include "base/errors.h"

namespace quorio::codecs {

/// Data that a codec cannot read, or a picture that it cannot write.
class ECodecError : public Exception {
public:
    using Exception::Exception;
};

enum class PixelLayout {
    Bits1,   ///< one grey level or palette index a pixel, the leftmost in the high bits
    Bits4,   ///< likewise
    Bits8,   ///< likewise
    Bgr24,   ///< blue, green, red
    Bgra32,  ///< blue, green, red, opacity; the colours are not premultiplied
    Cmyk32,  ///< four samples in the order of the file
};

int BitsPerPixel(PixelLayout layout);

/// The bytes of a row that hold pixels.
size_t RowBytes(int width, PixelLayout layout);

/// A view of somebody else's pixels.
template <class Byte>
struct BasicPixelRows {
    Byte* Top = nullptr;   ///< the top row
    ptrdiff_t Stride = 0;  ///< from one row to the one below it; negative in a bottom-up bitmap
    int Width = 0;
    int Height = 0;
    PixelLayout Layout = PixelLayout::Bgr24;

    std::span<Byte> Row(int y) const { return {Top + y * Stride, RowBytes(Width, Layout)}; }

    // NOLINTNEXTLINE(google-explicit-constructor): as harmless as span's own conversion
    operator BasicPixelRows<const uint8_t>() const { return {Top, Stride, Width, Height, Layout}; }
};

using PixelRows = BasicPixelRows<uint8_t>;
using ConstPixelRows = BasicPixelRows<const uint8_t>;

/// Throws unless the rows have the size of the picture that is about to be decoded into them.
void RequireSize(const PixelRows& rows, int width, int height);

/// Copies a row of three- or four-byte pixels with the first and third byte of each exchanged.
void CopySwappingRedAndBlue(ByteSpan source, MutableByteSpan target, PixelLayout layout);

struct PaletteColour {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;

    bool operator==(const PaletteColour&) const = default;
};

/// Whole dots per inch; 0 where a file does not say.
struct Dpi {
    int X = 0;
    int Y = 0;

    bool operator==(const Dpi&) const = default;
};

/// Zeroed bytes that cost nothing until they are touched, so a file that announces more than it holds fails cheaply.
class ZeroedBytes {
public:
    /// Throws `ELimitError` for more than an image may hold.
    explicit ZeroedBytes(uint64_t size);

    MutableByteSpan Span() const { return {FData.get(), FSize}; }

private:
    struct Free {
        void operator()(uint8_t* data) const { std::free(data); }
    };

    std::unique_ptr<uint8_t, Free> FData;
    size_t FSize;
};

/// Zeroed top-down rows without padding, for a caller that has no room of its own.
class PixelBuffer {
public:
    PixelBuffer(int width, int height, PixelLayout layout);

    const PixelRows& Rows() const { return FRows; }

private:
    ZeroedBytes FBytes;
    PixelRows FRows;
};

}  // namespace quorio::codecs
