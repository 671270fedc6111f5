#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "base/numbers.h"
#include "image/core/blob_list.h"
#include "image/core/flip_rotate.h"
#include "image/core/reduction.h"
#include "image/core/scale.h"
#include "image/core/sub_image.h"
#include "image/core/whole_image.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace testing;

using Values = std::vector<std::vector<int>>;

template <class Change>
TDIB Changed(const TDIB& image, Change change) {
    TDIB copy = Duplicate(image);
    change(copy);
    return copy;
}

class Transforms : public ::testing::TestWithParam<TPixelFormat> {
protected:
    /// More than one tile each way, and no whole number of bytes.
    static constexpr int kWidth = 131;
    static constexpr int kHeight = 69;

    /// The values of an image whose pixel (x, y) is the source's `from(x, y)`, or all bits set outside the source.
    Values Expected(int width, int height, const std::function<TPoint(int, int)>& from) const {
        return ValuesOf(ImageOf(width, height, GetParam(), [&](int x, int y) {
            const TPoint point = from(x, y);
            return source.Contains(point.X, point.Y) ? source.GetPixelValue(point.X, point.Y) : -1;
        }));
    }

    const TDIB source = RandomImage(kWidth, kHeight, GetParam());
};

INSTANTIATE_TEST_SUITE_P(EveryDepth, Transforms, ::testing::ValuesIn(kAllFormats));

TEST_P(Transforms, FlipAndTurn) {
    constexpr int kRight = kWidth - 1;
    constexpr int kBottom = kHeight - 1;
    EXPECT_EQ(ValuesOf(Changed(source, FlipVertical)), Expected(kWidth, kHeight, [](int x, int y) {
                  return TPoint{x, kBottom - y};
              }));
    EXPECT_EQ(ValuesOf(Changed(source, FlipHorizontal)), Expected(kWidth, kHeight, [](int x, int y) {
                  return TPoint{kRight - x, y};
              }));
    EXPECT_EQ(ValuesOf(Changed(source, Rotate90)), Expected(kHeight, kWidth, [](int x, int y) {
                  return TPoint{y, kBottom - x};
              }));
    EXPECT_EQ(ValuesOf(Changed(source, Rotate180)), Expected(kWidth, kHeight, [](int x, int y) {
                  return TPoint{kRight - x, kBottom - y};
              }));
    EXPECT_EQ(ValuesOf(Changed(source, Rotate270)), Expected(kHeight, kWidth, [](int x, int y) {
                  return TPoint{kRight - y, x};
              }));
}

// The turns go by blocks and tiles; these sizes leave every kind of remainder, and one is too narrow for a block. A
// single row or column is a band or a column of tiles that are all edge. Pages that are mostly paper, of either value,
// with noise in their padding, turn the same.
TEST_P(Transforms, QuarterTurnsAtAwkwardSizes) {
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 130},  {130, 1},  {5, 3},    {7, 9},
                                         {8, 4}, {17, 130}, {40, 263}, {67, 257}, {200, 131}};
    for (const auto& [width, height] : sizes) {
        for (const int paper : {1, 0, -1}) {  // none, the lowest value, all bits set
            TDIB image = RandomImage(width, height, GetParam(), width * height);
            for (int y = 0; paper != 1 && y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if ((x * 7 + y * 13) % 151 != 0) image.SetPixelValue(x, y, paper);
                }
            }
            const Values values = ValuesOf(image);
            const auto turned = [&values, width = width, height = height](int x, int y, bool clockwise) {
                return clockwise ? values[height - 1 - x][y] : values[x][width - 1 - y];
            };
            for (const bool clockwise : {true, false}) {
                Values expected(width, std::vector<int>(height));
                for (int y = 0; y < width; ++y) {
                    for (int x = 0; x < height; ++x) expected[y][x] = turned(x, y, clockwise);
                }
                EXPECT_EQ(ValuesOf(Changed(image, clockwise ? Rotate90 : Rotate270)), expected)
                    << width << " x " << height << (clockwise ? " clockwise" : " counter-clockwise") << ", paper "
                    << paper;
            }
        }
    }
}

