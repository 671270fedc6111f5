// A page reduced as its bands come gives what judging and reducing a 24-bit copy of the whole page gives, whatever the
// bands.

#include "exchange/page_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "image/core/gray.h"
#include "image/core/page_type.h"
#include "image/core/whole_image.h"
#include "image/tone/threshold.h"
#include "support/failures.h"

namespace quorio {
namespace {

using namespace testing;
using platform::Argb;
using platform::TBitmap;
using ColourAt = std::function<Argb(int x, int y)>;

constexpr Argb kPaper = 0xFFFFFF;
constexpr Argb kGrayStep = 0x010101;

/// The page in 24 bits, pixel by pixel.
TDIB PlainCopy(int width, int height, const ColourAt& colourAt) {
    TDIB image(width, height, pf24bit);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Argb colour = colourAt(x, y);
            for (int channel = 0; channel < 3; ++channel)
                image.Row(y)[3 * x + channel] = static_cast<uint8_t>(colour >> 8 * channel);
        }
    }
    return image;
}

TDIB ReducedTheLongWay(TDIB image) {
    const TPageType type = GetPageType(image, 0.05, 0);
    if (type == ptMonochrome) AutoThreshold(image, tmOtsuSafe);
    if (type == ptGrayscale) TrueColorToGray256(image, gcAverage);
    return image;
}

/// Rows [top, top + height) of the page as one band. The band's fill is the colour of its last row's first pixel,
/// and the rows all of that colour are left waiting for it, as rows that nothing was drawn on are.
TBitmap Band(int width, int top, int height, const ColourAt& colourAt) {
    TBitmap band(width, height, platform::BitmapFormat::pf32bit);
    const Argb fill = 0xFF000000 | colourAt(0, top + height - 1);
    band.Fill(fill);
    for (int y = 0; y < height; ++y) {
        bool isFill = true;
        for (int x = 0; x < width; ++x) isFill = isFill && (colourAt(x, top + y) | 0xFF000000) == fill;
        if (isFill) continue;
        for (int x = 0; x < width; ++x) band.Pixels(y)[x] = colourAt(x, top + y);  // with no alpha, which is ignored
    }
    return band;
}

TDIB Reduced(int width, const std::vector<int>& bandHeights, const ColourAt& colourAt, bool reduce) {
    int height = 0;
    for (const int rows : bandHeights) height += rows;
    PageReduction reduction(width, height, reduce);
    for (int top = 0; const int rows : bandHeights) {
        reduction.Add(Band(width, top, rows, colourAt));
        top += rows;
    }
    return std::move(reduction).Finish();
}

/// Depth and every byte of every row, the bits past the last pixel included.
void ExpectSame(const TDIB& image, const TDIB& expected, const std::string& what) {
    ASSERT_EQ(image.BitCount(), expected.BitCount()) << what;
    ASSERT_EQ(image.Width(), expected.Width()) << what;
    ASSERT_EQ(image.Height(), expected.Height()) << what;
    for (int y = 0; y < image.Height(); ++y) {
        const auto bytes = image.RowBytes(y), theirs = expected.RowBytes(y);
        ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), theirs.begin(), theirs.end())) << what << ", row " << y;
    }
}

/// Runs `check` by the loops written for AVX2, where the processor has it, and by those for every processor, so that
/// one machine's tests, and those of its sanitizer's build, see both.
void ByEitherLoops(const std::function<void(const std::string& loops)>& check) {
    for (const bool wide : {true, false}) {
        TakeWideLoops(wide);
        check(wide ? "" : ", by the loops for every processor");
    }
    TakeWideLoops(true);
}

/// Ways to cut `height` rows into bands: whole, a row at a time, into halves, and at random.
std::vector<std::vector<int>> Splits(int height, std::mt19937& random) {
    std::vector<std::vector<int>> splits = {{height}, std::vector<int>(height, 1)};
    if (height > 1) splits.push_back({height / 2, height - height / 2});
    for (int i = 0; i < 3; ++i) {
        std::vector<int> split;
        for (int left = height; left > 0;) {
            const int rows = std::min(left, std::uniform_int_distribution(1, 9)(random));
            split.push_back(rows);
            left -= rows;
        }
        splits.push_back(split);
    }
    return splits;
}

