// TDIB, the image object: one packed bitmap (image/core/pixel_format.h) in one block of global memory.
//
// The class is deliberately small. It keeps the block and its layout consistent and gives access to rows, pixels and
// the colour table; everything that can be done *to* an image is a free function that takes the image first.
// x = 0 is the left column and y = 0 the top row, although the rows are stored bottom-up. Rectangles include both
// edges. An image is used by one thread at a time.
//
// An image holds its block by `shared_ptr`, so freeing the handle elsewhere never pulls the bytes from under it; a view
// made by `InitFromDIBPointer` or `InitFromFilePointer` holds nothing and borrows the caller's memory, which must
// outlive it. Every pointer and span into the header, the colour table or the rows is borrowed from the image: it lasts
// until the image gets other pixel memory (`New`, `SetHandle`, `InitFrom...`, `ReplaceContent`, `Deallocate`,
// `ReleaseHandle`, being moved from) or is destroyed.
//
// Whatever makes a new bitmap (the constructors, `New`, `ForWriting`) throws as `CalcImageSizes` does:
// `EQuorvaleException` "Bit depht not allowed" for `pfDevice` and `pfCustom`, `ERangeError` for a negative size and
// `ELimitError` for an image of 2 GiB or more; a resolution whose pixels per metre do not fit an `int` throws
// `EIntOverflow` there, as in `SetXResolution` and `SetYResolution`. Whatever takes a handle throws `Exception`
// "Invalid image or memory handle N" for one that names no block. Whatever takes an existing bitmap throws as
// `CheckedHeader` does, as `CalcImageSizes` does for its size (a negative height, as a top-down bitmap has, included),
// and `EQuorvaleException` "The image does not fit the memory that holds it" when the rows run past its end. A call
// that throws leaves the image as it was.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/bytes.h"
#include "base/rect.h"
#include "image/core/pixel_format.h"
#include "image/core/pixel_row.h"

namespace quorio {

namespace platform {
class MemoryBlock;
}

/// The number by which the host knows an image's block; 0 is no image.
using DIBHandle = int32_t;

/// The header at the start of `memory`. Unless it is whole and describes a bitmap of a kind that `TDIB` holds, throws
/// `EQuorvaleException` "BMP error: invalid BitmapInfoHeader size !", "BMP error: usupported BitmapInfoHeader
/// compression !" or "N bits per pixel format is not supported ".
BITMAPINFOHEADER CheckedHeader(ByteSpan memory);

class TDIB {
public:
    /// An empty object: no block, and a size of 0 x 0.
    TDIB() = default;

    /// As `New`.
    TDIB(int width, int height, TPixelFormat format, int xResolution = 0, int yResolution = 0);

    /// Moving hands over the block and its handle; see `ReplaceContent` for changing an image under its own handle.
    /// Copies are made on purpose, with `Duplicate`.
    TDIB(TDIB&& other) noexcept;
    TDIB& operator=(TDIB&& other) noexcept;
    ~TDIB();

    /// A wrapper around a block that stays its holder's: the wrapper never frees the handle. Throws as `SetHandle`.
    static TDIB Borrow(DIBHandle handle);

    /// As the constructor, but only the header, the colour table and the padding of the rows are set: for a caller
    /// that writes every row, whom clearing a page first would cost as much as writing it.
    static TDIB ForWriting(int width, int height, TPixelFormat format);

    // ---- Getting pixel memory. Each of these lets go of the present block.

    /// A new image with all pixel values 0. Its colour table is black and white for 1 bit, the greys 0, 16 .. 240 for
    /// 4 bits, and the greys 0 .. 255 for 8 bits.
    void New(int width, int height, TPixelFormat format, int xResolution, int yResolution);

    /// A new image the size of a sheet of paper; see image/core/paper_formats.h. Throws `EQuorvaleException`
    /// "Invalid paper format !" for a name that is none.
    void New(std::string_view paperName, TPixelFormat format, int resolution);

    /// A copy of another block, which stays as it is.
    void New(DIBHandle copyFromHandle);

    /// Adopts a block, or becomes empty for 0. Throws when the block does not hold a whole, uncompressed bitmap.
    /// A header of more than 40 bytes is cut to 40 in the block, which its holder sees too. `FreeMemory` stays as it
    /// is.
    void SetHandle(DIBHandle handle);

    /// A view of a packed bitmap, or of a BMP file, in the caller's memory, which must outlive it; writing pixels
    /// writes that memory. Such an image has no handle. `InitFromFilePointer` also throws `EReadError` for memory
    /// shorter than a file header.
    void InitFromDIBPointer(MutableByteSpan packedBitmap);
    void InitFromFilePointer(MutableByteSpan bmpFile);

    void Deallocate();

    // ---- The block and its owner

    /// Becomes the picture that `other` holds, under this image's own handle and without copying pixels. This is how an
    /// operation changes the size or depth in place: it builds the result beside the image and then calls this.
    /// Leaves `other` empty. Throws `EQuorvaleException` "Only an image that owns its pixels can give them away" when
    /// `other` has no block or does not free it, and then changes neither. An image without a block of its own, such as
    /// a view of the caller's memory, takes over `other`'s block and handle instead, and the memory it viewed stays as
    /// it was.
    void ReplaceContent(TDIB&& other);

    DIBHandle Handle() const { return FHandle; }

    /// Whether the block is freed with this object.
    bool FreeMemory() const { return FFreeMemory; }
    void SetFreeMemory(bool freeMemory) { FFreeMemory = freeMemory; }

    /// Passes the block to the caller, who must free it, and leaves this object empty.
    [[nodiscard]] DIBHandle ReleaseHandle();