// The turned page goes into memory that an earlier page left dirty; the bits after each row's last pixel must still
// come out clear, as a saved file or a checksum of the rows sees them. Pages of one value, the blank ones, too.
TEST_P(Transforms, QuarterTurnsLeaveNoStaleBitsAfterTheRows) {
    constexpr int kLong = 1501, kShort = 1003;  // large enough for the memory to be reused
    for (const int fill : {-1, 0x00, 0xFF}) {
        for (const bool clockwise : {true, false}) {
            TDIB image = RandomImage(kLong, kShort, GetParam(), clockwise);
            if (fill >= 0) FillAll(image, static_cast<uint8_t>(fill));
            TDIB turned(kShort, kLong, GetParam());  // what a page of one value turns into
            if (fill >= 0) FillAll(turned, static_cast<uint8_t>(fill));
            const Values turnedValues =
                fill >= 0 ? ValuesOf(turned) : ValuesOf(Changed(image, clockwise ? Rotate90 : Rotate270));
            {
                TDIB dirty(kShort, kLong, GetParam());
                FillAll(dirty, 0xA5);
            }
            clockwise ? Rotate90(image) : Rotate270(image);
            EXPECT_EQ(ValuesOf(image), turnedValues) << fill;
            EXPECT_EQ(SetBitAfterTheRows(image), "") << fill;
        }
    }
}

TEST_P(Transforms, CutAtEveryBitOffset) {
    for (int left = -9; left < 9; ++left) {
        for (const int width : {1, 7, 30, kWidth + 3}) {
            EXPECT_EQ(ValuesOf(GetSubImage(source, {left, -1, left + width - 1, 1}, true)),
                      Expected(width, 3, [&](int x, int y) {
                          return TPoint{left + x, y - 1};
                      }));
        }
    }
    EXPECT_EQ(ValuesOf(GetSubImage(source, {INT_MIN, INT_MIN, INT_MAX, INT_MAX})), ValuesOf(source));
}

// The source's rows have noise in their padding. Widened, a row keeps that noise in the pixels that the old stored
// row holds, and only the pixels beyond it take the fill; a pixel that straddles the old row's end is left unchecked.
TEST_P(Transforms, ResizeKeepsTheOldRowsAndFillsBeyondThem) {
    const TDIB wider = Changed(source, [](TDIB& image) { Resize(image, kWidth + 40, 3, 255); });
    const size_t storedBits = size_t{8} * source.BytesPerLine();
    const int all = ValuesOf(ImageOf(1, 1, GetParam(), [](int, int) { return -1; }))[0][0];
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < kWidth + 40; ++x) {
            const size_t first = size_t(x) * source.StorageBits(), end = first + source.StorageBits();
            if (end <= storedBits) {
                ASSERT_EQ(wider.GetPixelValue(x, y), source.GetPixelValue(x, y)) << x << ", " << y;
            } else if (first >= storedBits) {
                ASSERT_EQ(wider.GetPixelValue(x, y), all) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(ValuesOf(Changed(source, [](TDIB& image) { Resize(image, 5, kHeight + 2, 255); })),
              Expected(5, kHeight + 2, [](int x, int y) {
                  return TPoint{x, y};
              }));
}

TEST_P(Transforms, ShiftBringsInBackgroundOnly) {
    if (GetParam() == pf15bit) {
        EXPECT_EQ(ErrorOf([&] { Changed(source, [](TDIB& image) { ShiftLine(image, 0, 1, 0); }); }),
                  "Bit depht not supported for ShiftLine !");
        return;
    }
    for (const int delta : {1, -1, 10, -10, 16, kWidth, -100000}) {
        EXPECT_EQ(ValuesOf(Changed(source, [&](TDIB& image) { ShiftLine(image, 1, delta, 255); })),
                  Expected(kWidth, kHeight, [&](int x, int y) {
                      return TPoint{y == 1 ? x - delta : x, y};
                  }));
    }
}

// A widened row keeps its whole old stored row, padding included, and the fill starts where that ended; rows added
// at the bottom are fill in every byte.
TEST(Resize, NewColumnsTakeTheOldPaddingBeforeTheFill) {
    struct Case {
        TPixelFormat Format;
        int Width, NewWidth;
        uint8_t Padding, Fill;
        std::vector<int> NewPixels;  // from the old width on
    };
    const std::vector<Case> cases = {
        // 100 pixels take 13 bytes of a 16-byte row: pixels 100 to 127 are padding, 128 to 131 fill.
        {pf1bit, 100, 132, 0x00, 0xFF,
         [] {
             std::vector<int> pixels(28, 0);
             pixels.insert(pixels.end(), 4, 1);
             return pixels;
         }()},
        {pf1bit, 96, 128, 0x00, 0xFF, std::vector<int>(32, 1)},
        {pf1bit, 96, 128, 0xFF, 0x00, std::vector<int>(32, 0)},
        {pf8bit, 13, 18, 0x77, 0x3C, {0x77, 0x77, 0x77, 0x3C, 0x3C}},
        {pf8bit, 13, 15, 0x77, 0x3C, {0x77, 0x77}},
        {pf4bit, 3, 9, 0x5A, 0xC3, {0xA, 0x5, 0xA, 0x5, 0xA, 0xC}},
    };
    for (const Case& c : cases) {
        TDIB image(c.Width, 2, c.Format);
        FillAll(image, c.Padding);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < c.Width; ++x) image.SetPixelValue(x, y, (x + y) % 2);
        }
        Resize(image, c.NewWidth, 3, c.Fill);
        for (int y = 0; y < 2; ++y) {
            std::vector<int> pixels;
            for (int x = c.Width; x < c.NewWidth; ++x) pixels.push_back(image.GetPixelValue(x, y));
            EXPECT_EQ(pixels, c.NewPixels) << c.Width << " -> " << c.NewWidth << " at " << image.BitCount() << " bits";
            EXPECT_EQ(image.GetPixelValue(c.Width - 1, y), (c.Width - 1 + y) % 2);
        }
        const ByteSpan bottom{image.Row(2), size_t(image.BytesPerLine())};
        EXPECT_EQ(std::count(bottom.begin(), bottom.end(), c.Fill), image.BytesPerLine()) << c.Width;
    }
}