// Pages of every kind, in widths around the words of bits, cut into bands every way: the page comes out as the long
// way gives it, whether it is empty, black and white, grey or in colour, and whether its tint comes first or last,
// with rows waiting for fills of paper, of ink, of grey and of colour.
TEST(PageReduction, AnyBandsGiveWhatTheWholePageGivesTheLongWay) {
    // Ink with grey edges on paper, a fifth of it grey.
    const auto text = [](int x, int y) {
        constexpr Argb kLevels[] = {0, 0x30, 0x18, 0xE8, 0xF8};
        const int place = (x + 2 * y) % 20;
        return place < 5 ? kLevels[place] * kGrayStep : kPaper;
    };
    // Near-black on near-white: black and white with no pixel of either.
    const auto speckled = [](int x, int y) {
        const auto level = static_cast<Argb>((x * 7 + y * 13) % 8 ? 254 - (x + y * 5) % 8 : (x * 3 + y) % 8 + 1);
        return level * kGrayStep;
    };
    const auto gradient = [](int x, int y) { return static_cast<Argb>((x + 3 * y) % 256) * kGrayStep; };
    const std::vector<std::pair<std::string, ColourAt>> pages = {
        {"white", [](int, int) { return kPaper; }},
        {"grey paper", [](int, int) { return 0x808080U; }},
        {"text", text},
        {"text with edges of every level",  // some of them at the threshold
         [](int x, int y) {
             const int place = (x + 2 * y) % 20;
             return place < 2 ? 0 : place == 2 ? static_cast<Argb>((x * 7 + y * 3) % 256) * kGrayStep : kPaper;
         }},
        {"text with rows of ink", [&](int x, int y) { return y % 9 == 4 ? 0U : text(x, y); }},
        {"text with grey rows", [&](int x, int y) { return y % 7 == 3 ? 0x606060U : text(x, y); }},
        {"speckled", speckled},
        {"gradient", gradient},
        {"text over a gradient", [&](int x, int y) { return y % 2 ? text(x, y) : gradient(x, y); }},
        // A row of ink leaves its room to the next row, whose word of paper has to be laid over its levels.
        {"a gradient beside a word of paper, below ink",
         [&](int x, int y) { return y % 3 == 0              ? 0U
                                    : y % 3 == 1 && x >= 64 ? gradient(x, y)
                                                            : kPaper; }},
        {"a line at the foot", [&](int x, int y) { return y >= 30 ? text(x, y) : kPaper; }},
        {"tinted on the last pixel", [&](int x, int y) { return x == 0 && y == 31 ? 0x206040U : text(x, y); }},
        {"tinted on the last row", [&](int x, int y) { return y == 31 ? 0xFFF0F0U : text(x, y); }},
        {"coloured from the first row", [&](int x, int y) { return y < 3 ? 0xFF0000U + x : text(x, y); }},
        {"coloured below", [&](int x, int y) { return y >= 20 ? 0x102030U * (x % 5) + y : gradient(x, y); }},
        {"rows of a tint between greys", [&](int x, int y) { return y % 3 ? 0xFFF0F0U : gradient(x, y); }},
        {"a faint tint", [&](int x, int y) { return y % 2 ? 0x80A080U : (x % 3 ? kPaper : 0); }},
        // Paper just over the share that makes a page black and white, so that any white pixel not counted shows.
        {"ink on a fifth", [](int x, int y) { return (x + 2 * y) % 50 < 9 ? 0U : kPaper; }},
        {"ink of a faint tint on a fifth", [](int x, int y) { return (x + 2 * y) % 50 < 9 ? 0x787C78U : kPaper; }},
    };
    std::mt19937 random(34);
    ByEitherLoops([&](const std::string& loops) {
        for (const int height : {32, 3, 1}) {
            for (const int width : {1, 7, 15, 16, 17, 63, 64, 65, 130, 253}) {
                for (const auto& [name, colourAt] : pages) {
                    const TDIB plain = PlainCopy(width, height, colourAt);
                    const TDIB expected = ReducedTheLongWay(Duplicate(plain));
                    for (const std::vector<int>& split : Splits(height, random)) {
                        std::string what = name;
                        what.append(" in ").append(std::to_string(width)).append(" x ").append(std::to_string(height));
                        what.append(" in ").append(std::to_string(split.size())).append(" bands").append(loops);
                        ExpectSame(Reduced(width, split, colourAt, true), expected, what);
                        ExpectSame(Reduced(width, split, colourAt, false), plain, what + ", kept in colour");
                    }
                }
            }
        }
    });
}