    // ---- Layout

    /// Whether there are no pixels at all.
    bool IsEmpty() const { return Width() == 0 || Height() == 0; }

    int Width() const { return FLayout.Width; }
    int Height() const { return FLayout.Height; }
    TPixelFormat PixelFormat() const { return FLayout.Format; }
    int BitCount() const { return Header().biBitCount; }
    int Planes() const { return Header().biPlanes; }
    int BytesPerLine() const { return FLayout.Sizes.BytesPerLine; }
    int UsedBytesPerLine() const { return FLayout.Sizes.UsedBytesPerLine; }
    int MemorySize() const { return FLayout.Sizes.TotalSize; }

    /// The bits that a pixel takes in a row: `BitCount`, but 16 for 15.
    int StorageBits() const { return FLayout.StorageBits; }

    /// (0, 0, Width - 1, Height - 1). Throws `EIntOverflow` for an empty image, which has no such rectangle.
    TRect ImageRect() const;

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

    /// A copy of the header; all zeros for an empty object.
    BITMAPINFOHEADER Header() const;

    /// In dots per inch.
    int XResolution() const { return PelsPerMeterToDpi(Header().biXPelsPerMeter); }
    int YResolution() const { return PelsPerMeterToDpi(Header().biYPelsPerMeter); }
    void SetXResolution(int dpi) { SetPelsPerMeter(DpiToPelsPerMeter(dpi), Header().biYPelsPerMeter); }
    void SetYResolution(int dpi) { SetPelsPerMeter(Header().biXPelsPerMeter, DpiToPelsPerMeter(dpi)); }
    /// Nothing for an empty object, as `SetColorsImportant`.
    void SetPelsPerMeter(int horizontal, int vertical);

    // ---- Bytes

    /// Header, colour table and rows, as they are stored.
    ByteSpan PackedBitmap() const;

    /// All rows as they are stored: bottom-up and padded.
    MutableByteSpan Bits() { return {FLayout.Bits, BitsSize()}; }
    ByteSpan Bits() const { return {FLayout.Bits, BitsSize()}; }

    /// The start of row y. Not checked.
    uint8_t* Row(int y) { return FLayout.TopRow + y * RowStep(); }
    const uint8_t* Row(int y) const { return FLayout.TopRow + y * RowStep(); }

    /// The bytes of row y that hold pixels.
    MutableByteSpan RowBytes(int y) { return {Row(y), static_cast<size_t>(UsedBytesPerLine())}; }
    ByteSpan RowBytes(int y) const { return {Row(y), static_cast<size_t>(UsedBytesPerLine())}; }

    /// What to add to an address to move one row down; negative.
    ptrdiff_t RowStep() const { return -ptrdiff_t{BytesPerLine()}; }

    // ---- Single pixels (see image/core/pixel_row.h for the values). Loops use image/core/pixel_view.h instead.

    /// Not checked: the caller keeps (x, y) inside the image.
    int GetPixelValue(int x, int y) const {
        return VisitDepth(StorageBits(), [&](auto bits) { return PixelRow<bits(), const uint8_t>{Row(y)}.Get(x); });
    }
    void SetPixelValue(int x, int y, int value) {
        VisitDepth(StorageBits(), [&](auto bits) { PixelRow<bits()>{Row(y)}.Set(x, value); });
    }

    /// False, and nothing written, for a point outside the image.
    bool SetPixelValueSafe(int x, int y, int value);

    // ---- Colour table

    /// The number of entries: 2, 16 or 256, and 0 above 8 bits.
    int Colors() const { return FLayout.Sizes.Colors; }
    int ColorsUsed() const { return static_cast<int>(Header().biClrUsed); }

    /// Notes in the header that only the first `count` entries matter.
    void SetColorsImportant(int count);

    std::span<RGBQUAD> Palette() { return {FLayout.Palette, static_cast<size_t>(Colors())}; }
    std::span<const RGBQUAD> Palette() const { return {FLayout.Palette, static_cast<size_t>(Colors())}; }

    /// Both throw `ERangeError` "Invalid palette index N" for an index outside the table.
    RGBQUAD GetPaletteEntry(int index) const;
    void SetPaletteEntry(int index, RGBQUAD color);

    /// The pixel values of paper and of ink: the first pure white or black entry of the colour table, or the depth's
    /// usual value when there is none. They search the table, so ask once before a loop.
    int GetWhiteValue() const;
    int GetBlackValue() const;

private:
    void Make(int width, int height, TPixelFormat format, int xResolution, int yResolution, bool zeroed);

    struct Layout {
        uint8_t* Header = nullptr;
        RGBQUAD* Palette = nullptr;
        uint8_t* Bits = nullptr;
        uint8_t* TopRow = nullptr;
        int Width = 0;
        int Height = 0;
        TPixelFormat Format = pf8bit;
        int StorageBits = 8;
        ImageSizes Sizes{};
    };

    /// Checks a packed bitmap and finds its parts. The rows lie at `rowsOffset` if that is behind the colour table.
    static Layout ReadInfoHeader(MutableByteSpan memory, size_t rowsOffset = 0);

    static void NormalizeInfoHeader(platform::MemoryBlock& block);
    void Own(std::shared_ptr<platform::MemoryBlock> block);
    size_t BitsSize() const { return static_cast<size_t>(Height()) * BytesPerLine(); }

    std::shared_ptr<platform::MemoryBlock> FBlock;
    DIBHandle FHandle = 0;
    bool FFreeMemory = true;
    Layout FLayout;
};

}  // namespace quorio
