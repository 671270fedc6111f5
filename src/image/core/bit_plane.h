// A mask of an image, one bit a pixel, for working on 64 pixels at a time.
//
// The rows of a 1-bit image are awkward to compute with: ink may be 0 or 1, the bytes of a word are in the wrong order
// for shifting, and the padding holds anything. In a plane a set bit is a pixel of the value that was asked for, the
// leftmost pixel is the highest bit of the first word, and the bits beyond the width are always clear. Taking a plane
// and storing it back costs about as much as copying the image.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/page_buffers.h"
#include "image/core/axis.h"
#include "image/core/dib.h"

namespace quorio {

class BitPlane {
public:
    using Word = uint64_t;
    static constexpr int kWordBits = 64;

    /// All clear. Neither side may be negative.
    BitPlane(int width, int height);

    /// Set where an image of any depth has the pixel value; `Ink` where it has its black.
    static BitPlane Matching(const TDIB& image, int value);
    static BitPlane Ink(const TDIB& image) { return Matching(image, image.GetBlackValue()); }

    /// Whether a pixel of the area of a 1-bit image has the value, looked for without a plane: on a blank page that is
    /// all there is to do. Only the part of the area inside the image counts. Throws `EQuorvaleException` "This
    /// operation requires 1 bit per pixel bitmap !" for another depth.
    static bool AnyMatching(const TDIB& image, int value, const TRect& area);

    /// With the image's lines along an axis as its rows.
    static BitPlane Ink(const TDIB& image, Axis axis) {
        return axis == Axis::Horizontal ? Ink(image) : Ink(image).Transposed();
    }

    /// Writes `value` where the plane is set and the other value elsewhere, into a 1-bit image of the plane's size.
    /// The image's padding stays. Throws as `AnyMatching` for another depth, and `ERangeError` for another size.
    void StoreInto(TDIB& image, int value) const;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int WordsPerRow() const { return FWordsPerRow; }

    /// Rows, pixels and columns are not checked here: y lies from 0 to the height, x from 0 to the width, excluded.
    /// Whoever writes whole words keeps the bits beyond the width clear; see `LastWordMask`.
    std::span<Word> Row(int y) { return {FWords.data() + Offset(y), static_cast<size_t>(FWordsPerRow)}; }
    std::span<const Word> Row(int y) const { return {FWords.data() + Offset(y), static_cast<size_t>(FWordsPerRow)}; }

    /// The bits of a row's last word that are pixels.
    Word LastWordMask() const { return ~Word{0} << (-FWidth & (kWordBits - 1)); }

    bool Get(int x, int y) const { return (FWords[Offset(y) + WordOf(x)] & BitOf(x)) != 0; }
    void Set(int x, int y) { FWords[Offset(y) + WordOf(x)] |= BitOf(x); }
    void Clear(int x, int y) { FWords[Offset(y) + WordOf(x)] &= ~BitOf(x); }

    /// The columns `left` to `right`, both included, lie inside the plane, or `right` is less than `left`.
    int Count(int y, int left, int right) const;
    void Fill(int y, int left, int right, bool set);

    /// The first column from x on that is set, or clear; the width when there is none. x is at least 0.
    int NextSet(int y, int x) const { return Next(y, x, 0); }
    int NextClear(int y, int x) const { return Next(y, x, ~Word{0}); }

    /// Calls `visit(left, right)` for each run of set bits in row y, from left to right.
    template <class Visitor>
    void ForEachRun(int y, Visitor&& visit) const {
        for (int left = NextSet(y, 0); left < FWidth;) {
            const int end = NextClear(y, left);
            visit(left, end - 1);
            left = NextSet(y, end);
        }
    }

    /// The plane with its columns as rows, which makes an operation on columns as fast as one on rows.
    BitPlane Transposed() const;

    bool operator==(const BitPlane&) const = default;

private:
    static size_t WordOf(int x) { return static_cast<size_t>(x) / kWordBits; }
    static Word BitOf(int x) { return Word{1} << (~x & (kWordBits - 1)); }
    size_t Offset(int y) const { return static_cast<size_t>(y) * FWordsPerRow; }

    int Next(int y, int x, Word flip) const;

    int FWidth;
    int FHeight;
    int FWordsPerRow;
    PageVector<Word> FWords;
};

/// 64 rows of 64 pixels, each row a word of a plane.
using BitBlock = std::array<BitPlane::Word, BitPlane::kWordBits>;

void TransposeBlock(BitBlock& block);

}  // namespace quorio
