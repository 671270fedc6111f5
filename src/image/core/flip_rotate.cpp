#include "image/core/flip_rotate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/fast_loop.h"
#include "image/core/bit_plane.h"
#include "image/core/bit_runs.h"
#include "image/core/pixel_view.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

enum class Turn { Clockwise, CounterClockwise };

/// For anything with `Height` and rows of `length` elements.
template <class Rows, class RowStart>
void ReverseRows(Rows& rows, int length, RowStart rowStart) {
    for (int top = 0, bottom = rows.Height() - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rowStart(top), rowStart(top) + length, rowStart(bottom));
    }
}

void FlipVertical(BitPlane& plane) {
    ReverseRows(plane, plane.WordsPerRow(), [&](int y) { return plane.Row(y).data(); });
}

/// The pixels of one byte in the opposite order.
template <int Bits>
uint8_t Mirrored(uint8_t byte) {
    byte = static_cast<uint8_t>(byte << 4 | byte >> 4);
    if constexpr (Bits == 1) {
        byte = static_cast<uint8_t>((byte & 0x33) << 2 | (byte >> 2 & 0x33));
        byte = static_cast<uint8_t>((byte & 0x55) << 1 | (byte >> 1 & 0x55));
    }
    return byte;
}

/// Below 8 bits, the spare bits of the last byte end up at the front.
template <int Bits>
QUORIO_FAST_LOOP void MirrorBytes(const uint8_t* __restrict row, uint8_t* __restrict mirrored, size_t size) {
    if constexpr (Bits < 8) {
        for (size_t i = 0; i < size; ++i) mirrored[i] = Mirrored<Bits>(row[size - 1 - i]);
    } else {
        constexpr size_t kBytes = Bits / 8;
        for (size_t i = 0; i < size; i += kBytes) std::memcpy(mirrored + i, row + size - kBytes - i, kBytes);
    }
}

/// Rows from the top down or, with the step negated, from the bottom up.
template <class Byte>
struct RowWalk {
    Byte* First;
    ptrdiff_t Step;

    Byte* operator[](ptrdiff_t row) const { return First + row * Step; }
};

template <class Image>
auto WalkRows(Image& image, bool upwards) {
    using Byte = std::remove_pointer_t<decltype(image.Row(0))>;
    return upwards ? RowWalk<Byte>{image.Row(image.Height() - 1), -image.RowStep()}
                   : RowWalk<Byte>{image.Row(0), image.RowStep()};
}

/// Writes the columns of `source` as the rows of `target`, in tiles whose rows all stay in the cache.
template <int Bits>
void Transpose(RowWalk<const uint8_t> source, RowWalk<uint8_t> target, int width, int height) {
    constexpr int kTileSide = 64;
    constexpr size_t kBytes = Bits / 8;
    for (int left = 0; left < width; left += kTileSide) {
        const int right = left + std::min(kTileSide, width - left);
        for (int top = 0; top < height; top += kTileSide) {
            const int bottom = top + std::min(kTileSide, height - top);
            for (int x = left; x < right; ++x) {
                for (int y = top; y < bottom; ++y) {
                    if constexpr (Bits < 8) {
                        PixelRow<Bits>{target[x]}.Set(y, PixelRow<Bits, const uint8_t>{source[y]}.Get(x));
                    } else {
                        std::memcpy(target[x] + y * kBytes, source[y] + x * kBytes, kBytes);
                    }
                }
            }
        }
    }
}

// A quarter turn is a transposition with a vertical flip: before it for a clockwise turn, after it for the other.

void TurnBits(const TDIB& image, TDIB& turned, Turn turn) {
    BitPlane plane = BitPlane::Matching(image, 1);
    if (turn == Turn::Clockwise) FlipVertical(plane);
    plane = plane.Transposed();
    if (turn == Turn::CounterClockwise) FlipVertical(plane);
    plane.StoreInto(turned, 1);
}

void TurnPixels(const TDIB& image, TDIB& turned, Turn turn) {
    VisitDepth(image.StorageBits(), [&](auto bits) {
        Transpose<bits()>(WalkRows(image, turn == Turn::Clockwise), WalkRows(turned, turn == Turn::CounterClockwise),
                          image.Width(), image.Height());
    });
}

void QuarterTurn(TDIB& image, Turn turn) {
    TDIB turned = NewLike(image, image.Height(), image.Width());
    turned.SetXResolution(image.YResolution());
    turned.SetYResolution(image.XResolution());
    if (!image.IsEmpty()) (image.PixelFormat() == pf1bit ? TurnBits : TurnPixels)(image, turned, turn);
    image.ReplaceContent(std::move(turned));
}

}  // namespace

void FlipVertical(TDIB& image) {
    ReverseRows(image, image.BytesPerLine(), [&](int y) { return image.Row(y); });
}

void FlipHorizontal(TDIB& image) {
    if (image.IsEmpty()) return;
    std::vector<uint8_t> mirrored(image.UsedBytesPerLine());
    const size_t usedBits = static_cast<size_t>(image.Width()) * image.StorageBits();
    VisitDepth(image.StorageBits(), [&](auto bits) {
        for (int y = 0; y < image.Height(); ++y) {
            MirrorBytes<bits()>(image.Row(y), mirrored.data(), mirrored.size());
            CopyBits(image.Row(y), 0, mirrored.data(), 8 * mirrored.size() - usedBits, usedBits);
        }
    });
}

void Rotate90(TDIB& image) {
    QuarterTurn(image, Turn::Clockwise);
}

void Rotate180(TDIB& image) {
    FlipHorizontal(image);
    FlipVertical(image);
}

void Rotate270(TDIB& image) {
    QuarterTurn(image, Turn::CounterClockwise);
}

}  // namespace quorio
