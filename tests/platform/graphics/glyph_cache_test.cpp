#include "platform/graphics/glyph_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

namespace quorio::platform {
namespace {

/// A mask whose rows hold every level at every place of a group of pixels, with runs of none and of full ink between,
/// and whose inked parts are from 1 to 17 pixels wide and then nearly the whole row, each starting somewhere else.
struct TestMask {
    static constexpr int kWidth = 264;
    static constexpr int kHeight = 44;

    TestMask() : Coverage(kWidth, kHeight, BitmapFormat::pf8bit), Rows(kHeight) {
        for (int y = 0; y < kHeight; ++y) {
            const MutableByteSpan levels = Coverage.ScanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                const int run = (x + y) / 8 % 3;
                const bool hasRuns = y % 4 == 0;
                levels[x] = hasRuns && run == 0 ? 255 : hasRuns && run == 1 ? 0 : (x * 97 + y * 31 + 7) % 256;
            }
            const int begin = y * 3 % 5;
            const int width = y < 17 ? y + 1 : kWidth - begin - y % 7;
            Rows[y] = y == 20 ? GlyphCache::InkedColumns{} : GlyphCache::InkedColumns{begin, begin + width};
        }
    }

    GlyphCache::PlacedMask At(int left, int top) const { return {&Coverage, Rows, {left, top}}; }

    TBitmap Coverage;
    std::vector<GlyphCache::InkedColumns> Rows;
};

TEST(GlyphMasks, MixEveryLevelWithEveryAlphaAsOnePixelAtATime) {
    const TestMask mask;
    // Backgrounds of every kind, alpha included, catch a channel that strays into its neighbour.
    TBitmap backdrop(300, 60, BitmapFormat::pf32bit);
    std::mt19937 random(5);
    for (int y = 0; y < backdrop.Height(); ++y) {
        for (Argb& pixel : backdrop.Pixels(y)) pixel = y % 3 == 0 ? kWhite : static_cast<Argb>(random());
    }
    struct Placement {
        TPoint Corner;
        TRect Visible;
    };
    const Placement placements[] = {
        {{9, 7}, {0, 0, 300, 60}},      // whole
        {{-5, -3}, {0, 0, 300, 60}},    // over the left and top edges of the page
        {{50, 30}, {0, 0, 300, 60}},    // over the right and bottom edges
        {{51, 30}, {0, 0, 300, 60}},    // its last row ends at the last pixel of the page, 7 past a whole group
        {{20, 5}, {23, 9, 270, 40}},    // inside a clip that cuts it on every side
        {{-100, 10}, {0, 0, 300, 60}},  // mostly to the left of the page
        {{295, 2}, {0, 0, 300, 60}},    // its short rows end at the right edge
    };
    TBitmap page(backdrop.Width(), backdrop.Height(), BitmapFormat::pf32bit);
    for (const Argb colour : {kBlack, kWhite, MakeArgb(0x12, 0x9C, 0xF1), MakeArgb(0xFE, 0x01, 0x80)}) {
        for (int alpha = 0; alpha <= kOpaque; ++alpha) {
            for (const auto& [corner, visible] : placements) {
                std::copy(backdrop.Bytes().begin(), backdrop.Bytes().end(), page.Bytes().begin());
                const Argb painted = WithAlpha(colour, static_cast<uint8_t>(alpha));
                PaintMask(page, visible, mask.At(corner.X, corner.Y), painted);
                for (int y = 0; y < page.Height(); ++y) {
                    const int row = y - corner.Y;
                    const bool isInked = row >= 0 && row < TestMask::kHeight && y >= visible.Top && y < visible.Bottom;
                    const auto [begin, end] = isInked ? mask.Rows[row] : GlyphCache::InkedColumns{};
                    std::vector<Argb> expected(backdrop.Pixels(y).begin(), backdrop.Pixels(y).end());
                    for (int x = std::max(corner.X + begin, visible.Left); x < std::min(corner.X + end, visible.Right);
                         ++x) {
                        const uint32_t share =
                            ShareOf(mask.Coverage.ScanLine(row)[x - corner.X]) * ShareOf(alpha) / kWholeShare;
                        expected[x] = Mixed(expected[x], WithAlpha(colour, kOpaque), share);
                    }
                    const std::vector<Argb> actual(page.Pixels(y).begin(), page.Pixels(y).end());
                    ASSERT_EQ(actual, expected)
                        << std::hex << painted << " at " << std::dec << corner.X << ", " << corner.Y << ", row " << y;
                }
            }
        }
    }
}

/// A five-pointed star that crosses itself, as a font program would give it anew to each document that embeds it:
/// the winding rule fills its middle and the alternate rule leaves it empty. `nudge` moves one corner.
std::shared_ptr<const Path> Star(double nudge = 0) {
    Path star;
    for (int corner = 0; corner < 5; ++corner) {
        const double angle = corner * 4 * std::numbers::pi / 5;
        star.LineTo({500 + 500 * std::sin(angle) + (corner == 2 ? nudge : 0), 500 - 500 * std::cos(angle)});
    }
    star.Close();
    return std::make_shared<const Path>(star);
}

std::vector<uint8_t> LevelsOf(const GlyphCache::PlacedMask& mask) {
    const auto bytes = mask.Coverage->Bytes();
    return {bytes.begin(), bytes.end()};
}

TEST(GlyphMasks, AreSharedBetweenCachesOnlyForTheSameOutlineSizeAndRule) {
    const Matrix place{0.03, 0, 0, -0.03, 10.25, 40};
    GlyphCache first, second;
    const auto kept = first.Find({Star(), place}, FillRule::Winding);
    ASSERT_TRUE(kept);
    const std::vector<uint8_t> levels = LevelsOf(*kept);

    // Another document's copy of the same outline finds the same pixels, not a copy of them.
    const auto again = second.Find({Star(), place}, FillRule::Winding);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Coverage, kept->Coverage);
    EXPECT_EQ(again->Corner, kept->Corner);

