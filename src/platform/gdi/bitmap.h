// Bitmaps: the in-memory surfaces that device contexts draw on.
//
// A bitmap has 1, 4 or 8 bits a pixel with a colour table, or 15/16 (three 5-bit fields), 24 or 32 bits (blue
// first). Its rows run from the top and are padded to four bytes, so a 32-bit bitmap can be handed to a vector
// renderer as it is. Drawing code need not know the depth: it reads and writes runs of `Colour`.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace quorio::platform {

/// 0x00RRGGBB.
using Colour = uint32_t;

inline constexpr Colour kBlackColour = 0x000000;
inline constexpr Colour kWhiteColour = 0xFFFFFF;

/// Somebody else's pixels, laid out like a bitmap's, which must outlive the view. A negative stride describes bottom-up
/// rows.
struct BitmapView {
    const uint8_t* topRow = nullptr;
    ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<Colour> colourTable;  ///< 2^bitCount entries up to 8 bits, none above.

    const uint8_t* Row(int y) const { return topRow + y * stride; }

    /// Decodes the pixels of row `y` from column `x` on, as many as `colours` holds; all of them must lie inside the
    /// view.
    void ReadColours(int x, int y, std::span<Colour> colours) const;
};

class Bitmap {
public:
    /// Every byte is zero. Up to 8 bits, the colour table is cut or padded with black to 2^bitCount entries.
    /// Throws `Exception` "A bitmap needs at least one pixel" for an empty size, `ELimitError` "The bitmap is too
    /// large" for pixels of 2 GiB or more in all, and `Exception` "A bitmap has 1, 4, 8, 15, 16, 24 or 32 bits per
    /// pixel" for any other depth.
    Bitmap(int width, int height, int bitCount, std::vector<Colour> colourTable = {});

    /// A copy of `source`, in the same depth; throws as the constructor above does.
    explicit Bitmap(const BitmapView& source);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int BitCount() const { return FBitCount; }
    const std::vector<Colour>& ColourTable() const { return FColourTable; }

    uint8_t* Row(int y) { return FBits.data() + static_cast<size_t>(y) * FStride; }
    const uint8_t* Row(int y) const { return FBits.data() + static_cast<size_t>(y) * FStride; }

    /// Valid until the bitmap is destroyed or assigned; it copies the colour table.
    BitmapView View() const;

    /// Stores `colours` in row `y` from column `x` on, each as the nearest colour that the bitmap can hold; all of them
    /// must lie inside the bitmap. The bitmap remembers which entry of its colour table it chose for each colour.
    void WriteColours(int x, int y, std::span<const Colour> colours);

private:
    uint8_t NearestIndex(Colour colour);

    int FWidth;
    int FHeight;
    int FBitCount;
    size_t FStride;
    std::vector<Colour> FColourTable;
    std::vector<uint8_t> FBits;
    std::unordered_map<Colour, uint8_t> FNearestIndexes;
};

}  // namespace quorio::platform
