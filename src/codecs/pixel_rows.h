// The rows of pixels that the image codecs read from and decode into.
//
// A codec owns no picture. A decoder first tells the size, the caller makes room wherever it wants the pixels (a
// bottom-up bitmap, a drawing surface, a `PixelBuffer`), and describes that room with `PixelRows`.
//
// What the codecs share: a decoder or encoder borrows the rows only for the call, and changes only the pixels that
// the rows show. A decode into rows that are not the picture's size throws `ECodecError` "The rows do not have the
// picture's size" before it touches a pixel; one that fails later on damaged data leaves the rows that it reached
// written.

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

/// A view of somebody else's pixels, which it borrows: they must outlive every use of the view.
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

/// Throws `ECodecError` "The rows do not have the picture's size" unless the rows have the size of the picture that
/// is about to be decoded into them.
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
    /// Throws `ELimitError` "The image is too large" for more than an image may hold.
    explicit ZeroedBytes(uint64_t size);

    /// Borrowed from the object, until it is destroyed.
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
    /// Throws `ELimitError` as `ZeroedBytes` does, and `EIntOverflow` for a size beyond 64 bits.
    PixelBuffer(int width, int height, PixelLayout layout);

    /// A view of the buffer's own pixels, valid until it is destroyed.
    const PixelRows& Rows() const { return FRows; }

private:
    ZeroedBytes FBytes;
    PixelRows FRows;
};

}  // namespace quorio::codecs
