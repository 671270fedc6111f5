// How the pixel-by-pixel codings look at a pixel's neighbours.
//
// A row is decoded in pieces of 32 pixels. For each piece the rows nearby are fetched once, as 64-bit windows that
// reach a little past both ends; the neighbours of a pixel are then a shift and a mask away. An adaptive pixel, a
// neighbour that the encoder may place where it likes, has a window of its own.

#pragma once

#include <cstdint>

#include "pdf/images/jbig2/bitmap.h"
#include "pdf/images/jbig2/stream_reader.h"

namespace quorio::pdf::jbig2 {

inline constexpr int kPieceWidth = 32;

/// An offset from the pixel that is being decoded.
struct AdaptivePixel {
    int X = 0;
    int Y = 0;

    bool operator==(const AdaptivePixel&) const = default;
};

inline AdaptivePixel ReadAdaptivePixel(TStreamReader& reader) {
    return {reader.S8(), reader.S8()};
}

/// The pixels of one row around a column, which moves right through a piece.
class Window {
public:
    Window() = default;
    Window(const TJBIG2Bitmap& bitmap, int64_t x, int64_t y) : FBits(BitsAt(bitmap.Row(y), x - kReach)) {}

    /// The pixels at the offsets `first` to `last` from the column, the last in the lowest bit.
    unsigned Pixels(int first, int last) const {
        return static_cast<unsigned>(FBits << (kReach + first) >> (kWordBits - 1 - last + first));
    }

    unsigned Pixel() const { return Pixels(0, 0); }

    void Advance(int count = 1) { FBits <<= count; }

private:
    static constexpr int kReach = 3;

    uint64_t FBits = 0;
};

/// An adaptive pixel in the bitmap that is being decoded.
class AdaptiveWindow {
public:
    AdaptiveWindow() = default;
    AdaptiveWindow(const TJBIG2Bitmap& bitmap, int x, int y, AdaptivePixel offset)
        : FStored(bitmap, x + offset.X, y + offset.Y),
          FRecentMask(offset.Y == 0 && offset.X < 0 && offset.X >= -kPieceWidth ? 1U << (-offset.X - 1) : 0) {}

    /// Close by on the left the pixel may not be in the bitmap yet, but only among the `recent` ones, the newest
    /// lowest.
    unsigned Pixel(uint32_t recent) const {
        return FStored.Pixel() | static_cast<unsigned>((recent & FRecentMask) != 0);
    }

    void Advance() { FStored.Advance(); }

private:
    Window FStored;
    uint32_t FRecentMask = 0;
};

/// Stores the piece at column `x`, whose `count` pixels are the lowest of `recent`.
inline void StorePiece(std::span<uint64_t> row, int x, int count, uint32_t recent) {
    row[x / kWordBits] |= uint64_t{recent} << (kWordBits - count) >> x % kWordBits;
}

}  // namespace quorio::pdf::jbig2
