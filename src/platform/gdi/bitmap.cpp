/*
 * Stores pixels at several depths and converts runs of them to and from 24-bit colours. Up to 8
 * bits a pixel is an index into the colour table, found by nearest match on writing; deeper pixels
 * hold the colour itself. Views and bitmaps share the row layout, and reading or writing checks no
 * bounds, so callers must keep runs inside the row.
 */
#include "platform/gdi/bitmap.h"

#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "base/limits.h"

namespace quorio::platform {
namespace {

constexpr int kMaxIndexedBits = 8;
constexpr size_t kMaxRememberedColours = 1 << 16;

/// 15-bit pixels take a whole word.
int StoredBits(int bitCount) {
    return bitCount == 15 ? 16 : bitCount;
}

size_t CheckedStride(int width, int height, int bitCount) {
    const int bits = StoredBits(bitCount);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        throw Exception("A bitmap has 1, 4, 8, 15, 16, 24 or 32 bits per pixel");
    }
    if (width < 1 || height < 1) throw Exception("A bitmap needs at least one pixel");
    // Rounds the bits up to whole groups of 32: 10 pixels of 4 bits are 40 bits, which take two
    // groups or 8 bytes.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    // Dividing the limit avoids a product that could overflow; the height is known to be at least
    // 1 here.
    if (stride > static_cast<size_t>(kMaxImageBytes / height)) throw ELimitError("The bitmap is too large");
    return stride;
}

/// Where the index of one pixel lies in a row of 1, 4 or 8 bits a pixel.
struct IndexPlace {
    // The leftmost pixel has the highest bits. At 4 bits, pixel 5 lies in byte 20 / 8 = 2 with
    // shift 0 and mask 0x0F, and pixel 4 in the same byte with shift 4.
    IndexPlace(size_t x, int bitCount)
        : byte(x * bitCount / 8),
          shift(8 - bitCount - static_cast<int>(x * bitCount % 8)),
          mask(((1U << bitCount) - 1) << shift) {}

    size_t byte;
    int shift;
    unsigned mask;
};

Colour ColourOfWord(unsigned word) {
    // Repeating the top bits at the bottom stretches 0..31 over the full 0..255: 31 becomes 255
    // and 16 becomes 132.
    const auto widen = [](unsigned field) { return (field & 31) << 3 | (field & 31) >> 2; };
    return widen(word >> 10) << 16 | widen(word >> 5) << 8 | widen(word);
}

uint16_t WordOfColour(Colour colour) {
    return static_cast<uint16_t>((colour >> 19 & 31) << 10 | (colour >> 11 & 31) << 5 | (colour >> 3 & 31));
}

int SquaredDistance(Colour first, Colour second) {
    int sum = 0;
    for (const int shift : {0, 8, 16}) {
        const int difference = static_cast<int>(first >> shift & 255) - static_cast<int>(second >> shift & 255);
        sum += difference * difference;
    }
    return sum;
}

}  // namespace

void BitmapView::ReadColours(int x, int y, std::span<Colour> colours) const {
    const uint8_t* row = Row(y);
    size_t column = x;
    if (bitCount <= kMaxIndexedBits) {
        for (Colour& colour : colours) {
            const IndexPlace place(column++, bitCount);
            colour = colourTable[(row[place.byte] & place.mask) >> place.shift];
        }
        return;
    }
    const size_t pixelBytes = StoredBits(bitCount) / 8;
    for (Colour& colour : colours) {
        const uint8_t* pixel = row + pixelBytes * column++;
        // Blue comes first: bytes 0x10, 0x20, 0x30 give 0x302010. The fourth byte of a 32-bit
        // pixel is ignored.
        const unsigned word = pixel[0] | pixel[1] << 8;
        colour = pixelBytes == 2 ? ColourOfWord(word) : word | pixel[2] << 16;
    }
}

// Members are initialised in the order of their declaration, so `CheckedStride` rejects a bad size
// or depth before `FBits` is allocated.
Bitmap::Bitmap(int width, int height, int bitCount, std::vector<Colour> colourTable)
    : FWidth(width),
      FHeight(height),
      FBitCount(bitCount),
      FStride(CheckedStride(width, height, bitCount)),
      FColourTable(std::move(colourTable)),
      FBits(FStride * height) {
    FColourTable.resize(bitCount <= kMaxIndexedBits ? 1U << bitCount : 0, kBlackColour);
}

Bitmap::Bitmap(const BitmapView& source) : Bitmap(source.width, source.height, source.bitCount, source.colourTable) {
    // Strides may differ in length and sign, so rows are copied singly and without their padding,
    // which stays zero.
    const size_t usedBytes = (static_cast<size_t>(FWidth) * StoredBits(FBitCount) + 7) / 8;
    for (int y = 0; y < FHeight; ++y) std::memcpy(Row(y), source.Row(y), usedBytes);
}

BitmapView Bitmap::View() const {
    return {FBits.data(), static_cast<ptrdiff_t>(FStride), FWidth, FHeight, FBitCount, FColourTable};
}

void Bitmap::WriteColours(int x, int y, std::span<const Colour> colours) {
    uint8_t* row = Row(y);
    size_t column = x;
    if (FBitCount <= kMaxIndexedBits) {
        for (const Colour colour : colours) {
            const IndexPlace place(column++, FBitCount);
            // Neighbouring pixels in the same byte must keep their bits.
            row[place.byte] = (row[place.byte] & ~place.mask) | NearestIndex(colour) << place.shift;
        }
        return;
    }
    const size_t pixelBytes = StoredBits(FBitCount) / 8;
    for (const Colour colour : colours) {
        const uint32_t stored = pixelBytes == 2 ? WordOfColour(colour) : colour;
        uint8_t* pixel = row + pixelBytes * column++;
        for (size_t i = 0; i < pixelBytes; ++i) pixel[i] = static_cast<uint8_t>(stored >> 8 * i);
    }
}

uint8_t Bitmap::NearestIndex(Colour colour) {
    if (const auto known = FNearestIndexes.find(colour); known != FNearestIndexes.end()) return known->second;
    // Of equally near entries the first wins. With black and white, 0x808080 is 49152 from black
    // and 48387 from white, so it becomes white.
    const auto nearest = std::min_element(FColourTable.begin(), FColourTable.end(), [colour](Colour a, Colour b) {
        return SquaredDistance(a, colour) < SquaredDistance(b, colour);
    });
    if (FNearestIndexes.size() == kMaxRememberedColours) FNearestIndexes.clear();
    return FNearestIndexes[colour] = static_cast<uint8_t>(nearest - FColourTable.begin());
}

}  // namespace quorio::platform
