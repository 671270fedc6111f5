#include "image/core/flip_rotate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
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

/// A part of the source whose rows all stay in the cache.
struct Tile {
    int Left;
    int Top;
    int Width;
    int Height;
};

/// One pixel at a time.
template <int Bits>
void TransposePixels(RowWalk<const uint8_t> source, RowWalk<uint8_t> target, Tile tile) {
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

template <int Bits>
void TransposeTile(RowWalk<const uint8_t> source, RowWalk<uint8_t> target, Tile tile) {
    TransposePixels<Bits>(source, target, tile);
}

/// The pixels of a tile that do not fill a whole block of `side` each way, one at a time.
template <int Bits>
void TransposeRest(RowWalk<const uint8_t> source, RowWalk<uint8_t> target, Tile tile, int side) {
    const int blockWidth = tile.Width / side * side;
    const int blockHeight = tile.Height / side * side;
    TransposePixels<Bits>(source, target, {tile.Left + blockWidth, tile.Top, tile.Width - blockWidth, tile.Height});
    TransposePixels<Bits>(source, target, {tile.Left, tile.Top + blockHeight, blockWidth, tile.Height - blockHeight});
}

using Bytes = uint8_t __attribute__((vector_size(16)));

/// Sixteen rows of sixteen bytes turned so that row i holds what was byte i of every row. Each step interleaves row i
/// with row i + 8, which moves every byte's row and column bits one place round; four steps exchange them.
inline void TransposeBytes(std::array<Bytes, 16>& rows) {
    for (int step = 0; step < 4; ++step) {
        std::array<Bytes, 16> mixed;
        for (int i = 0; i < 8; ++i) {
            mixed[2 * i] =
                __builtin_shufflevector(rows[i], rows[i + 8], 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
            mixed[2 * i + 1] = __builtin_shufflevector(rows[i], rows[i + 8], 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13,
                                                       29, 14, 30, 15, 31);
        }
        rows = mixed;
    }
}

/// Grey pixels go in blocks of 16 x 16, a row of a block being one vector.
template <>
void TransposeTile<8>(RowWalk<const uint8_t> source, RowWalk<uint8_t> target, Tile tile) {
    constexpr int kSide = 16;
    for (int x = tile.Left; x + kSide <= tile.Left + tile.Width; x += kSide) {
        for (int y = tile.Top; y + kSide <= tile.Top + tile.Height; y += kSide) {
            std::array<Bytes, kSide> block;
            for (int i = 0; i < kSide; ++i) std::memcpy(&block[i], source[y + i] + x, kSide);
            TransposeBytes(block);
            for (int i = 0; i < kSide; ++i) std::memcpy(target[x + i] + y, &block[i], kSide);
        }
    }
    TransposeRest<8>(source, target, tile, kSide);
}

/// Four colour pixels in the lanes of a vector, from a row of three bytes a pixel.
using Lanes = uint32_t __attribute__((vector_size(16)));

/// Reads sixteen bytes that end just after pixel x + 3 or, at the start of a row, begin with pixel x, so as never to
/// read beyond the row. The fourth byte of each lane is left over.
inline Lanes LoadColours(const uint8_t* row, int x) {
    Bytes bytes;
    if (x == 0) {
        std::memcpy(&bytes, row, sizeof bytes);
        return Lanes(__builtin_shufflevector(bytes, bytes, 0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11, 0));
    }
    std::memcpy(&bytes, row + 3 * x - 4, sizeof bytes);
    return Lanes(__builtin_shufflevector(bytes, bytes, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0, 13, 14, 15, 0));
}

/// Writes the four pixels of the lanes as twelve bytes from pixel x on. With `spill`, a single store of sixteen writes
/// the first four bytes of the pixels after them too, which the caller is about to overwrite.
inline void StoreColours(uint8_t* row, int x, Lanes lanes, bool spill) {
    const auto bytes = Bytes(lanes);
    const auto packed =
        Bytes(__builtin_shufflevector(bytes, bytes, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0, 0, 0, 0));
    if (spill) {
        std::memcpy(row + 3 * x, &packed, sizeof packed);
        return;
    }
    // Two stores straight from the register: copying twelve bytes of the vector would go through memory.
    using Halves = uint64_t __attribute__((vector_size(16)));
    const uint64_t low = Halves(packed)[0];
    const uint32_t high = Lanes(packed)[2];
    std::memcpy(row + 3 * x, &low, sizeof low);
    std::memcpy(row + 3 * x + sizeof low, &high, sizeof high);
}

/// Colour pixels go in blocks of 4 x 4, a row of a block being one vector. The first block of a row reads ahead, so
/// the image must be 8 pixels wide for it. Each block but a column's last spills over into the block below it, which is
/// written next.
template <>
QUORIO_FAST_LOOP void TransposeTile<24>(RowWalk<const uint8_t> source, RowWalk<uint8_t> target, Tile tile) {
    constexpr int kSide = 4;
    if (tile.Left == 0 && tile.Width < 2 * kSide) return TransposePixels<24>(source, target, tile);
    for (int x = tile.Left; x + kSide <= tile.Left + tile.Width; x += kSide) {
        for (int y = tile.Top; y + kSide <= tile.Top + tile.Height; y += kSide) {
            const bool spill = y + 2 * kSide <= tile.Top + tile.Height;
            const Lanes row0 = LoadColours(source[y], x), row1 = LoadColours(source[y + 1], x);
            const Lanes row2 = LoadColours(source[y + 2], x), row3 = LoadColours(source[y + 3], x);
            const Lanes low01 = __builtin_shufflevector(row0, row1, 0, 4, 1, 5);
            const Lanes high01 = __builtin_shufflevector(row0, row1, 2, 6, 3, 7);
            const Lanes low23 = __builtin_shufflevector(row2, row3, 0, 4, 1, 5);
            const Lanes high23 = __builtin_shufflevector(row2, row3, 2, 6, 3, 7);
            StoreColours(target[x], y, __builtin_shufflevector(low01, low23, 0, 1, 4, 5), spill);
            StoreColours(target[x + 1], y, __builtin_shufflevector(low01, low23, 2, 3, 6, 7), spill);
            StoreColours(target[x + 2], y, __builtin_shufflevector(high01, high23, 0, 1, 4, 5), spill);
            StoreColours(target[x + 3], y, __builtin_shufflevector(high01, high23, 2, 3, 6, 7), spill);
        }
    }
    TransposeRest<24>(source, target, tile, kSide);
}

/// Copies a word of `pixels` bits, or the half of it that a row, being padded to four bytes, is sure to have.
void CopyWord(void* to, const void* from, int pixels) {
    if (pixels > kTileSide / 2) {
        std::memcpy(to, from, sizeof(BitPlane::Word));
    } else {
        std::memcpy(to, from, sizeof(BitPlane::Word) / 2);
    }
}

/// Rows of whole bytes, each with clear bits after its last pixel. The rows lie end to end, so one fill covers them
/// all; only ones need the bits after each row's last pixel cleared again.
void FillRows(TDIB& image, int value) {
    const MutableByteSpan bits = image.Bits();
    std::memset(bits.data(), value == 0 ? 0 : UINT8_MAX, bits.size());
    const auto used = static_cast<size_t>(image.UsedBytesPerLine());
    const auto spare = static_cast<unsigned>(-image.Width() & 7);
    const size_t padding = static_cast<size_t>(image.BytesPerLine()) - used;
    if (value == 0 || (spare == 0 && padding == 0)) return;
    const auto last = static_cast<uint8_t>(UINT8_MAX >> spare << spare);
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.Row(y);
        row[used - 1] = last;
        for (size_t i = 0; i < padding; ++i) row[used + i] = 0;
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
    // Colour tiles are tall and narrow, which keeps few target rows on the go at once.
    constexpr int kSide = Bits == 24 ? 16 : kTileSide;
    constexpr int kTall = Bits == 24 ? 128 : kTileSide;
    for (int column = 0; column < CeilDiv(image.Width(), kSide); ++column) {
        const int left = column * kSide;
        const int width = std::min(kSide, image.Width() - left);
        for (int band = 0; band < CeilDiv(image.Height(), kTall); ++band) {
            const int top = band * kTall;
            if constexpr (Bits >= 8) {
                // The rows of the next tile are asked for all at once, so that the waits for memory overlap rather
                // than come one after another.
                constexpr int kBytes = Bits / 8;
                const int next = std::min(top + kTall, image.Height());
                for (int y = next; y < std::min(next + kTall, image.Height()); ++y) {
                    __builtin_prefetch(source[y] + kBytes * left);
                    __builtin_prefetch(source[y] + kBytes * (left + width) - 1);
                }
            }
            TransposeTile<Bits>(source, target, {left, top, width, std::min(kTall, image.Height() - top)});
        }
    }
}

/// Adds to each tile of a band what the row holds, bit by bit: to `set` the bits that are set, to `clear` those that
/// are clear. Only pixels count: the bits after the row's last pixel are neither.
QUORIO_FAST_LOOP void AddRowBits(const uint8_t* __restrict row, BitPlane::Word* __restrict set,
                                 BitPlane::Word* __restrict clear, int width) {
    const auto whole = static_cast<size_t>(width / kTileSide);
    for (size_t column = 0; column < whole; ++column) {
        BitPlane::Word word;
        std::memcpy(&word, row + column * sizeof(word), sizeof(word));
        set[column] |= word;
        clear[column] |= ~word;
    }
    if (const int rest = width % kTileSide; rest > 0) {
        BitPlane::Word word = 0;
        CopyWord(&word, row + whole * sizeof(word), rest);
        // Words are in the order of memory, the first pixel in the high bit of the first byte.
        const BitPlane::Word pixels = __builtin_bswap64(~BitPlane::Word{0} << (kTileSide - rest));
        set[whole] |= word & pixels;
        clear[whole] |= ~word & pixels;
    }
}

/// Most of a page is paper, which a first look along its rows finds: the turned page starts as paper, and only the
/// tiles with something else on them are turned.
template <>
void TurnPixels<1>(const TDIB& image, TDIB& turned, Turn turn) {
    const auto source = WalkRows(image, turn == Turn::Clockwise);
    const auto target = WalkRows(turned, turn == Turn::CounterClockwise);
    const auto columns = static_cast<size_t>(CeilDiv(image.Width(), kTileSide));
    const int bands = CeilDiv(image.Height(), kTileSide);
    // For each tile, band by band.
    std::vector<BitPlane::Word> set(columns * bands), clear(columns * bands);
    for (int y = 0; y < image.Height(); ++y) {
        const size_t band = static_cast<size_t>(y / kTileSide) * columns;
        AddRowBits(source[y], &set[band], &clear[band], image.Width());
    }
    // Paper is the value of more tiles than the other.
    const auto uniform = [](const std::vector<BitPlane::Word>& others) { return std::ranges::count(others, 0); };
    const int paper = uniform(clear) > uniform(set) ? 1 : 0;
    const std::vector<BitPlane::Word>& others = paper == 1 ? clear : set;
    FillRows(turned, paper);
    for (int band = 0; band < bands; ++band) {
        for (size_t column = 0; column < columns; ++column) {
            if (others[band * columns + column] == 0) continue;  // it would turn into what is there
            const int left = static_cast<int>(column) * kTileSide;
            const int top = band * kTileSide;
            TransposeTile<1>(
                source, target,
                {left, top, std::min(kTileSide, image.Width() - left), std::min(kTileSide, image.Height() - top)});
        }
    }
}

void QuarterTurn(TDIB& image, Turn turn) {
    TDIB turned = NewLikeForWriting(image, image.Height(), image.Width());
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