TEST(QuarterTurn, ExchangesTheResolutionsAndKeepsTheTable) {
    TDIB image(4, 2, pf4bit, 300, 150);
    image.SetPaletteEntry(0, Rgb(1, 2, 3));
    Rotate90(image);
    EXPECT_EQ(std::pair(image.XResolution(), image.YResolution()), std::pair(150, 300));
    EXPECT_EQ(image.GetPaletteEntry(0), Rgb(1, 2, 3));
}

TEST(SubImage, RefusesARectangleWithoutPixelsAndPicksPoints) {
    const TDIB image = ImageOf({"###", "###"});
    EXPECT_THROW(GetSubImage(image, {2, 0, 1, 1}, true), Exception);
    EXPECT_THROW(GetSubImage(image, {5, 0, 6, 1}), Exception);
    TBlobItem blob{.Rect = {1, 0, 3, 1}};
    for (const TPoint point : {TPoint{0, 0}, {1, 0}, {2, 1}, {3, 1}}) blob.Points.Add(point.X, point.Y, false);
    EXPECT_EQ(PictureOf(GetSubImage(image, blob)), (Picture{"#..", ".#."}));
}

TEST(Scale, ByNearestPixelOrByMeans) {
    const TDIB ramp = ImageOf(4, 2, pf8bit, [](int x, int y) { return 10 + 10 * x + 100 * y; });
    const auto scaled = [&](int width, int height, bool interpolate) {
        return ValuesOf(Changed(ramp, [&](TDIB& image) { Scale(image, width, height, interpolate); }));
    };
    EXPECT_EQ(scaled(2, 1, false), (Values{{10, 30}}));
    EXPECT_EQ(scaled(8, 1, false), (Values{{10, 10, 20, 30, 30, 30, 40, 40}}));
    EXPECT_EQ(scaled(1, 4, false), (Values{{10}, {10}, {110}, {110}}));
    EXPECT_EQ(scaled(2, 1, true), (Values{{65, 85}}));
    EXPECT_EQ(scaled(1, 4, true), (Values{{75}, {75}, {125}, {125}}));
    EXPECT_THROW(scaled(0, 1, false), Exception);
}

