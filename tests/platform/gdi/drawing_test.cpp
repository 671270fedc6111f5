/*
 * Fills, copies and stretches small bitmaps and compares whole rows of colours, then checks the
 * table of object ids. Colours are read back through a view, so the same expectations serve
 * bitmaps of any depth.
 */
#include "platform/gdi/drawing.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/errors.h"
#include "platform/gdi/objects.h"

namespace quorio::platform {
namespace {

using Colours = std::vector<Colour>;

constexpr Colour kRed = 0xFF0000;
constexpr Colour kBlue = 0x0000FF;

Bitmap RowBitmap(const Colours& colours) {
    Bitmap bitmap(static_cast<int>(colours.size()), 1, 24);
    bitmap.WriteColours(0, 0, colours);
    return bitmap;
}

Colours RowOf(const Bitmap& bitmap, int y = 0) {
    Colours colours(bitmap.Width());
    bitmap.View().ReadColours(0, y, colours);
    return colours;
}

TEST(GdiDrawing, FillsExactlyTheVisiblePartAtEveryDepth) {
    for (const int bitCount : {1, 4, 8, 15, 16, 24, 32}) {
        Bitmap bitmap(4, 2, bitCount, {kBlackColour, kRed});
        // The area is left, top, width, height: rows -5 to 0 and columns 1 and 2, so one row is
        // visible. In the next call left plus width overflows an int, and nothing may be painted.
        FillArea(bitmap, {1, -5, 2, 6}, kRed);
        FillArea(bitmap, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, kRed);
        EXPECT_EQ(RowOf(bitmap, 0), (Colours{0, kRed, kRed, 0})) << bitCount;
        EXPECT_EQ(RowOf(bitmap, 1), Colours(4, 0)) << bitCount;
    }
}

TEST(GdiDrawing, DrawsCutToTheTargetInItsNearestColours) {
    Bitmap target(3, 1, 4, {kBlackColour, kBlue, kRed});
    DrawBitmap(target, -1, 0, RowBitmap({kBlue, 0xE01010, 0x1010E0}).View());
    EXPECT_EQ(RowOf(target), (Colours{kRed, kBlue, kBlackColour}));
}

TEST(GdiDrawing, ShrinksByTheMode) {
    const Bitmap source = RowBitmap({kBlackColour, kWhiteColour, kWhiteColour, kBlackColour});
    // Halving pairs the pixels as black, white and white, black. KeepOne takes the second of each
    // pair, and the average of 0 and 255 rounds up to 0x80.
    const std::pair<StretchMode, Colours> cases[] = {{StretchMode::KeepOne, {kWhiteColour, kBlackColour}},
                                                     {StretchMode::KeepBlack, {kBlackColour, kBlackColour}},
                                                     {StretchMode::KeepWhite, {kWhiteColour, kWhiteColour}},
                                                     {StretchMode::Average, {0x808080, 0x808080}}};
    for (const auto& [mode, expected] : cases) {
        Bitmap target(2, 1, 32);
        StretchBitmap(target, {0, 0, 2, 1}, source.View(), mode);
        EXPECT_EQ(RowOf(target), expected);
    }
}

TEST(GdiDrawing, EnlargesAndMirrors) {
    const Bitmap source = RowBitmap({kRed, kBlue});
    Bitmap target(5, 1, 24);
    StretchBitmap(target, {4, 0, -4, 1}, source.View(), StretchMode::KeepOne);
    EXPECT_EQ(RowOf(target), (Colours{kBlue, kBlue, kRed, kRed, kBlackColour}));
    // Each source pixel becomes about a thousand million wide, so the five visible ones all lie in
    // the red one. The negative width above mirrors leftwards from 4 and leaves pixel 4 alone.
    StretchBitmap(target, {0, 0, INT_MAX, INT_MAX}, source.View(), StretchMode::Average);
    EXPECT_EQ(RowOf(target), Colours(5, kRed));
}

TEST(GdiObjects, IdsAreCheckedAndASurfaceOutlivesItsBitmapId) {
    const Handle bitmap = CreateBitmap(RowBitmap({kRed}));
    const Handle context = CreateDeviceContext(FindBitmap(bitmap));
    EXPECT_THROW(SurfaceOf(bitmap), Exception);
    EXPECT_THROW(FindPalette(context), Exception);
    EXPECT_TRUE(DeleteGdiObject(bitmap));
    EXPECT_FALSE(DeleteGdiObject(bitmap));
    EXPECT_THROW(FindBitmap(bitmap), Exception);
    // The context shares ownership of the bitmap, so its pixels stay readable after the id is
    // gone.
    EXPECT_EQ(RowOf(*SurfaceOf(context)), Colours{kRed});
    EXPECT_TRUE(DeleteGdiObject(context));
}

TEST(GdiObjects, RefusesImpossibleBitmaps) {
    EXPECT_THROW(Bitmap(0, 1, 24), Exception);
    EXPECT_THROW(Bitmap(1, 1, 12), Exception);
    // The size in bytes would be about 1.8e19, more than a signed 64-bit number holds.
    EXPECT_THROW(Bitmap(INT_MAX, INT_MAX, 32), Exception);
}

}  // namespace
}  // namespace quorio::platform
