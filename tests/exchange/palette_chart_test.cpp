#include "exchange/palette_chart.h"

#include <gtest/gtest.h>

#include "image/core/pixel_color.h"
#include "support/images.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

// The chart is a file for a person to look at: its name chooses the format, and what comes back from it is the chart,
// ten squares of two pixels to a block, ten blocks across, with a gap after each block, down as well as across.
TEST(PaletteChart, IsSavedInTheFormatOfItsNameWithEveryBinInItsPlace) {
    THSVqHisto histo{.hQ = 7};
    histo.values.resize(CalcHSVqBinCount(histo));
    ASSERT_EQ(histo.values.size(), 3328U);
    const testing::ScratchFolder folder;
    const struct {
        int X, Y, Bin;
    } kPlaces[] = {{1, 1, 0},    {2, 2, 0},     {3, 1, 1},      {19, 1, 9},    {22, 1, 10},   {1, 3, 100},
                   {1, 19, 900}, {1, 22, 1000}, {22, 22, 1010}, {1, 64, 3000}, {57, 70, 3327}};
    for (const char* name : {"chart.bmp", "chart.png"}) {
        SaveHSVqPalette(histo, folder.Path(name));
        TDIB chart;
        LoadFromFile(chart, folder.Path(name));
        EXPECT_EQ(chart.BitCount(), 24) << name;
        EXPECT_EQ(chart.Width(), 211) << name;
        EXPECT_EQ(chart.Height(), 4 * 21 + 1) << name;
        EXPECT_EQ(chart.XResolution(), 100) << name;
        EXPECT_EQ(testing::ValuesOf(chart), testing::ValuesOf(HSVqPaletteChart(histo))) << name;
        for (const auto& place : kPlaces) {
            EXPECT_EQ(GetPixelRGB(chart, place.X, place.Y), BinIndexToRGB(histo, place.Bin))
                << name << " " << place.Bin;
        }
        for (const TPoint gap : {TPoint{0, 0}, TPoint{21, 1}, TPoint{1, 21}, TPoint{59, 70}, TPoint{1, 84}}) {
            EXPECT_EQ(GetPixelRGB(chart, gap.X, gap.Y), kWhite) << name << " " << gap.X << "," << gap.Y;
        }
    }
}

// Counts filled in by hand, before the histogram knows its sizes, name no colour: nothing is written.
TEST(PaletteChart, OfAHistogramWithoutSizesWritesNoFile) {
    const testing::ScratchFolder folder;
    const THSVqHisto histo{.values = std::vector<int>(10, 1)};
    EXPECT_THROW(SaveHSVqPalette(histo, folder.Path("chart.bmp")), EMathError);
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace quorio
