// The bitmap of every JBIG2 page, region, symbol and pattern.
//
// Rows are 64-bit words with the leftmost pixel in the high bit; 1 is black. To T.88 everything outside a bitmap is
// white, so `Bits` gives 64 pixels from anywhere at all, and the bits beyond the width are always kept 0. Combining,
// slicing and the contexts of the arithmetic coder are all built on that one operation.

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "pdf/images/jbig2/budget.h"

namespace quorio::pdf::jbig2 {

/// With the values that segments use; any other value changes nothing.
enum class CombinationOperator { Or, And, Xor, Xnor, Replace };

inline constexpr int kWordBits = 64;

/// The 64 pixels of a row from column `x` on.
inline uint64_t BitsAt(std::span<const uint64_t> row, int64_t x) {
    const auto wordAt = [row](int64_t index) { return static_cast<size_t>(index) < row.size() ? row[index] : 0; };
    const int64_t index = x >> 6;
    const auto shift = static_cast<int>(x & (kWordBits - 1));
    return wordAt(index) << shift | wordAt(index + 1) >> 1 >> (kWordBits - 1 - shift);
}

class TJBIG2Bitmap {
public:
    TJBIG2Bitmap() = default;

    /// All white. Throws `EJBIG2Error` "A JBIG2 bitmap has an impossible size." for a side that is negative or longer
    /// than a fax row may be, and `ELimitError` for one that the budget cannot pay for. `Expand`, `GetSlice` and
    /// `Combine` pay as they go, and throw likewise.
    TJBIG2Bitmap(int64_t width, int64_t height, Budget& budget);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    /// Empty outside the bitmap.
    std::span<const uint64_t> Row(int64_t y) const {
        if (y < 0 || y >= FHeight) return {};
        return {FWords.data() + y * FStride, FStride};
    }

    /// A row of the bitmap, for a decoder to fill; `y` must lie within it. Both rows are views of the bitmap's words,
    /// valid until it grows or is destroyed.
    std::span<uint64_t> MutableRow(int y) { return {FWords.data() + y * FStride, FStride}; }

    uint64_t Bits(int64_t x, int64_t y) const { return BitsAt(Row(y), x); }
    bool GetPixel(int64_t x, int64_t y) const { return Bits(x, y) >> (kWordBits - 1); }

    /// Ignored outside the bitmap.
    void SetPixel(int x, int y, bool black);

    /// A row as packed bytes. Either side is padded with zeros where it is the shorter.
    void GetRow(int y, MutableByteSpan bytes) const;
    void SetRow(int y, ByteSpan bytes);

    void Clear(bool black) { FillFrom(0, black); }

    /// Adds rows until there are `height`.
    void Expand(int64_t height, bool black, Budget& budget);

    TJBIG2Bitmap GetSlice(int64_t x, int64_t y, int64_t width, int64_t height, Budget& budget) const;

    /// Draws `source` with its top left corner at (x, y), cutting off what overhangs.
    void Combine(const TJBIG2Bitmap& source, int64_t x, int64_t y, CombinationOperator operation, Budget& budget);

private:
    template <class Operation>
    void CombineBy(const TJBIG2Bitmap& source, int64_t x, int64_t y, Budget& budget, Operation operation);
    void FillFrom(int firstRow, bool black);
    void ClearPadding(int y);

    int FWidth = 0;
    int FHeight = 0;
    size_t FStride = 0;
    std::vector<uint64_t> FWords;
};

}  // namespace quorio::pdf::jbig2
