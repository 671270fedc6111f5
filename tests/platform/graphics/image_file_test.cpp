/*
 * Checks that pictures come through an encoder and DecodeImage with their colours and resolution,
 * that damaged input raises Exception, and that ApplyIccProfile turns profiled colours into sRGB
 * ones. The tests draw small bitmaps with BitmapOf, keep the encoded bytes in memory and compare
 * what SketchOf or Pixel reads back.
 */
#include "platform/graphics/image_file.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include "codecs/gif.h"
#include "codecs/jpeg.h"
#include "codecs/png.h"
#include "support/bitmaps.h"
#include "support/icc_profiles.h"

namespace quorio::platform {
namespace {

using namespace quorio::testing;
using namespace std::string_literals;
using enum BitmapFormat;

TEST(ImageFile, EveryEncoderKeepsEveryFormatsColours) {
    for (const BitmapFormat format : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
        const Sketch sketch = format == pf1bit ? Sketch{"#..#.", ".##.."} : Sketch{"RGB#.", ".#BGR"};
        TBitmap bitmap = BitmapOf(sketch, format);
        bitmap.SetDpi({300, 200});
        for (const ImageEncoder encoder : {ImageEncoder::Bmp, ImageEncoder::Png, ImageEncoder::Tiff}) {
            const TBitmap read = DecodeImage(EncodeImage(bitmap, encoder));
            EXPECT_EQ(SketchOf(read), sketch);
            // PNG and BMP store whole pixels per metre: 200 dpi becomes 7874, which reads back as
            // 199.9996.
            EXPECT_NEAR(read.Dpi().Y, 200, 0.1);
        }
    }
    // Group 4 knows two levels only: red and blue fall to black, green rises to white.
    EXPECT_EQ(SketchOf(DecodeImage(EncodeImage(BitmapOf({"RGB#."}), ImageEncoder::TiffGroup4))), Sketch{"#.##."});
}

TEST(ImageFile, TwoColoursBecomeAPaletteInTheSameOrder) {
    const std::string png = EncodeImage(BitmapOf({"#."}, pf1bit), ImageEncoder::Png);
    const codecs::PngDecoder decoder(png);
    EXPECT_EQ(decoder.Info().Colours, codecs::PngColours::Palette);
    EXPECT_EQ(decoder.Info().Palette, (std::vector<codecs::PaletteColour>{{255, 255, 255}, {0, 0, 0}}));
}

TEST(ImageFile, ReadsTransparentPngJpegAndGif) {
    TBitmap glass(1, 1, pf32bit, AlphaFormat::Straight);
    glass.Fill(WithAlpha(kRed, 100));
    EXPECT_EQ(DecodeImage(EncodeImage(glass, ImageEncoder::Png)).Pixel(0, 0), WithAlpha(kRed, 100));

    EXPECT_GT(RedOf(DecodeImage(codecs::EncodeJpeg(RowsOf(BitmapOf({"RR"})))).Pixel(1, 0)), 250);
    const std::vector<codecs::PaletteColour> palette{{0, 0, 255}, {0, 255, 0}};
    // The GIF holds palette indices: '.' is 0 and picks blue, '#' is 1 and picks green.
    EXPECT_EQ(SketchOf(DecodeImage(codecs::EncodeGif(RowsOf(BitmapOf({".#"}, pf8bit)), palette))), Sketch{"BG"});
}

TEST(ImageFile, ReadsRunLengthCodedBmpAndRefusesDamage) {
    constexpr size_t kCompressionField = 30;
    const TBitmap blank = BitmapOf({".....", "....."}, pf4bit);
    std::string file = EncodeImage(blank, ImageEncoder::Bmp);
    file[kCompressionField] = 2;
    file.resize(file.size() - blank.Bytes().size());
    // The bottom row comes first: a run of nine pixels alternating 2 and 3 is cut at the width of
    // five, giving "RGRGR". After the end of the line, a move skips one pixel, which stays white,
    // then three literal pixels 1, 4, 1 give "#B#", and the last pair ends the bitmap.
    file += "\x09\x23"s + "\0\0"s + "\0\x02\x01\0"s + "\0\x03\x14\x10"s + "\0\x01"s;
    EXPECT_EQ(SketchOf(DecodeImage(file)), (Sketch{".#B#.", "RGRGR"}));
    EXPECT_THROW(DecodeImage(file.substr(0, 60)), Exception);
    EXPECT_THROW(DecodeImage("no image"), Exception);
}

TEST(ImageFile, ConvertsFromIccProfiles) {
    // With gamma 1, 128/255 means 0.502 of full light, which sRGB codes as 188. The sRGB profile
    // leaves 128 as it is, and so does a profile cut off after 200 bytes, without an exception.
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1);
    cmsToneCurve* curves[] = {linear, linear, linear};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.3, 0.6, 1}, {0.15, 0.06, 1}};
    const std::string grey = BytesOf(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    const std::string rgb = BytesOf(cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves));
    cmsFreeToneCurve(linear);
    const std::pair<std::string, int> cases[] = {
        {grey, 188}, {rgb, 188}, {BytesOf(cmsCreate_sRGBProfile()), 128}, {rgb.substr(0, 200), 128}};
    for (const auto& [profile, level] : cases) {
        for (const BitmapFormat format : {pf8bit, pf24bit, pf32bit}) {
            TBitmap bitmap(2, 2, format);
            bitmap.Fill(MakeGrey(128));
            ApplyIccProfile(bitmap, profile);
            EXPECT_NEAR(GreenOf(bitmap.Pixel(1, 1)), level, 2);
        }
    }
}

}  // namespace
}  // namespace quorio::platform
