/*
 * Creates, adopts, views and checks packed bitmaps, and keeps the pointers into them. Paths that
 * make a bitmap build a whole block first and hand it to `Own`; adopted handles and views of
 * caller memory have their own entry points. In each case `ReadInfoHeader` checks the bytes and
 * derives the layout through which rows, pixels and colour table are reached. The present block is
 * let go only after that check. `FBlock`, `FHandle` and `FLayout` have to change together, because
 * the layout holds raw pointers into the block.
 */
#include "image/core/dib.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "base/byte_reader.h"
#include "base/errors.h"
#include "image/core/paper_formats.h"
#include "platform/graphics/bmp_file.h"
#include "platform/memory/global_memory.h"

namespace quorio {
namespace {

using platform::kBmpFileHeaderSize;
using platform::kBmpRowsOffsetField;
using platform::MemoryBlock;

constexpr size_t kHeaderSize = sizeof(BITMAPINFOHEADER);

MutableByteSpan BytesOf(const MemoryBlock& block) {
    return {block.Data(), block.Size()};
}

// Headers are copied in and out because one inside a BMP file is not aligned.
BITMAPINFOHEADER LoadHeader(const uint8_t* address) {
    BITMAPINFOHEADER header;
    std::memcpy(&header, address, sizeof header);
    return header;
}

void StoreHeader(uint8_t* address, const BITMAPINFOHEADER& header) {
    std::memcpy(address, &header, sizeof header);
}

// For 16 colours the step is 256 / 16 = 16, so the last entry is 15 * 16 = 240. Above 8 bits the
// table is empty and the loop, with its division by `colors`, does not run.
void FillWithGrays(std::span<RGBQUAD> palette) {
    const int colors = static_cast<int>(palette.size());
    for (int i = 0; i < colors; ++i) palette[i] = Gray(colors == 2 ? 255 * i : 256 / colors * i);
}

std::optional<int> IndexOf(std::span<const RGBQUAD> palette, RGBQUAD color) {
    const auto found =
        std::find_if(palette.begin(), palette.end(), [&](RGBQUAD entry) { return SameColor(entry, color); });
    if (found == palette.end()) return std::nullopt;
    return static_cast<int>(found - palette.begin());
}

// Serves both the const and the writable table. Above 8 bits the table is empty, so even index 0
// throws.
template <class Entry>
Entry& EntryAt(std::span<Entry> palette, int index) {
    if (index < 0 || index >= std::ssize(palette)) throw ERangeError("Invalid palette index " + std::to_string(index));
    return palette[index];
}

}  // namespace

BITMAPINFOHEADER CheckedHeader(ByteSpan memory) {
    // Memory too short for a header yields an all-zero one, whose `biSize` of 0 fails the next
    // test. Both cases thus share one message, and nothing is read past the end.
    const BITMAPINFOHEADER header = memory.size() >= kHeaderSize ? LoadHeader(memory.data()) : BITMAPINFOHEADER{};
    if (header.biSize < kHeaderSize || header.biSize > memory.size()) {
        throw EQuorvaleException("BMP error: invalid BitmapInfoHeader size !");
    }
    if (header.biCompression != 0) throw EQuorvaleException("BMP error: usupported BitmapInfoHeader compression !");
    if (BitCountToPixelFormat(header.biBitCount) == pfCustom) {
        throw EQuorvaleException(std::to_string(header.biBitCount) + " bits per pixel format is not supported ");
    }
    return header;
}

TDIB::TDIB(int width, int height, TPixelFormat format, int xResolution, int yResolution) {
    New(width, height, format, xResolution, yResolution);
}

TDIB::TDIB(TDIB&& other) noexcept {
    *this = std::move(other);
}

TDIB& TDIB::operator=(TDIB&& other) noexcept {
    // Without this test `Deallocate` would let go of the very block that is about to be taken
    // over.
    if (this == &other) return *this;
    Deallocate();
    FBlock = std::move(other.FBlock);
    FHandle = std::exchange(other.FHandle, 0);
    // The duty to free travels with the handle, while `other` returns to the default of an empty
    // object.
    FFreeMemory = std::exchange(other.FFreeMemory, true);
    FLayout = std::exchange(other.FLayout, {});
    return *this;
}

TDIB::~TDIB() {
    Deallocate();
}

TDIB TDIB::Borrow(DIBHandle handle) {
    TDIB image;
    // `SetHandle` leaves this flag alone, so it is cleared here. The destructor then drops the
    // shared reference but does not free the handle.
    image.SetFreeMemory(false);
    image.SetHandle(handle);
    return image;
}

TDIB TDIB::ForWriting(int width, int height, TPixelFormat format) {
    TDIB image;
    image.Make(width, height, format, 0, 0, /*zeroed=*/false);
    // The memory is not cleared, so the padding would otherwise hold stray bytes. A row of 10
    // pixels at 8 bits uses 10 of its 12 bytes, and the last 2 are set to 0.
    const size_t used = image.UsedBytesPerLine();
    const size_t padding = image.BytesPerLine() - used;
    for (int y = 0; y < height && padding > 0; ++y) std::fill_n(image.Row(y) + used, padding, uint8_t{0});
    return image;
}

void TDIB::New(int width, int height, TPixelFormat format, int xResolution, int yResolution) {
    Make(width, height, format, xResolution, yResolution, /*zeroed=*/true);
}

void TDIB::Make(int width, int height, TPixelFormat format, int xResolution, int yResolution, bool zeroed) {
    const ImageSizes sizes = CalcImageSizes(width, height, format);
    const BITMAPINFOHEADER header{.biSize = kHeaderSize,
                                  .biWidth = width,
                                  .biHeight = height,
                                  .biPlanes = 1,
                                  .biBitCount = static_cast<uint16_t>(BitsPerPixel(format)),
                                  .biCompression = 0,
                                  .biSizeImage = static_cast<uint32_t>(height * sizes.BytesPerLine),
                                  .biXPelsPerMeter = DpiToPelsPerMeter(xResolution),
                                  .biYPelsPerMeter = DpiToPelsPerMeter(yResolution),
                                  .biClrUsed = static_cast<uint32_t>(sizes.Colors),
                                  .biClrImportant = static_cast<uint32_t>(sizes.Colors)};
    auto block = std::make_shared<MemoryBlock>(sizes.TotalSize, zeroed);
    StoreHeader(block->Data(), header);
    Own(std::move(block));
    FLayout.Format = format;  // the header cannot tell 15 bits from 16
    // Has to follow `Own`, since `Palette` reads the layout that `Own` sets.
    FillWithGrays(Palette());
}

void TDIB::New(std::string_view paperName, TPixelFormat format, int resolution) {
    const TPaperFormat* paper = FindPaperFormat(paperName);
    if (!paper) throw EQuorvaleException("Invalid paper format !");
    New(paper->PixelWidth(resolution), paper->PixelHeight(resolution), format, resolution, resolution);
}

void TDIB::New(DIBHandle copyFromHandle) {
    const std::shared_ptr<MemoryBlock> source = platform::GlobalBlock(copyFromHandle);
    // Only the copy gets its header shortened. `Own` lets go of the present block last, so an
    // image can even copy from its own handle.
    auto copy = std::make_shared<MemoryBlock>(source->Size());
    std::copy_n(source->Data(), source->Size(), copy->Data());
    NormalizeInfoHeader(*copy);
    Own(std::move(copy));
}

void TDIB::SetHandle(DIBHandle handle) {
    if (handle == 0) return Deallocate();
    std::shared_ptr<MemoryBlock> block = platform::GlobalBlock(handle);
    NormalizeInfoHeader(*block);
    // When the image already holds this handle, deallocating would free the block that is being
    // adopted.
    if (handle != FHandle) Deallocate();
    // Read after normalizing, because cutting a long header moves the bytes to a new buffer and
    // leaves earlier pointers dangling.
    FLayout = ReadInfoHeader(BytesOf(*block));
    FBlock = std::move(block);
    FHandle = handle;
}

void TDIB::InitFromDIBPointer(MutableByteSpan packedBitmap) {
    // A long header stays uncut here, as the memory is the caller's; the colour table is found
    // through `biSize` instead.
    const Layout layout = ReadInfoHeader(packedBitmap);
    Deallocate();
    FLayout = layout;
}

void TDIB::InitFromFilePointer(MutableByteSpan bmpFile) {
    // The offset counts from the start of the file. Raising it to at least the file header's size
    // keeps the subtraction below from wrapping round. For an 8-bit file with its rows at 1078,
    // 1078 - 14 = 1064 is passed on, which is 40 + 256 * 4, right behind the colour table.
    const size_t rowsOffset =
        std::max<size_t>(ByteReader(bmpFile).From(kBmpRowsOffsetField).U32LE(), kBmpFileHeaderSize);
    const Layout layout = ReadInfoHeader(bmpFile.subspan(kBmpFileHeaderSize), rowsOffset - kBmpFileHeaderSize);
    Deallocate();
    FLayout = layout;
}

// `FFreeMemory` keeps its value, so a wrapper that must not free stays one for its next handle. On
// an empty object this changes nothing.
void TDIB::Deallocate() {
    if (FHandle != 0 && FFreeMemory) platform::GlobalFree(FHandle);
    FBlock.reset();
    FHandle = 0;
    FLayout = {};
}

void TDIB::ReplaceContent(TDIB&& other) {
    if (!other.FBlock || !other.FFreeMemory)
        throw EQuorvaleException("Only an image that owns its pixels can give them away");
    if (!FBlock) {
        *this = std::move(other);
        return;
    }
    // Swaps the contents of the two block objects, not the pointers to them, so this handle and
    // other holders of the block now reach the new picture. The old pixels end up in `other`'s
    // block and go with it below.
    std::swap(*FBlock, *other.FBlock);
    // Copied rather than read again from the header, which would lose the difference between 15
    // and 16 bits.
    FLayout = other.FLayout;
    other.Deallocate();
}

DIBHandle TDIB::ReleaseHandle() {
    // Clearing the handle first keeps `Deallocate` from freeing what now belongs to the caller. A
    // view or an empty object gives 0.
    const DIBHandle handle = std::exchange(FHandle, 0);
    Deallocate();
    return handle;
}

TRect TDIB::ImageRect() const {
    if (IsEmpty()) throw EIntOverflow();
    return {0, 0, Width() - 1, Height() - 1};
}

BITMAPINFOHEADER TDIB::Header() const {
    return FLayout.Header ? LoadHeader(FLayout.Header) : BITMAPINFOHEADER{};
}

void TDIB::SetPelsPerMeter(int horizontal, int vertical) {
    if (!FLayout.Header) return;
    BITMAPINFOHEADER header = Header();
    header.biXPelsPerMeter = horizontal;
    header.biYPelsPerMeter = vertical;
    StoreHeader(FLayout.Header, header);
}

void TDIB::SetColorsImportant(int count) {
    if (!FLayout.Header) return;
    BITMAPINFOHEADER header = Header();
    header.biClrImportant = static_cast<uint32_t>(count);
    StoreHeader(FLayout.Header, header);
}

ByteSpan TDIB::PackedBitmap() const {
    // A gap between the colour table and the rows, as a BMP file may have, is part of the span.
    return {FLayout.Header, FLayout.Bits + BitsSize()};
}

bool TDIB::SetPixelValueSafe(int x, int y, int value) {
    if (!Contains(x, y)) return false;
    SetPixelValue(x, y, value);
    return true;
}

RGBQUAD TDIB::GetPaletteEntry(int index) const {
    return EntryAt(Palette(), index);
}

void TDIB::SetPaletteEntry(int index, RGBQUAD color) {
    EntryAt(Palette(), index) = color;
}

int TDIB::GetWhiteValue() const {
    switch (PixelFormat()) {
        case pf1bit:
        case pf4bit: return IndexOf(Palette(), kWhite).value_or(0);
        case pf8bit: return IndexOf(Palette(), kWhite).value_or(0xFF);
        case pf15bit: return 0x7FFF;
        case pf16bit: return 0xFFFF;
        default: return 0xFFFFFF;
    }
}

int TDIB::GetBlackValue() const {
    // Above 8 bits the search runs over an empty table, so the result is 0. A 1-bit table with
    // neither pure colour gives ink 1 and paper 0, so the two still differ.
    return IndexOf(Palette(), kBlack).value_or(PixelFormat() == pf1bit ? 1 : 0);
}

TDIB::Layout TDIB::ReadInfoHeader(MutableByteSpan memory, size_t rowsOffset) {
    const BITMAPINFOHEADER header = CheckedHeader(memory);
    const TPixelFormat format = BitCountToPixelFormat(header.biBitCount);
    // Throws for a negative size, which the cast of `biHeight` below relies on.
    const ImageSizes sizes = CalcImageSizes(header.biWidth, header.biHeight, format);
    const size_t rowsSize = static_cast<size_t>(header.biHeight) * sizes.BytesPerLine;
    // An offset of 0, or one inside the colour table, is raised to the table's end: 40 + 256 * 4 =
    // 1064 for 8 bits with a short header.
    rowsOffset = std::max(rowsOffset, header.biSize + sizes.Colors * sizeof(RGBQUAD));
    if (!ByteReader(memory).Contains(rowsOffset, rowsSize)) {
        throw EQuorvaleException("The image does not fit the memory that holds it");
    }

    uint8_t* bits = memory.data() + rowsOffset;
    // Row 0 lies last in memory. With 3 rows of 4 bytes `TopRow` is `bits + 8`, and `Row(2)` steps
    // back 2 * 4 to `bits`. With no rows, subtracting a line would point in front of `bits`, hence
    // the separate case.
    return {.Header = memory.data(),
            .Palette = reinterpret_cast<RGBQUAD*>(memory.data() + header.biSize),
            .Bits = bits,
            .TopRow = rowsSize == 0 ? bits : bits + rowsSize - sizes.BytesPerLine,
            .Width = header.biWidth,
            .Height = header.biHeight,
            .Format = format,
            .StorageBits = BitsPerPixel(format),
            .Sizes = sizes};
}

// Cuts a longer header to 40 bytes. With a header of 124 bytes, a block of 1000 shrinks by 84 to
// 916, and the colour table moves from offset 124 to 40.
void TDIB::NormalizeInfoHeader(MemoryBlock& block) {
    // The check comes first, so that `biSize` is known to lie within the block before it serves as
    // an offset.
    BITMAPINFOHEADER header = LoadHeader(ReadInfoHeader(BytesOf(block)).Header);
    const size_t longSize = std::exchange(header.biSize, kHeaderSize);
    if (longSize == kHeaderSize) return;

    MemoryBlock normalized(block.Size() - (longSize - kHeaderSize));
    StoreHeader(normalized.Data(), header);
    std::copy_n(block.Data() + longSize, block.Size() - longSize, normalized.Data() + kHeaderSize);
    // Assigned into the existing block object, so that its handle and its other holders see the
    // shortened bitmap.
    block = std::move(normalized);
}

void TDIB::Own(std::shared_ptr<MemoryBlock> block) {
    // Checking and registering come before `Deallocate`, so a failure in either leaves the present
    // image intact. The layout stays valid afterwards, because moving the `shared_ptr` does not
    // move the bytes.
    const Layout layout = ReadInfoHeader(BytesOf(*block));
    const DIBHandle handle = platform::GlobalRegister(block);
    Deallocate();
    FBlock = std::move(block);
    FHandle = handle;
    FFreeMemory = true;
    FLayout = layout;
}

}  // namespace quorio
