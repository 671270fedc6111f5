// The picture in memory that PDF images are decoded into and pages are drawn on.
//
// Rows run from the top down and are padded to four bytes. Pixels of 1, 4 and 8 bits are indices into the palette, the
// leftmost in the high bits; 24-bit pixels are blue, green, red; 32-bit pixels are `Argb` words.
//
// Every format can be drawn and drawn on, but only a 32-bit bitmap is drawn on in place. A page should therefore be
// one, and be read with `Pixels` when it is finished.
//
// What a bitmap hands out as a span (`ScanLine`, `Pixels`, `Bytes`, `Palette`) views its own memory until it is
// assigned, destroyed or given another format. Reading a 32-bit bitmap, even a `const` one, may lay the rows that wait
// for their fill, so a bitmap belongs to one thread at a time.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "base/page_buffers.h"
#include "platform/graphics/argb.h"

namespace quorio::platform {

/// The values are the bits of a pixel.
enum class BitmapFormat : uint8_t { pf1bit = 1, pf4bit = 4, pf8bit = 8, pf24bit = 24, pf32bit = 32 };

/// What the fourth byte of a 32-bit pixel means.
enum class AlphaFormat : uint8_t { Ignored, Straight, Premultiplied };

class TBitmap {
public:
    TBitmap() = default;

    /// All bytes are 0, and an indexed format has a palette that rises evenly from black to white.
    /// Throws `ERangeError` for a negative size and `ELimitError` for one that is too large.
    TBitmap(int width, int height, BitmapFormat format, AlphaFormat alpha = AlphaFormat::Ignored);

    /// Every pixel `colour`, written once: for a bitmap that is to be drawn on. Throws as the constructor above does.
    TBitmap(int width, int height, BitmapFormat format, AlphaFormat alpha, Argb colour);

    /// Throws as the constructor would for a bitmap of that size.
    static void RequireSize(int width, int height, BitmapFormat format);

    TBitmap(const TBitmap& other);
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap other) noexcept;

    int Width() const { return FShape.Width; }
    int Height() const { return FShape.Height; }
    bool IsEmpty() const { return Width() == 0 || Height() == 0; }

    BitmapFormat PixelFormat() const { return FShape.Format; }
    int BitsPerPixel() const { return static_cast<int>(FShape.Format); }
    bool IsIndexed() const { return FShape.Format <= BitmapFormat::pf8bit; }

    AlphaFormat Alpha() const { return FShape.Alpha; }

    /// Says how the bytes of a 32-bit bitmap are to be read, without changing them.
    void SetAlpha(AlphaFormat alpha);

    /// The distance between rows, and the part of it that holds pixels.
    size_t Stride() const { return (RowBytes() + 3) / 4 * 4; }
    size_t RowBytes() const { return (static_cast<size_t>(Width()) * BitsPerPixel() + 7) / 8; }

    /// The `RowBytes` bytes of a row, which must exist.
    MutableByteSpan ScanLine(int y) { return {LaidRow(y), RowBytes()}; }
    ByteSpan ScanLine(int y) const { return {LaidRow(y), RowBytes()}; }

    /// A row of a 32-bit bitmap.
    std::span<Argb> Pixels(int y) { return {reinterpret_cast<Argb*>(LaidRow(y)), static_cast<size_t>(Width())}; }
    std::span<const Argb> Pixels(int y) const {
        return {reinterpret_cast<const Argb*>(LaidRow(y)), static_cast<size_t>(Width())};
    }

    /// All rows, with their padding.
    MutableByteSpan Bytes() {
        LayRows(0, Height());
        return {RowStart(0), Stride() * Height()};
    }
    ByteSpan Bytes() const {
        LayRows(0, Height());
        return {RowStart(0), Stride() * Height()};
    }

    /// A 32-bit bitmap lays the colour of `Fill` on a row only when the row is first asked for, so that rows never
    /// drawn on are never written, and the others are still in the cache when they are drawn on. Code that reaches
    /// rows [top, bottom) through a pointer to the first one lays them first with this.
    void LayRows(int top, int bottom) const {
        if (FWaitingRows != 0) LayWaitingRows(top, bottom);
    }

