#include "image/core/flip_rotate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "image/core/bit_plane.h"
#include "image/core/bit_runs.h"
#include "image/core/pixel_view.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

enum class Turn { Clockwise, CounterClockwise };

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

constexpr int kTileSide = BitPlane::kWordBits;

/// A part of the source, at most `kTileSide` each way, whose rows all stay in the cache.
struct Tile {
    int Left;
    int Top;
    int Width;
    int Height;
};

template <int Bits>
void TransposeTile(RowWalk<const uint8_t> source, RowWalk<uint8_t> target, Tile tile) {
    constexpr size_t kBytes = Bits / 8;
    for (int x = tile.Left; x < tile.Left + tile.Width; ++x) {
        for (int y = tile.Top; y < tile.Top + tile.Height; ++y) {
            if constexpr (Bits < 8) {
                PixelRow<Bits>{target[x]}.Set(y, PixelRow<Bits, const uint8_t>{source[y]}.Get(x));
            } else {
                std::memcpy(target[x] + y * kBytes, source[y] + x * kBytes, kBytes);
            }
        }
    }
}

/// Copies a word of `pixels` bits, or the half of it that a row, being padded to four bytes, is sure to have.
void CopyWord(void* to, const void* from, int pixels) {
    if (pixels > kTileSide / 2) {
        std::memcpy(to, from, sizeof(BitPlane::Word));
    } else {
        std::memcpy(to, from, sizeof(BitPlane::Word) / 2);
    }
}

template <>
void TransposeTile<1>(RowWalk<const uint8_t> source, RowWalk<uint8_t> target, Tile tile) {
    BitBlock block{};
    for (int i = 0; i < tile.Height; ++i) CopyWord(&block[i], source[tile.Top + i] + tile.Left / 8, tile.Width);
    const auto isFilledWith = [&](BitPlane::Word bits) {
        return std::count(block.begin(), block.end(), bits) == kTileSide;
    };
    if (!isFilledWith(0) && !isFilledWith(~BitPlane::Word{0})) {
        for (BitPlane::Word& word : block) word = __builtin_bswap64(word);
        TransposeBlock(block);
        for (BitPlane::Word& word : block) word = __builtin_bswap64(word);
    }
    for (int i = 0; i < tile.Width; ++i) CopyWord(target[tile.Left + i] + tile.Top / 8, &block[i], tile.Height);
}

/// A quarter turn is a transposition with a vertical flip: before it for a clockwise turn, after it for the other.
template <int Bits>
void TurnPixels(const TDIB& image, TDIB& turned, Turn turn) {
    const auto source = WalkRows(image, turn == Turn::Clockwise);
    const auto target = WalkRows(turned, turn == Turn::CounterClockwise);
    for (int column = 0; column < CeilDiv(image.Width(), kTileSide); ++column) {
        const int left = column * kTileSide;
        for (int band = 0; band < CeilDiv(image.Height(), kTileSide); ++band) {
            const int top = band * kTileSide;
            TransposeTile<Bits>(
                source, target,
                {left, top, std::min(kTileSide, image.Width() - left), std::min(kTileSide, image.Height() - top)});
        }
    }
}

void QuarterTurn(TDIB& image, Turn turn) {
    TDIB turned = NewLike(image, image.Height(), image.Width());
    turned.SetXResolution(image.YResolution());
    turned.SetYResolution(image.XResolution());
    if (!image.IsEmpty()) VisitDepth(image.StorageBits(), [&](auto bits) { TurnPixels<bits()>(image, turned, turn); });
    image.ReplaceContent(std::move(turned));
}

}  // namespace

void FlipVertical(TDIB& image) {
    for (int top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.Row(top), image.Row(top) + image.BytesPerLine(), image.Row(bottom));
    }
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
