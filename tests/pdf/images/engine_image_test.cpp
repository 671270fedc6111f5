/*
 * Checks how TEngineImage packs samples of 1 to 16 bits into rows of whole bytes, and how its
 * operations change them. ImageOf builds an image from plain numbers; results are read back as
 * numbers through RowOf, or as storage through BytesOf, which shows the padding bits too. Several
 * tests make calls in sequence on one image, so a call that must be ignored is proved by the final
 * state.
 */
#include "pdf/images/engine_image.h"

#include <gtest/gtest.h>

#include "base/byte_reader.h"

namespace quorio::pdf {
namespace {

using Values = std::vector<int>;
using namespace std::string_view_literals;

// The width comes from the first row, so there must be one, with a multiple of components values:
// four values at two components are two pixels.
TEngineImage ImageOf(int components, int depth, const std::vector<Values>& rows) {
    TEngineImage image(static_cast<int>(rows[0].size()) / components, static_cast<int>(rows.size()), components, depth);
    for (int y = 0; y < image.Height(); ++y) image.SetRowValues(y, rows[y]);
    return image;
}

Values RowOf(const TEngineImage& image, int y = 0) {
    Values values;
    image.GetRowValues(y, values);
    return values;
}

std::string_view BytesOf(const TEngineImage& image) {
    return AsText(image.GetDataPointer());
}

TEST(EngineImage, ChecksItsShape) {
    // Nine samples of 4 bits are 36 bits, rounded up to 5 bytes.
    EXPECT_EQ(TEngineImage(3, 1, 3, 4).Stride(), 5);
    EXPECT_EQ(TEngineImage(0, 5, 1, 8).DataSizeBytes(), 1U);
    EXPECT_EQ(TEngineImage(5, 5, 1, 3).DataSizeBytes(), 1U);
    EXPECT_THROW(TEngineImage(65536, 65536, 1, 8), ELimitError);
    // The size in bits is near 2^66, so the limit has to hold even where 64-bit arithmetic would
    // wrap.
    EXPECT_THROW(TEngineImage(INT32_MAX, 1, INT32_MAX, 16), ELimitError);
}

TEST(EngineImage, PacksSamplesHighBitFirst) {
    EXPECT_EQ(BytesOf(ImageOf(1, 16, {{0x51234}})), "\x12\x34");
    // SetRowValues keeps the low bits of each value, so 4 becomes 00: 11 10 01 00 is E4, and 01
    // with zero padding is 40.
    TEngineImage image = ImageOf(1, 2, {{3, 2, 1, 4, 1}});
    EXPECT_EQ(BytesOf(image), "\xE4\x40");
    image.SetValue(1, 0, 0, 1);
    // SetValue ignores the oversized 4 instead of cutting it. The missing component and the row of
    // the wrong length change nothing either.
    image.SetValue(0, 0, 0, 4);
    image.SetValue(0, 0, 1, 0);
    image.SetRowValues(0, Values{0, 0});
    EXPECT_EQ(RowOf(image), (Values{3, 1, 1, 0, 1}));
    EXPECT_EQ(RowOf(image, 1), Values{});
}

TEST(EngineImage, TakesItsBytesFromMemoryAsFarAsItHoldsThem) {
    TEngineImage image(3, 2, 1, 4);
    ASSERT_EQ(image.DataSizeBytes(), 4U);
    // The order matters: the short second source replaces two bytes and leaves 56 78 from the
    // first.
    const std::pair<std::string_view, std::string_view> sources[] = {{"\x12\x34\x56\x78\x9A", "\x12\x34\x56\x78"},
                                                                     {"\xAB\xCD", "\xAB\xCD\x56\x78"}};
    for (const auto& [source, bytes] : sources) {
        image.SetFromPointer(AsBytes(source));
        EXPECT_EQ(BytesOf(image), bytes);
    }
    EXPECT_EQ(RowOf(image, 1), (Values{5, 6, 7}));
    EXPECT_EQ(image.BitsPerComponent(), 4);
    image.SetBitsPerComponent(8, false);
    EXPECT_EQ(image.BitsPerComponent(), 8);
    EXPECT_EQ(TEngineImage(1, 1, 1, 3).BitsPerComponent(), 8);
}

TEST(EngineImage, ChangesDepth) {
    const auto converted = [](int from, int to, bool rescale, const Values& values) {
        TEngineImage image = ImageOf(1, from, {values});
        image.SetBitsPerComponent(to, rescale);
        return RowOf(image);
    };
    EXPECT_EQ(converted(8, 1, false, {0, 1, 255}), (Values{0, 1, 1}));
    EXPECT_EQ(converted(8, 1, true, {127, 128, 255}), (Values{0, 1, 1}));
    EXPECT_EQ(converted(2, 16, true, {0, 1, 3}), (Values{0, 0x5555, 0xFFFF}));
    // Rescaling rounds to the nearest: 65535 / 255 is 257, so 128 falls just below one half and
    // 129 just above.
    EXPECT_EQ(converted(16, 8, true, {128, 129, 0xFFFF}), (Values{0, 1, 255}));
}

TEST(EngineImage, ExpandsAPaletteAndGainsAComponent) {
    TEngineImage image = ImageOf(1, 4, {{1, 0, 2}});
    // Four bytes are not whole RGB triples, so this palette is ignored. The next has two entries,
    // and index 2 beyond them turns black.
    image.ApplyPalette(AsBytes("\1\2\3\4"));
    image.ApplyPalette(AsBytes("\1\2\3\4\5\6"));
    image.AddComponentFromImage(ImageOf(1, 4, {{1, 1, 1}}));
    image.AddComponentFromImage(ImageOf(1, 8, {{7, 8, 9}}));
    EXPECT_EQ(RowOf(image), (Values{4, 5, 6, 7, 1, 2, 3, 8, 0, 0, 0, 9}));
}

TEST(EngineImage, InvertsPaddingOnlyAtOneBit) {
    TEngineImage bilevel = ImageOf(1, 1, {{1, 0, 1}});
    TEngineImage grey = ImageOf(1, 4, {{1, 2, 3}});
    bilevel.Invert();
    grey.Invert();
    // A0 becomes 5F, padding included, while 12 30 becomes ED C0 with its last four bits still
    // zero.
    EXPECT_EQ(BytesOf(bilevel), "\x5F");
    EXPECT_EQ(BytesOf(grey), "\xED\xC0");
}

TEST(EngineImage, ScalesCutsAndPads) {
    TEngineImage image = ImageOf(2, 4, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    image.SetSizeScale(3, 3);
    EXPECT_EQ(BytesOf(image), "\x12\x12\x34\x12\x12\x34\x56\x56\x78");
    image.SetSizeTruncatePad(1, 4);
    image.SetSizeTruncatePad(2, 4);
    // Cutting to one column loses the second pixel for good, so widening again brings zeros, as
    // does the added fourth row.
    EXPECT_EQ(BytesOf(image), "\x12\0\x12\0\x56\0\0\0"sv);
}

TEST(EngineImage, WritesBmpFilesBottomUp) {
    using enum TEngineImageBitmapFormat;
    const auto expectPixels = [](const TEngineImage& image, auto format, size_t offset, std::string_view pixels) {
        MemoryStream file;
        image.GenerateBitmap(file, format);
        EXPECT_EQ(ByteReader(file.Data()).From(2).U32LE(), file.Data().size());
        EXPECT_EQ(ByteReader(file.Data()).From(10).U32LE(), offset);
        EXPECT_EQ(file.Data().substr(offset), pixels);
    };
    const TEngineImage colour = ImageOf(3, 8, {{1, 2, 3}, {4, 5, 6}});
    // The last row comes first, and its three bytes are padded to four.
    expectPixels(colour, bf24BitRGB, 54, "\6\5\4\0\3\2\1\0"sv);
    expectPixels(colour, bf24BitBGR, 54, "\4\5\6\0\1\2\3\0"sv);
    expectPixels(ImageOf(1, 8, {{7}}), bf8BitGray, 1078, "\7\0\0\0"sv);
    expectPixels(ImageOf(4, 8, {{1, 2, 3, 4}}), bf32BitRGBA, 122, "\3\2\1\4");

    MemoryStream nothing;
    colour.GenerateBitmap(nothing, bf8BitGray);
    EXPECT_EQ(nothing.Size(), 0);
}

}  // namespace
}  // namespace quorio::pdf