    /// Lays the fill on those of rows [top, bottom) that wait for it, but only outside columns [left, right), which the
    /// caller then writes whole itself: for a picture that covers them.
    void LayRowsBeside(int top, int bottom, int left, int right);

    /// The value of every pixel of row `y` if the row still waits for the fill, which means nothing has been drawn on
    /// it since; its pixels are then not written yet. Reading it this way leaves it waiting.
    std::optional<Argb> WaitingFill(int y) const {
        if (FWaitingRows == 0 || !FWaiting[y]) return std::nullopt;
        return FFillValue;
    }

    /// One entry for each pixel value of an indexed format, else empty. Entries may be transparent.
    std::span<const Argb> Palette() const { return FPalette; }

    /// Surplus colours are dropped, and missing ones are black.
    void SetPalette(std::span<const Argb> colours);

    /// Whether every pixel value is its own grey level: an 8-bit bitmap with the palette that it started with.
    bool IsGreyScale() const;

    /// Whether any pixel can be less than opaque.
    bool HasTransparency() const;

    /// The colours, not premultiplied, of the pixels of row `y` from `firstX` on, whatever the format; all of them must
    /// lie inside the bitmap.
    void ReadColours(int y, int firstX, std::span<Argb> colours) const;

    /// The colour of one pixel; throws `ERangeError` outside the bitmap.
    Argb Pixel(int x, int y) const;

    /// Sets a whole row. An indexed bitmap takes the palette entries that are nearest in brightness, which it works out
    /// on the first write after its palette is set, and keeps.
    void WriteColours(int y, std::span<const Argb> colours);

    void Fill(Argb colour);

    /// The same picture in another format. Colours that go into a new indexed format become greys. Both throw
    /// `ELimitError` when the new format would make the bitmap too large.
    TBitmap Converted(BitmapFormat format, AlphaFormat alpha = AlphaFormat::Ignored) const;
    void SetPixelFormat(BitmapFormat format);

    /// Dots per inch; 0 when unknown.
    struct Resolution {
        double X = 0;
        double Y = 0;
    };
    Resolution Dpi() const { return FShape.Dpi; }
    void SetDpi(Resolution dpi) { FShape.Dpi = dpi; }

private:
    struct Shape {
        int Width = 0;
        int Height = 0;
        BitmapFormat Format = BitmapFormat::pf24bit;
        AlphaFormat Alpha = AlphaFormat::Ignored;
        Resolution Dpi;
    };
    struct FreeBytes {
        void operator()(uint8_t* bytes) const { FreeBuffer(bytes); }
    };

    TBitmap(int width, int height, BitmapFormat format, AlphaFormat alpha, std::optional<Argb> colour);

    uint8_t* RowStart(int y) const { return FBytes.get() + Stride() * y; }
    uint8_t* LaidRow(int y) const {
        LayRows(y, y + 1);
        return RowStart(y);
    }
    void LayWaitingRows(int top, int bottom) const;
    void WriteIndices(int y, std::span<const Argb> colours);
    void RankPaletteByBrightness();

    Shape FShape;
    std::vector<Argb> FPalette;
    std::vector<uint8_t> FEntryOfBrightness;  ///< made when colours are first written to an indexed bitmap
    std::unique_ptr<uint8_t, FreeBytes> FBytes;
    // A bitmap that is being drawn on belongs to one thread, so reading it may lay its rows.
    mutable std::vector<uint8_t> FWaiting;  ///< for each row, whether it still waits for `FFillValue`
    mutable size_t FWaitingRows = 0;
    Argb FFillValue = 0;
};

/// The palette index of pixel `x` in a row of 1, 4 or 8 bits a pixel.
inline uint8_t IndexAt(ByteSpan row, int bitsPerPixel, size_t x) {
    const size_t bit = x * bitsPerPixel;
    return static_cast<uint8_t>(row[bit / 8] >> (8 - bitsPerPixel - bit % 8) & ((1 << bitsPerPixel) - 1));
}

}  // namespace quorio::platform
