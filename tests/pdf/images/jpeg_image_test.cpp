// The two picture classes over the JPEG codecs.

#include "pdf/images/jpeg_image.h"

#include <gtest/gtest.h>

#include "codecs/jpeg.h"
#include "pdf/canvas/drawing_canvas.h"
#include "pdf/colour/colour_manager.h"
#include "pdf/images/image_document.h"
#include "pdf/images/jpeg2000_bitmap.h"
#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"
#include "support/failures.h"

namespace quorio::pdf {
namespace {

using namespace platform;
using namespace quorio::testing;

// Passes on nothing but what WriteData stores. JPEGNeeded comes first so that there are bytes to
// store, and the stream has to be rewound before it is read.
TPDFJPEGImage Reloaded(TPDFJPEGImage& source) {
    MemoryStream stream;
    source.JPEGNeeded();
    source.WriteData(stream);
    stream.Seek(0);
    TPDFJPEGImage copy;
    copy.ReadData(stream);
    return copy;
}

TEST(JpegImage, MakesBytesAndBitmapFromEachOtherOnlyOnce) {
    const TBitmap picture = Squares(40, 24, true);
    TPDFJPEGImage jpeg;
    int runs = 0;
    // Counts the runs that start in `jpeg`. The bytes are asked for twice, here and in Reloaded,
    // and must be made once.
    jpeg.OnProgress = [&](const ImageProgress& progress) { runs += progress.Stage == TProgressStage::psStarting; };
    jpeg.LoadFromBitmap(picture);
    // Set after the bitmap but before the first call for bytes, early enough to get into the
    // header.
    jpeg.DPI = 300;
    // A copy, because the second compression below replaces the bytes.
    const std::string bytes(jpeg.JPEGNeeded());
    EXPECT_EQ(ReadJPEGInfo(bytes).XDensity, 300);

    TPDFJPEGImage copy = Reloaded(jpeg);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(copy.Equals(jpeg));
    EXPECT_EQ(copy.Width(), 40);
    EXPECT_EQ(CountDifferentSquares(copy.TakeBitmap(), picture), 0);
    copy.SetPixelFormat(TJPEGPixelFormat::jf8Bit);
    EXPECT_TRUE(copy.DecodeToBitmap().IsIndexed());
    EXPECT_EQ(CountDifferentSquares(copy.DecodeToBitmap(), picture), 0);

    // After Assign the two must be independent: compressing `jpeg` again with a lower quality
    // changes its bytes and leaves those of `copy`.
    copy.Assign(jpeg);
    jpeg.CompressionQuality = 10;
    jpeg.Compress();
    EXPECT_NE(jpeg.JPEGNeeded(), bytes);
    EXPECT_EQ(copy.JPEGNeeded(), bytes);
}

TEST(JpegImage, GoesThroughStreamsAndOntoACanvas) {
    const TBitmap picture = Squares(40, 24, true);
    TPDFJPEGImage source;
    source.LoadFromBitmap(picture);
    MemoryStream file;
    source.SaveToStream(file);
    EXPECT_TRUE(file.Data() == source.JPEGNeeded());

    // Saving left the stream at its end.
    file.Seek(0);
    TPDFJPEGImage jpeg;
    jpeg.LoadFromStream(file);
    EXPECT_EQ(jpeg.Width(), 40);
    EXPECT_EQ(jpeg.Height(), 24);
    EXPECT_EQ(jpeg.PixelFormat(), TJPEGPixelFormat::jf24Bit);
    jpeg.SetPixelFormat(TJPEGPixelFormat::jf8Bit);
    EXPECT_EQ(jpeg.PixelFormat(), TJPEGPixelFormat::jf8Bit);
    // Back to 24 bits, so that the bitmap saved and the picture drawn below are in full colour.
    jpeg.SetPixelFormat(TJPEGPixelFormat::jf24Bit);

    MemoryStream bitmapFile;
    jpeg.SaveBitmapToStream(bitmapFile);
    ASSERT_EQ(bitmapFile.Data().substr(0, 2), "BM");
    EXPECT_EQ(CountDifferentSquares(DecodeImage(bitmapFile.Data()), picture), 0);

    TBitmap page = WhitePage(40, 24);
    DEZORoredez canvas;
    canvas.UseGDIPlusModel(&page, {});
    jpeg.Draw(canvas, {0, 0, 40, 24});
    // The drawing has to be finished before the pixels of `page` are read.
    canvas.Flush();
    EXPECT_EQ(CountDifferentSquares(page, picture), 0);
}

TEST(JpegImage, KeepsItsOnlyBitmapAndReversesGrey) {
    TPDFJPEGImage jpeg;
    jpeg.LoadFromBitmap(WhitePage(8, 8));
    jpeg.SetGrayscale(true);
    // At this point there is a bitmap but no JPEG to decode it from again, so reversing must not
    // drop it. The picture stays white, whereas `grey`, which was read from bytes, turns black.
    jpeg.InvertCMYK();
    TPDFJPEGImage grey = Reloaded(jpeg);
    EXPECT_TRUE(grey.Grayscale());
    EXPECT_EQ(grey.DecodeToBitmap().Pixel(0, 0), kWhite);
    grey.InvertCMYK();
    EXPECT_EQ(grey.DecodeToBitmap().Pixel(0, 0), kBlack);
}

TEST(JpegImage, ReadsInksEitherWayThroughItsManager) {
    const codecs::PixelBuffer inks(1, 1, codecs::PixelLayout::Cmyk32);
    inks.Rows().Row(0)[0] = 255;
    TPDFJPEGImage jpeg;
    jpeg.LoadFromString(codecs::EncodeJpeg(inks.Rows(), {.Quality = 100}));
    // As loaded, the pixel comes out almost black; reversed, the same bytes give a light blue.
    EXPECT_LT(LumaOf(jpeg.TakeBitmap().Pixel(0, 0)), 40);
    jpeg.InvertCMYK();
    EXPECT_EQ(jpeg.TakeBitmap().Pixel(0, 0), MakeArgb(0, 173, 239));

    // Declared after `jpeg` and so destroyed before it; the manager is taken away again below. The
    // pixel expected then is pure cyan, not the colour seen before `ideal` was set.
    TPDFSimpleColorManager ideal;
    ideal.FixedGamma = false;
    jpeg.SetColorManager(&ideal);
    jpeg.SetColorManager(nullptr);
    EXPECT_EQ(jpeg.TakeBitmap().Pixel(0, 0), MakeArgb(0, 255, 255));
}

TEST(JpegImage, FailsLoudlyButStopsQuietly) {
    TPDFJPEGImage jpeg;
    EXPECT_EQ(jpeg.JPEGNeeded(), "");
    EXPECT_THROW(jpeg.LoadFromString("no JPEG"), codecs::ECodecError);
    jpeg.LoadFromBitmap(WhitePage(8, 8));
    // An EAbort from the progress handler ends the compression without reaching the caller: the
    // bytes are empty, but the bitmap is still there.
    jpeg.OnProgress = [](const ImageProgress& progress) {
        if (progress.Stage == TProgressStage::psStarting) throw EAbort();
    };
    EXPECT_EQ(jpeg.JPEGNeeded(), "");
    EXPECT_FALSE(jpeg.Empty());
}

// Lossless, so that the tests can compare exact pixels and bytes.
std::string LosslessFileOf(TBitmap picture) {
    TJpeg2000Bitmap bitmap(std::move(picture));
    bitmap.LosslessCompression = true;
    MemoryStream stream;
    bitmap.SaveToStream(stream);
    return stream.TakeData();
}

TEST(Jpeg2000Bitmap, LoadsColoursOrInksAndKeepsThemAfterAFailure) {
    const TBitmap picture = Squares(40, 40, true);
    const std::string file = LosslessFileOf(picture);
    MemoryStream stream(file);
    TJpeg2000Bitmap bitmap;
    // The stream is not rewound before it is loaded, so the check has to leave its position alone.
    EXPECT_TRUE(bitmap.CanLoadFromStream(stream));
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(ErrorOf([&] { bitmap.LoadFromString("something else"); }), "Unknown JPEG 2000 file type");
    // Both failures, a foreign file and one cut off after 60 bytes, must leave the picture loaded
    // before.
    EXPECT_THROW(bitmap.LoadFromString(file.substr(0, 60)), EJpeg2000Error);
    EXPECT_EQ(SketchOf(bitmap), SketchOf(picture));

    TBitmap fourComponents(40, 40, BitmapFormat::pf32bit, AlphaFormat::Straight);
    fourComponents.Fill(MakeArgb(1, 2, 3, 4));
    bitmap.LoadFromString(LosslessFileOf(fourComponents));
    EXPECT_EQ(bitmap.Pixel(0, 0), MakeArgb(1, 2, 3, 4));
    // Has to be set before loading. The fourth component then is an ink, not alpha, so the bitmap
    // reports no transparency.
    bitmap.SetCMYK(true);
    bitmap.LoadFromString(LosslessFileOf(fourComponents));
    EXPECT_EQ(AsText(bitmap.ScanLine(0).first(4)), "\4\3\2\1");
    EXPECT_FALSE(bitmap.HasTransparency());
}

}  // namespace
}  // namespace quorio::pdf
