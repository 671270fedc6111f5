/*
 * Checks TDIB from its memory layout up to the ownership of its global block. Images are built,
 * refused, borrowed, adopted or viewed, and the outcome is read back through packed bytes, pixel
 * values or error texts. BlockOf and WithHeader supply blocks whose header disagrees with the
 * bytes behind it. Order matters in the ownership tests: a handle is usable only until its owner,
 * or the test itself, frees the block.
 */
#include "image/core/dib.h"

#include <gmock/gmock.h>

#include <cstring>

#include "base/errors.h"
#include "image/core/pixel_view.h"
#include "image/core/whole_image.h"
#include "platform/memory/global_memory.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ErrorOf;
using ::testing::HasSubstr;
using testing::RandomImage;
using testing::ValuesOf;

// The caller owns the returned block: it has to reach an owning TDIB through SetHandle or be given
// to GlobalFree.
DIBHandle BlockOf(std::string_view bytes) {
    const DIBHandle handle = platform::GlobalAlloc(bytes.size());
    std::memcpy(platform::GlobalBlock(handle)->Data(), bytes.data(), bytes.size());
    return handle;
}

/// The packed bitmap with its header changed.
std::string WithHeader(const TDIB& image, const std::function<void(BITMAPINFOHEADER&)>& change) {
    // Only the header bytes are overwritten; colour table and rows keep their length, so a changed
    // size no longer matches the data behind it.
    BITMAPINFOHEADER header = image.Header();
    change(header);
    std::string bytes(AsText(image.PackedBitmap()));
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

TEST(Dib, NewLaysOutAPackedBitmap) {
    // Ten 1-bit pixels take 2 bytes, padded to 4. The size is 40 (header) + 2 * 4 (colour table) +
    // 5 * 4 (rows) = 68. Rows are stored bottom up, so row 4 comes first, at 40 + 8 = 48.
    // Resolution is kept per metre: 150 / 0.0254 = 5905.5, rounded to 5906.
    const TDIB image(10, 5, pf1bit, 300, 150);
    EXPECT_EQ(image.BytesPerLine(), 4);
    EXPECT_EQ(image.UsedBytesPerLine(), 2);
    EXPECT_EQ(image.PackedBitmap().size(), 68U);
    EXPECT_EQ(image.Row(4), image.PackedBitmap().data() + 48);
    EXPECT_EQ(image.Header().biXPelsPerMeter, 11811);
    EXPECT_EQ(image.Header().biYPelsPerMeter, 5906);
    EXPECT_EQ(image.YResolution(), 150);
    EXPECT_THAT(image.Palette(), ElementsAre(kBlack, kWhite));
    EXPECT_EQ(TDIB(1, 1, pf4bit).GetPaletteEntry(15), Gray(240));

    TDIB sheet;
    sheet.New("a4", pf1bit, 200);
    EXPECT_EQ(sheet.ImageRect(), (TRect{0, 0, 1653, 2337}));
}

// Page-sized memory is used again, so what the last image left in it must not show in the padding of a new one.
TEST(Dib, AnImageForWritingHasTheHeaderTableAndPaddingOfANewOne) {
    // The odd width forces padding in both formats: 501 bytes grow to 504, and 3 * 501 = 1503 to
    // 1504.
    for (const TPixelFormat format : {pf8bit, pf24bit}) {
        const TDIB made(501, 301, format);
        for (int round = 0; round < 2; ++round) {
            {
                // The inner scope ends before ForWriting is called, so this memory, padding
                // included, is free to be handed out again.
                TDIB used(501, 301, format);
                for (int y = 0; y < used.Height(); ++y) std::memset(used.Row(y), 0xA5, used.BytesPerLine());
            }
            TDIB image = TDIB::ForWriting(501, 301, format);
            // Clears just the used bytes; anything stale in the padding, header or colour table
            // would fail the comparison.
            for (int y = 0; y < image.Height(); ++y) std::memset(image.Row(y), 0, image.UsedBytesPerLine());
            EXPECT_EQ(AsText(image.PackedBitmap()), AsText(made.PackedBitmap())) << BitsPerPixel(format);
        }
    }
}

TEST(Dib, NewRefusesWhatCannotBeAndKeepsTheImage) {
    // One image goes through all the refusals, so its final size, 40 + 2 * 12 = 64, shows that no
    // failed New replaced it.
    TDIB image(3, 2, pf24bit);
    EXPECT_EQ(ErrorOf([&] { image.New("B5", pf1bit, 200); }), "Invalid paper format !");
    EXPECT_EQ(ErrorOf([&] { image.New(1, 1, pfCustom, 0, 0); }), "Bit depht not allowed");
    EXPECT_THROW(image.New(-1, 1, pf8bit, 0, 0), ERangeError);
    EXPECT_THROW(image.New(INT32_MAX, INT32_MAX, pf32bit, 0, 0), ELimitError);
    EXPECT_EQ(image.MemorySize(), 64);
}

TEST(Dib, OnlyAnOwnerFreesTheBlock) {
    const DIBHandle handle = TDIB(2, 2, pf15bit).ReleaseHandle();
    EXPECT_EQ(TDIB::Borrow(handle).PixelFormat(), pf16bit);
    TDIB copy;
    // New copies the block, while SetHandle takes it over: the temporary below frees it at the end
    // of its statement, and only the copy lives on.
    copy.New(handle);
    TDIB().SetHandle(handle);
    EXPECT_THAT(ErrorOf([&] { TDIB::Borrow(handle); }), HasSubstr("Invalid image"));
    EXPECT_EQ(TDIB::Borrow(copy.Handle()).Width(), 2);
}

TEST(Dib, ReplacingTheContentKeepsTheHandle) {
    TDIB owner(2, 2, pf1bit);
    // The new content has another size and format behind the same handle. The owner sets its own
    // handle again to read the changed header, which must not free the block.
    TDIB::Borrow(owner.Handle()).ReplaceContent(RandomImage(7, 3, pf24bit));
    owner.SetHandle(owner.Handle());
    EXPECT_EQ(ValuesOf(owner), ValuesOf(RandomImage(7, 3, pf24bit)));
}

TEST(Dib, AdoptingRefusesAHeaderThatLies) {
    // The 4 x 4 block holds 40 + 1024 + 16 = 1080 bytes; a height of 5 would need 4 more.
    const std::pair<std::function<void(BITMAPINFOHEADER&)>, const char*> cases[] = {
        {[](auto& header) { header.biSize = 12; }, "invalid BitmapInfoHeader size"},
        {[](auto& header) { header.biSize = UINT32_MAX; }, "invalid BitmapInfoHeader size"},
        {[](auto& header) { header.biCompression = 1; }, "usupported BitmapInfoHeader compression"},
        {[](auto& header) { header.biBitCount = 12; }, "12 bits per pixel format is not supported "},
        {[](auto& header) { header.biHeight = -4; }, "Invalid image size"},
        {[](auto& header) { header.biHeight = 5; }, "does not fit"},
        {[](auto& header) { header.biWidth = INT32_MAX; }, "too large"},
    };
    for (const auto& [change, message] : cases) {
        const DIBHandle handle = BlockOf(WithHeader(TDIB(4, 4, pf8bit), change));
        EXPECT_THAT(ErrorOf([&] { TDIB::Borrow(handle); }), HasSubstr(message));
        platform::GlobalFree(handle);
    }
}

TEST(Dib, TellsItsHeadersCountsAndWhoFreesTheBlock) {
    const std::pair<TPixelFormat, int> kColorCounts[] = {{pf1bit, 2},  {pf4bit, 16}, {pf8bit, 256}, {pf15bit, 0},
                                                         {pf16bit, 0}, {pf24bit, 0}, {pf32bit, 0}};
    for (const auto& [format, colors] : kColorCounts) {
        const TDIB image(3, 2, format);
        EXPECT_EQ(image.Planes(), 1) << BitsPerPixel(format);
        EXPECT_EQ(image.ColorsUsed(), colors) << BitsPerPixel(format);
        EXPECT_TRUE(image.FreeMemory());
    }
    // An adopted header's count of colours is kept as it was read; the table has 2^bits entries all the same.
    const DIBHandle handle = BlockOf(WithHeader(TDIB(4, 4, pf8bit), [](auto& header) { header.biClrUsed = 5; }));
    {
        const TDIB borrowed = TDIB::Borrow(handle);
        EXPECT_EQ(borrowed.ColorsUsed(), 5);
        EXPECT_EQ(borrowed.Colors(), 256);
        EXPECT_FALSE(borrowed.FreeMemory());
    }
    TDIB owner;
    owner.SetHandle(handle);  // the block outlived the borrower
    EXPECT_TRUE(owner.FreeMemory());
    EXPECT_EQ(owner.ColorsUsed(), 5);
}

TEST(Dib, AdoptingCutsALongHeader) {
    const TDIB image = RandomImage(5, 3, pf8bit);
    TDIB adopted;
    // The 84 bytes inserted after the first 40 make up the announced 124. Adopting must drop them
    // and shrink the block from 1172 bytes to 1088.
    adopted.SetHandle(BlockOf(WithHeader(image, [](auto& header) { header.biSize = 124; }).insert(40, 84, 'x')));
    EXPECT_EQ(AsText(adopted.PackedBitmap()), AsText(image.PackedBitmap()));
    EXPECT_EQ(platform::GlobalBlock(adopted.Handle())->Size(), image.PackedBitmap().size());
}

TEST(Dib, ViewsAPackedBitmapOrAFileWithAGapBeforeItsRows) {
    const TDIB image = RandomImage(5, 3, pf24bit);
    std::string packed(AsText(image.PackedBitmap()));
    TDIB packedView;
    packedView.InitFromDIBPointer(AsMutableBytes(packed));
    EXPECT_EQ(packedView.Handle(), 0);
    EXPECT_EQ(ValuesOf(packedView), ValuesOf(image));
    packedView.SetPixelValue(4, 0, 0x123456);  // the memory stays the caller's, and the view works in it
    // Row 0 is stored last, after two rows of 16 bytes, and pixel 4 starts 4 * 3 = 12 bytes into
    // it.
    EXPECT_EQ(packed.substr(40 + 2 * packedView.BytesPerLine() + 12, 3), "\x12\x34\x56");

    std::string file = "BM" + std::string(8, '\0');
    // Rows normally start at 14 + 40 = 54; the 6 filler bytes move them to 60, so the view has to
    // follow this offset.
    AppendU32LE(file, 54 + 6);
    file += std::string(AsText(image.PackedBitmap())).insert(40, 6, 'x');

    TDIB view;
    view.InitFromFilePointer(AsMutableBytes(file));
    EXPECT_EQ(view.Handle(), 0);
    EXPECT_EQ(ValuesOf(Duplicate(view)), ValuesOf(image));
}

TEST(Dib, PixelsArePackedAsTheFormatSays) {
    const std::tuple<TPixelFormat, int, std::vector<uint8_t>> cases[] = {
        {pf1bit, 1, {0x40}},
        {pf4bit, 0xA, {0x0A}},
        {pf8bit, 0xAB, {0, 0xAB}},
        {pf16bit, 0x8123, {0, 0, 0x23, 0x81}},
        {pf24bit, 0x010203, {0, 0, 0, 1, 2, 3}},
        {pf32bit, -2, {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
    };
    // Pixel 1 shows the order inside a byte (bit 0x40, the low nibble) and between bytes: 16 and
    // 32 bits go low byte first, 24 bits high byte first.
    for (const auto& [format, value, bytes] : cases) {
        TDIB image(2, 2, format);
        EXPECT_TRUE(image.SetPixelValueSafe(1, 0, value));
        EXPECT_FALSE(image.SetPixelValueSafe(2, 0, value));
        EXPECT_THAT(image.RowBytes(0), ::testing::ElementsAreArray(bytes));
        // Column 1 at 0 and row 0 at 1 are the same pixel, reached along either axis.
        EXPECT_EQ(VisitPixels(image, [](auto pixels) { return pixels.Along(Axis::Vertical, 1).Get(0); }), value);
        EXPECT_EQ(VisitPixels(image, [](auto pixels) { return pixels.Along(Axis::Horizontal, 0).Get(1); }), value);
    }
}

}  // namespace
}  // namespace quorio
