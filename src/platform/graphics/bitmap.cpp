/*
 * Stores a picture in one of five pixel formats and translates rows to and from Argb colours,
 * which is also how one format is converted into another. Filling a 32-bit bitmap merely records
 * the value and flags the rows as waiting; LayRowsBeside and LayWaitingRows write it later.
 * FWaitingRows equals the number of flags set in FWaiting, which is emptied when the count reaches
 * 0, so the count must be tested before a flag is read. Indexed formats find palette entries
 * through a table of brightnesses that is built on demand.
 */
#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "base/limits.h"

namespace quorio::platform {
namespace {

using enum BitmapFormat;

constexpr int kGreyLevels = 256;

uint8_t* AllocateZeros(size_t size) {
    return static_cast<uint8_t*>(AllocateZeroedBuffer(size));
}

}  // namespace

TBitmap::TBitmap(int width, int height, BitmapFormat format, AlphaFormat alpha)
    : TBitmap(width, height, format, alpha, std::nullopt) {}

TBitmap::TBitmap(int width, int height, BitmapFormat format, AlphaFormat alpha, Argb colour)
    : TBitmap(width, height, format, alpha, std::optional(colour)) {}

void TBitmap::RequireSize(int width, int height, BitmapFormat format) {
    if (width < 0 || height < 0) throw ERangeError("A bitmap cannot have a negative size");
    // Rounds the row up to whole groups of 32 bits: 10 pixels of 24 bits are 240 bits, which take
    // 32 bytes.
    const size_t stride = (static_cast<size_t>(width) * static_cast<int>(format) + 31) / 32 * 4;
    // Dividing the limit avoids a product of stride and height that could overflow. A height of 0
    // counts as 1, to keep the divisor valid.
    if (stride > kMaxImageBytes / static_cast<size_t>(std::max(height, 1))) {
        throw ELimitError("The bitmap is too large");
    }
}

TBitmap::TBitmap(int width, int height, BitmapFormat format, AlphaFormat alpha, std::optional<Argb> colour) {
    RequireSize(width, height, format);
    // The shape comes first, because SetAlpha, Stride and the calls below read the format and size
    // from it.
    FShape = {width, height, format, AlphaFormat::Ignored, {}};
    SetAlpha(alpha);
    // This memory needs no zeroing: Fill flags all rows as waiting, and a row is laid before its
    // pixels are handed out.
    if (colour && format == pf32bit) {
        FBytes.reset(static_cast<uint8_t*>(AllocateBuffer(std::max<size_t>(Stride() * height, 1))));
        Fill(*colour);
        return;
    }
    FBytes.reset(AllocateZeros(Stride() * height));
    if (colour) Fill(*colour);
    if (IsIndexed()) {
        const int last = (1 << BitsPerPixel()) - 1;
        // Spreads the greys evenly over the indices: with 4 bits they are 17 apart, from 0 to 255.
        for (int i = 0; i <= last; ++i) FPalette.push_back(MakeGrey(static_cast<uint8_t>(i * 255 / last)));
    }
}

// Asking the other bitmap for its bytes lays its waiting rows, so the copy starts with none. The
// brightness table is not copied and is rebuilt at the first indexed write.
TBitmap::TBitmap(const TBitmap& other)
    : FShape(other.FShape), FPalette(other.FPalette), FBytes(AllocateZeros(other.Bytes().size())) {
    std::copy(other.Bytes().begin(), other.Bytes().end(), FBytes.get());
}

TBitmap::TBitmap(TBitmap&& other) noexcept
    : FShape(std::exchange(other.FShape, {})),
      FPalette(std::move(other.FPalette)),
      FBytes(std::move(other.FBytes)),
      FWaiting(std::move(other.FWaiting)),
      FWaitingRows(std::exchange(other.FWaitingRows, 0)),
      FFillValue(other.FFillValue) {}

// The argument is already a separate bitmap, so assigning a bitmap to itself works, and a copy
// that throws does so before anything here has changed.
TBitmap& TBitmap::operator=(TBitmap other) noexcept {
    FShape = other.FShape;
    FPalette = std::move(other.FPalette);
    FEntryOfBrightness.clear();
    FBytes = std::move(other.FBytes);
    FWaiting = std::move(other.FWaiting);
    FWaitingRows = std::exchange(other.FWaitingRows, 0);
    FFillValue = other.FFillValue;
    return *this;
}

// With a width of 100, left 20 and right 70, columns 0 to 19 and 70 to 99 are filled. The row then
// no longer counts as waiting, so whatever the caller leaves unwritten between them stays
// undefined.
void TBitmap::LayRowsBeside(int top, int bottom, int left, int right) {
    if (FWaitingRows == 0) return;
    bottom = std::min(bottom, Height());
    left = std::clamp(left, 0, Width());
    right = std::clamp(right, left, Width());
    for (int y = std::max(top, 0); y < bottom; ++y) {
        if (!FWaiting[y]) continue;
        const std::span<Argb> row(reinterpret_cast<Argb*>(RowStart(y)), static_cast<size_t>(Width()));
        std::fill(row.begin(), row.begin() + left, FFillValue);
        std::fill(row.begin() + right, row.end(), FFillValue);
        FWaiting[y] = 0;
        if (--FWaitingRows == 0) {
            FWaiting.clear();
            // The flags are gone now, so going on would index an empty vector.
            return;
        }
    }
}

// Needs at least one waiting row, which LayRows checks before calling.
void TBitmap::LayWaitingRows(int top, int bottom) const {
    bottom = std::min(bottom, Height());
    for (int y = std::max(top, 0); y < bottom; ++y) {
        if (!FWaiting[y]) continue;
        // Waiting rows next to each other are laid as one stretch: rows of 32-bit pixels have no padding.
        const int first = y;
        while (y + 1 < bottom && FWaiting[y + 1]) ++y;
        const auto rows = static_cast<size_t>(y + 1 - first);
        uint8_t* start = RowStart(first);
        const auto byte = static_cast<uint8_t>(FFillValue);
        // A value of four equal bytes, such as opaque white, can be laid bytewise; opaque black
        // cannot.
        if (FFillValue == byte * 0x01010101U) {
            std::memset(start, byte, rows * Stride());
        } else {
            std::fill_n(reinterpret_cast<Argb*>(start), rows * Width(), FFillValue);
        }
        std::memset(&FWaiting[first], 0, rows);
        FWaitingRows -= rows;
        if (FWaitingRows == 0) {
            FWaiting.clear();
            return;
        }
    }
}

void TBitmap::SetAlpha(AlphaFormat alpha) {
    // Other formats stay at Ignored, so HasTransparency judges them by their palette alone.
    if (PixelFormat() == pf32bit) FShape.Alpha = alpha;
}

void TBitmap::SetPalette(std::span<const Argb> colours) {
    // The palette keeps its size, so every index that a pixel can hold has an entry; without a
    // palette nothing happens.
    for (size_t i = 0; i < FPalette.size(); ++i) FPalette[i] = i < colours.size() ? colours[i] : kBlack;
    FEntryOfBrightness.clear();
}

bool TBitmap::IsGreyScale() const {
    uint8_t level = 0;
    return PixelFormat() == pf8bit &&
           std::all_of(FPalette.begin(), FPalette.end(), [&](Argb colour) { return colour == MakeGrey(level++); });
}

bool TBitmap::HasTransparency() const {
    return Alpha() != AlphaFormat::Ignored ||
           std::any_of(FPalette.begin(), FPalette.end(), [](Argb colour) { return AlphaOf(colour) != kOpaque; });
}

void TBitmap::ReadColours(int y, int firstX, std::span<Argb> colours) const {
    const ByteSpan row = ScanLine(y);
    size_t x = firstX;
    if (IsIndexed()) {
        const int bits = BitsPerPixel();
        for (Argb& colour : colours) colour = FPalette[IndexAt(row, bits, x++)];
    } else if (PixelFormat() == pf24bit) {
        for (Argb& colour : colours) {
            const uint8_t* pixel = &row[3 * x++];
            colour = MakeArgb(pixel[2], pixel[1], pixel[0]);
        }
    } else if (const auto pixels = Pixels(y).subspan(x, colours.size()); Alpha() == AlphaFormat::Premultiplied) {
        std::transform(pixels.begin(), pixels.end(), colours.begin(),
                       [](Argb pixel) { return Unpremultiplied(pixel); });
    } else {
        // An ignored fourth byte may hold anything, so it is forced to opaque.
        const Argb forcedAlpha = Alpha() == AlphaFormat::Ignored ? kBlack : 0;
        std::transform(pixels.begin(), pixels.end(), colours.begin(), [=](Argb pixel) { return pixel | forcedAlpha; });
    }
}

Argb TBitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) throw ERangeError();
    Argb colour = 0;
    ReadColours(y, x, {&colour, 1});
    return colour;
}