    // Anything that changes the pixels, however little, has a mask of its own.
    struct Case {
        const char* Name;
        PlacedOutline Glyph;
        FillRule Rule;
    };
    const Case others[] = {
        {"the other rule", {Star(), place}, FillRule::Alternate},
        {"a corner moved", {Star(40), place}, FillRule::Winding},
        {"a corner moved by a trillionth", {Star(1e-12), place}, FillRule::Winding},
        {"another size", {Star(), {0.031, 0, 0, -0.031, 10.25, 40}}, FillRule::Winding},
        {"another fraction of a pixel", {Star(), {0.03, 0, 0, -0.03, 10.75, 40}}, FillRule::Winding},
    };
    for (const auto& [name, glyph, rule] : others) {
        GlyphCache third;
        const auto found = third.Find(glyph, rule);
        ASSERT_TRUE(found) << name;
        EXPECT_NE(found->Coverage, kept->Coverage) << name;
    }
    // The middle of the star is filled by one rule and left empty by the other.
    GlyphCache fourth;
    const auto empty = fourth.Find({Star(), place}, FillRule::Alternate);
    const TPoint middle{25 - kept->Corner.X, 25 - kept->Corner.Y};
    EXPECT_EQ(kept->Coverage->ScanLine(middle.Y)[middle.X], 255);
    EXPECT_EQ(empty->Coverage->ScanLine(middle.Y)[middle.X], 0);
    EXPECT_EQ(LevelsOf(*first.Find({Star(), place}, FillRule::Winding)), levels);
}

TEST(GlyphMasks, CachesOnManyThreadsAtOnceGetTheMasksOfOne) {
    constexpr int kThreads = 8;
    // Outlines that no other test makes, at every fraction of a pixel, so that the threads make the masks together.
    const auto drawAll = [] {
        GlyphCache cache;
        std::vector<std::vector<uint8_t>> masks;
        for (int size = 0; size < 12; ++size) {
            for (int phase = 0; phase < 4; ++phase) {
                const double scale = 0.011 + size * 0.0007;
                const PlacedOutline glyph{Star(7), {scale, 0, 0, -scale, 3 + phase * 0.25, 30}};
                const auto mask = cache.Find(glyph, FillRule::Winding);
                masks.push_back(mask ? LevelsOf(*mask) : std::vector<uint8_t>{});
            }
        }
        return masks;
    };
    std::vector<std::vector<std::vector<uint8_t>>> results(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) threads.emplace_back([&, i] { results[i] = drawAll(); });
    }
    for (int i = 1; i < kThreads; ++i) EXPECT_TRUE(results[i] == results[0]) << i;
    EXPECT_TRUE(drawAll() == results[0]);
}

}  // namespace
}  // namespace quorio::platform