TEST(Scale, ResamplingAveragesEachChannel) {
    for (const TPixelFormat format : {pf24bit, pf32bit}) {
        TDIB image = ImageOf(2, 2, format, [](int x, int) { return x == 0 ? 0x010000 : 0x020010; });
        Resample(image, 150, 150, true);
        EXPECT_EQ(ValuesOf(image), Values{{0x020008}});
        EXPECT_EQ(image.YResolution(), 150);
    }
}

// 50 million dpi is near the most that a header holds; twice that is beyond it, across or down.
TEST(Scale, ResamplingToAResolutionThatNoHeaderHoldsChangesNothing) {
    TDIB image = ImageOf(2, 2, pf8bit, [](int x, int y) { return x + 2 * y; });
    image.SetXResolution(50'000'000);
    image.SetYResolution(50'000'000);
    const Values before = ValuesOf(image);
    for (const auto& [x, y] : {std::pair(100'000'000, 50'000'000), std::pair(50'000'000, 100'000'000)}) {
        EXPECT_THROW(Resample(image, x, y, false), EIntOverflow) << x << " x " << y;
        EXPECT_EQ(ValuesOf(image), before) << x << " x " << y;
        EXPECT_EQ(std::pair(image.XResolution(), image.YResolution()), std::pair(50'000'000, 50'000'000));
    }
}

TEST(ScaleToGray, RatesCellsByTheirShareOfWhite) {
    TDIB page = ImageOf({"###.#.#....", "#####......"});
    EXPECT_EQ(ValuesOf(GetScaleToGrayDIB(page, 50, 256)), (Values{{0, 63, 127, 191, 255, 255}}));

    page.SetPaletteEntry(0, kWhite);
    const TDIB few = GetScaleToGrayDIB(page, 50, 2);
    EXPECT_EQ(few.PixelFormat(), pf4bit);
    EXPECT_EQ(ValuesOf(few), (Values{{0, 0, 1, 2, 3, 3}}));
    EXPECT_EQ(few.GetPaletteEntry(1), Gray(170));
}

TEST(ScaleToGray, AgreesWithCountingPixelsAtEveryZoom) {
    const TDIB page = RandomImage(203, 101, pf1bit);
    for (int zoom = 1; zoom <= 100; ++zoom) {
        const double step = 100.0 / zoom;
        const int side = std::min(Trunc(step + 0.5), 8);
        const auto level = [&](int column, int row) {
            int count = 0;
            int pixels = 0;
            for (int y = Round(row * step), bottom = std::min(y + side, 101); y < bottom; ++y) {
                for (int x = Round(column * step), right = std::min(x + side, 203); x < right; ++x, ++pixels) {
                    count += page.GetPixelValue(x, y);
                }
            }
            return std::max(0, CeilDiv(RoundedQuotient(count * side * side, pixels) * 256, side * side) - 1);
        };
        ASSERT_EQ(ValuesOf(GetScaleToGrayDIB(page, zoom, 256)),
                  ValuesOf(ImageOf(Round(2.03 * zoom), Round(1.01 * zoom), pf8bit, level)))
            << zoom;
    }
}

TEST(BlackReduction, KeepsEveryDotWhicheverValueIsWhite) {
    TDIB page = ImageOf({"......#.#", "...#....#", "#########"});
    for (int pass = 0; pass < 2; ++pass, InvertPaletteAnPixels(page)) {
        const TDIB half = GetQuarterResolutionBlackDIB(page);
        EXPECT_EQ(PictureOf(half), Picture{".#.#"});
        EXPECT_EQ(half.XResolution(), 150);
    }
    const TDIB small = GetSmallBlackDIB(ImageOf(17, 8, pf1bit, [](int x, int y) { return x != 15 || y != 7; }));
    EXPECT_EQ(PictureOf(small), Picture{".#"});
    EXPECT_EQ(small.XResolution(), 300);
    EXPECT_THROW(GetScaledBlackDIB(page, 0), Exception);
}

}  // namespace
}  // namespace quorio
