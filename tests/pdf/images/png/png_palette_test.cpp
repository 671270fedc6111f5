/*
 * Checks that a palette patch works on the encoded PNG itself: the tests patch a string and then
 * decode or compare that same string. Two-colour files change their look, while files of other
 * formats keep their bytes.
 */
#include "pdf/images/png/png_palette.h"

#include <gtest/gtest.h>

#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"

namespace quorio::pdf {
namespace {

using namespace platform;
using namespace quorio::testing;

TEST(PngPalettePatch, RecoloursATwoColourFile) {
    std::string file = EncodeImage(BitmapOf({".#"}, BitmapFormat::pf1bit), ImageEncoder::Png);
    PngPalettePatch patch(file);
    for (const int painted : {0, 1}) {
        patch.SetTrans(ToColorRef(kRed));
        EXPECT_EQ(DecodeImage(file).Pixel(painted, 0), kRed);
        EXPECT_EQ(AlphaOf(DecodeImage(file).Pixel(1 - painted, 0)), 0);
        patch.Reset();
        EXPECT_EQ(DecodeImage(file).Pixel(painted, 0), kWhite);
        // The entries trade places, so the second pass finds the painted pixel at x = 1.
        patch.Swap();
    }
}

TEST(PngPalettePatch, LeavesOtherFilesAlone) {
    for (const auto format : {BitmapFormat::pf4bit, BitmapFormat::pf24bit}) {
        const std::string original = EncodeImage(BitmapOf({".#R"}, format), ImageEncoder::Png);
        std::string file = original;
        PngPalettePatch patch(file);
        patch.Swap();
        patch.SetTrans(0);
        EXPECT_EQ(file, original);
    }
}

}  // namespace
}  // namespace quorio::pdf