// A page with a few specks of ink and grey is judged empty and stays in colour, specks and all, wherever they fall in
// the words of a row: at their ends, in words of ink beside words of paper, and on the row's last pixel; a row of
// greys as light as paper beside a word of paper as well. So do rows with specks kept in grey until a tint comes on
// the last row.
TEST(PageReduction, APageOfAFewSpecksStaysInColourWithItsSpecks) {
    constexpr int kHeight = 100;
    constexpr int kSpeckRow = 40;
    constexpr int kLightRow = 50;
    const auto specks = [](int width) {
        return [width](int x, int y) -> Argb {
            if (y == kLightRow) return x < 64 ? kPaper : 0xF8F8F8U;  // kept whole, a word of paper and all
            const bool inWord = x % 64 == 0 || x % 64 == 1 || x % 64 == 63;
            const bool speck = (inWord && x / 64 % 3 != 1) || (x == width - 1 && y % (2 * kSpeckRow) == 5);
            if (y % kSpeckRow != 5 || !speck) return kPaper;
            return x % 3 ? static_cast<Argb>((x * 37 + y) % 254 + 1) * kGrayStep : 0;  // black or grey between
        };
    };
    std::mt19937 random(34);
    ByEitherLoops([&](const std::string& loops) {
        for (const int width : {130, 253, 300}) {
            const ColourAt speckled = specks(width);
            for (const auto& [name, colourAt] : std::vector<std::pair<std::string, ColourAt>>{
                     {"specks", speckled}, {"specks, then a tint", [&](int x, int y) {
                                                return y == kHeight - 1 && x == width / 2 ? 0x2060C0U : speckled(x, y);
                                            }}}) {
                const TDIB plain = PlainCopy(width, kHeight, colourAt);
                const TDIB expected = ReducedTheLongWay(Duplicate(plain));
                ASSERT_EQ(expected.BitCount(), 24) << name;
                for (const std::vector<int>& split : Splits(kHeight, random))
                    ExpectSame(Reduced(width, split, colourAt, true), expected,
                               name + " in width " + std::to_string(width) + loops);
            }
        }
    });
}

// A page too large for the caches is written past them, and comes out the same: rows drawn in grey, waiting for grey
// and for a tint, and drawn in colour.
TEST(PageReduction, APageLargerThanTheCachesComesOutTheSame) {
    constexpr int kWidth = 4001, kHeight = 2900;  // 35 MB in 24 bits
    const ColourAt colourAt = [](int x, int y) -> Argb {
        if (y < 100) return y % 10 == 9 ? 0x404040 : static_cast<Argb>((x + y) % 256) * kGrayStep;
        return y % 2 ? static_cast<Argb>(x * y) & 0xFFFFFF : 0xFFF0E0;
    };
    std::vector<int> split;
    std::mt19937 random(34);
    for (int left = kHeight; left > 0; left -= split.back())
        split.push_back(std::min(left, std::uniform_int_distribution(1, 300)(random)));
    const TDIB plain = PlainCopy(kWidth, kHeight, colourAt);
    ExpectSame(Reduced(kWidth, split, colourAt, false), plain, "kept in colour");
    ExpectSame(Reduced(kWidth, split, colourAt, true), ReducedTheLongWay(Duplicate(plain)), "reduced");
}