// Surplus colours are cut off. When there are too few, the remaining pixels of a 24-bit or 32-bit
// row keep their value, while those of an indexed row become index 0.
void TBitmap::WriteColours(int y, std::span<const Argb> colours) {
    colours = colours.first(std::min<size_t>(colours.size(), Width()));
    if (IsIndexed()) {
        WriteIndices(y, colours);
    } else if (PixelFormat() == pf24bit) {
        uint8_t* next = RowStart(y);
        // The low three bytes of an Argb lie in memory as blue, green, red, just as the pixel
        // needs them.
        for (const Argb colour : colours) next = std::copy_n(reinterpret_cast<const uint8_t*>(&colour), 3, next);
    } else if (Alpha() == AlphaFormat::Premultiplied) {
        std::transform(colours.begin(), colours.end(), Pixels(y).begin(), [](Argb one) { return Premultiplied(one); });
    } else {
        std::copy(colours.begin(), colours.end(), Pixels(y).begin());
    }
}

void TBitmap::WriteIndices(int y, std::span<const Argb> colours) {
    if (FEntryOfBrightness.empty()) RankPaletteByBrightness();
    const MutableByteSpan row = ScanLine(y);
    // Indices are ORed in below, so old ones must be cleared first.
    std::fill(row.begin(), row.end(), 0);
    const int bits = BitsPerPixel();
    size_t bit = 0;
    for (const Argb colour : colours) {
        // The leftmost pixel takes the high bits: with 4 bits, pixel 0 is shifted by 4 and pixel 1
        // by 0.
        row[bit / 8] |= static_cast<uint8_t>(FEntryOfBrightness[LumaOf(colour)] << (8 - bits - bit % 8));
        bit += bits;
    }
}

// Finds the nearest entry once for each of the 256 levels, so that writing a pixel is a mere
// lookup. The first entry wins a tie. With black and white, level 127 goes to black and 128 to
// white. It appends, so the table must be empty.
void TBitmap::RankPaletteByBrightness() {
    for (int level = 0; level < kGreyLevels; ++level) {
        const auto nearest = std::min_element(FPalette.begin(), FPalette.end(), [level](Argb left, Argb right) {
            return std::abs(LumaOf(left) - level) < std::abs(LumaOf(right) - level);
        });
        FEntryOfBrightness.push_back(static_cast<uint8_t>(nearest - FPalette.begin()));
    }
}

void TBitmap::Fill(Argb colour) {
    if (IsEmpty()) return;
    if (PixelFormat() == pf32bit) {  // rows of 32-bit pixels have no padding: each is laid when it is first asked for
        // Premultiplied once here, as the rows are later laid with this value unchanged.
        FFillValue = Alpha() == AlphaFormat::Premultiplied ? Premultiplied(colour) : colour;
        FWaiting.assign(Height(), 1);
        FWaitingRows = Height();
        return;
    }
    WriteColours(0, std::vector<Argb>(Width(), colour));
    // The first row is translated once, and the others are copies of its bytes.
    for (int y = 1; y < Height(); ++y) std::memcpy(RowStart(y), RowStart(0), RowBytes());
}

TBitmap TBitmap::Converted(BitmapFormat format, AlphaFormat alpha) const {
    if (format == PixelFormat() && alpha == Alpha()) return *this;
    TBitmap result(Width(), Height(), format, alpha);
    result.SetDpi(Dpi());
    // Rows pass through straight colours, so any pair of formats works with one row of extra
    // memory.
    std::vector<Argb> colours(Width());
    for (int y = 0; y < Height(); ++y) {
        ReadColours(y, 0, colours);
        result.WriteColours(y, colours);
    }
    return result;
}

void TBitmap::SetPixelFormat(BitmapFormat format) {
    if (format != PixelFormat()) *this = Converted(format);
}

}  // namespace quorio::platform