// The judgement counts every tinted pixel wherever it lies: a tint just large enough to make a page colour, and one
// pixel short of it, both in stretches over paper and amid ink, across groups of pixels and at the end of a row.
TEST(PageReduction, CountsEveryTintedPixelWhereverItLies) {
    constexpr int kWidth = 1000, kHeight = 997;  // a pixel is a tenth of the least share of a page that counts
    constexpr Argb kTint = 0xC02040;
    struct Stretch {
        int X, Y, Length;
    };
    const auto page = [](std::vector<Stretch> stretches) -> ColourAt {
        return [stretches = std::move(stretches)](int x, int y) -> Argb {
            for (const Stretch& stretch : stretches) {
                if (y == stretch.Y && x >= stretch.X && x < stretch.X + stretch.Length) return kTint;
            }
            if (y % 10 == 5) return x % 7 < 3 ? 0 : kPaper;  // lines of ink
            if (y == 50) return x % 3 == 0 ? 0 : kPaper;     // speckles
            return kPaper;
        };
    };
    // At the start of a row, from the second pixel of a group of eight to its end, alone, across two groups of 32, at
    // the end of a row, and amid speckles.
    const std::vector<Stretch> enough = {{0, 40, 1},   {33, 41, 7},  {66, 42, 1},
                                         {126, 43, 3}, {996, 44, 2}, {130, 50, 1}};
    std::vector<Stretch> fewer = enough;
    fewer[1].Length -= 1;
    std::mt19937 random(34);
    for (const auto& [name, stretches, bits] :
         {std::tuple{"enough", enough, 24}, std::tuple{"one pixel short", fewer, 1}}) {
        const ColourAt colourAt = page(stretches);
        const TDIB expected = ReducedTheLongWay(PlainCopy(kWidth, kHeight, colourAt));
        ASSERT_EQ(expected.BitCount(), bits) << name;
        std::vector<int> bands;
        for (int left = kHeight; left > 0; left -= bands.back())
            bands.push_back(std::min(left, std::uniform_int_distribution(1, 300)(random)));
        const std::string what = name;  // a named copy: lambdas cannot capture structured bindings in C++20
        ByEitherLoops([&](const std::string& loops) {
            for (const std::vector<int>& split : {std::vector<int>{kHeight}, bands})
                ExpectSame(Reduced(kWidth, split, colourAt, true), expected, what + loops);
        });
    }
}

// Counting stops once a page is surely in colour: a large tint at the top makes it so, whatever follows; but a tint
// next to grey is not enough, as more of that grey below gathers it into a grey cluster.
TEST(PageReduction, TellsColourAsSoonAsNothingBelowCanChangeIt) {
    constexpr int kWidth = 300, kHeight = 200;
    const auto page = [](Argb tint) -> ColourAt {
        return [tint](int x, int y) -> Argb {
            if (y < 10) return tint;
            if (y >= 100 && y < 140) return 0x808080;
            return y % 10 == 5 && x % 7 < 3 ? 0 : kPaper;
        };
    };
    for (const auto& [name, tint, bits] :
         {std::tuple{"a tint among tints", Argb{0xC02040}, 24}, std::tuple{"a tint next to grey", Argb{0x808090}, 8}}) {
        const ColourAt colourAt = page(tint);
        const TDIB expected = ReducedTheLongWay(PlainCopy(kWidth, kHeight, colourAt));
        ASSERT_EQ(expected.BitCount(), bits) << name;
        const std::string what = name;  // a named copy: lambdas cannot capture structured bindings in C++20
        ByEitherLoops([&](const std::string& loops) {
            for (const std::vector<int>& split :
                 {std::vector<int>{kHeight}, std::vector<int>(20, 10), std::vector<int>(kHeight, 1)})
                ExpectSame(Reduced(kWidth, split, colourAt, true), expected, what + loops);
        });
    }
}

TEST(PageReduction, TakesOnlyTheRowsOfThePage) {
    PageReduction reduction(8, 4, true);
    const auto add = [&](int width, int height, platform::BitmapFormat format) {
        return ErrorOf([&] { reduction.Add(TBitmap(width, height, format)); });
    };
    const std::string misfit = "A band of rows does not fit the page that is being reduced";
    EXPECT_EQ(add(9, 1, platform::BitmapFormat::pf32bit), misfit);
    EXPECT_EQ(add(8, 1, platform::BitmapFormat::pf24bit), misfit);
    EXPECT_EQ(add(8, 3, platform::BitmapFormat::pf32bit), "");
    EXPECT_EQ(add(8, 2, platform::BitmapFormat::pf32bit), misfit);
    EXPECT_EQ(ErrorOf([&] { std::move(reduction).Finish(); }), "A page is reduced before all its rows are given");
}

}  // namespace
}  // namespace quorio
