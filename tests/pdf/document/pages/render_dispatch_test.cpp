/*
 * Renders two small pages to image files, streams, bitmaps and bands, and compares sketches of the
 * pixels, where each character stands for one pixel. Page 2 is drawn without a fault and serves
 * the checks of formats and destinations. Page 1 breaks off after its red square, which shows that
 * a fault in the content comes back as a text beside the finished picture, while a failing
 * destination throws. Further tests follow decoded images from one rendering to the next and the
 * lifetime of image lists.
 */
#include "pdf/document/pages/render_dispatch.h"

#include "base/byte_reader.h"
#include "base/files.h"
#include "base/unicode.h"
#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"
#include "support/loaded_document.h"
#include "support/scratch_folder.h"

namespace quorio::testing {
namespace {

using namespace pdf;
using enum RenderFormat;

/// Saves more graphics states than a page may.
std::string TooManySavedStates() {
    std::string saves;
    for (int save = 0; save <= 200'000; ++save) saves += "q ";
    return saves;
}

/// The first page has a red square and then a fault; the second has a black square and an image. Both are 16 by 8.
class RenderDispatch : public ::testing::Test {
protected:
    // Draws page 2 and demands an empty error text; a format or destination that cannot be served
    // throws instead.
    std::string Rendered(RenderFormat format, const PageRenderSettings& settings = {}) {
        MemoryStream file;
        EXPECT_EQ(RenderPageToStream(Pages, 2, format, settings, file), "");
        return file.TakeData();
    }

    // On page 2 the square fills the left half in the default black, and one white pixel (FF) is
    // stretched over the right half, so each row reads eight times "#" and eight times ".". The
    // red square of page 1 stands before the saves, so it is drawn when the fault occurs.
    LoadedDocument Document{{
        "<</Type/Catalog/Pages 2 0 R>>",
        "<</Type/Pages/Count 2/Kids[3 0 R 4 0 R]/MediaBox[0 0 16 8]>>",
        "<</Type/Page/Parent 2 0 R/Contents 5 0 R>>",
        "<</Type/Page/Parent 2 0 R/Contents 6 0 R>>",
        StreamText("1 0 0 rg 0 0 8 8 re f " + TooManySavedStates()),
        StreamText("0 0 8 8 re f 8 0 0 8 8 0 cm BI /W 1 /H 1 /BPC 8 /CS /G /F /AHx ID FF> EI"),
    }};
    TPDFPageTree& Pages = Document.PageTree();
};

TEST_F(RenderDispatch, EveryImageFormatShowsThePage) {
    // The edge at x = 8 lies on a border of JPEG's 8 by 8 blocks, so even in that lossy format no
    // block mixes both colours.
    for (const RenderFormat format : {Bmp, Jpeg, Png, Gif, Tiff, TiffGroup4}) {
        EXPECT_EQ(SketchOf(platform::DecodeImage(Rendered(format))), Sketch(8, "########........")) << int(format);
    }
    EXPECT_TRUE(Rendered(Eps).starts_with("%!PS"));
    EXPECT_NE(Rendered(Html5), "");
    EXPECT_EQ(Rendered(RenderFormat{11}), "");
    // Page 2 was rendered again and again, yet the selection has not moved from page 1.
    EXPECT_EQ(Pages.Page(), 1);
}

TEST_F(RenderDispatch, TheResolutionOfABmpIsCutOff) {
    // A metre has 1/0.0254 inches: 72 DPI gives 2834.6 and 96 DPI gives 3779.5 pixels per metre.
    // The fraction is dropped, where rounding would give 2835 and 3780.
    for (const auto& [dpi, perMetre] : {std::pair{72.0, 2834U}, {96, 3779}, {300, 11811}}) {
        const std::string file = Rendered(Bmp, {.DPI = dpi});
        // In a BMP file the horizontal and the vertical resolution stand at bytes 38 and 42, each
        // as 32 bits with the low byte first.
        ByteReader fields(AsBytes(file).subspan(38));
        EXPECT_EQ(fields.U32LE(), perMetre);
        EXPECT_EQ(fields.U32LE(), perMetre);
    }
}

TEST_F(RenderDispatch, TheThresholdDecidesWhatTurnsBlackInAFax) {
    // The red of page 1 is neither black nor white, so the threshold decides: at 0 it turns black,
    // at 50 it stays white. The returned text about the page's fault is left unread.
    for (const auto& [threshold, row] : {std::pair{0, "########........"}, {50, "................"}}) {
        MemoryStream file;
        RenderPageToStream(Pages, 1, TiffGroup4, {.GDIPlusSettings = {.MonoThreshold = threshold}}, file);
        EXPECT_EQ(SketchOf(platform::DecodeImage(file.TakeData())), Sketch(8, row));
    }
}

TEST_F(RenderDispatch, AFailedWriteReachesTheCaller) {
    const ScratchFolder folder;
    // The folder "missing" does not exist, so the file cannot be created. This must throw and not
    // come back as an error text, which is kept for faults of the page.
    EXPECT_THROW(RenderPageToFile(Pages, 2, 2, Bmp, {}, Utf8ToUtf16(folder.Path("missing/a.bmp"))), Exception);
}

TEST_F(RenderDispatch, AFaultyPageIsDrawnAndReported) {
    // The clip of 4 by 1 becomes 5 by 2 pixels. It starts at x = 6, so columns 6 and 7 are red and
    // 8 to 10 are white.
    const RenderedPage page = RenderPageToBitmap(Pages, 1, {.Clip = {6, 1, 4, 1}});
    EXPECT_EQ(SketchOf(page.Bitmap), Sketch(2, "RR..."));  // a part of a page gets a pixel more each way
    EXPECT_NE(page.RenderError, "");
}

TEST_F(RenderDispatch, MissingDestinationsThrow) {
    for (const RenderFormat format : {Wmf, Emf, EmfPlus}) EXPECT_THROW(Rendered(format), Exception);
    EXPECT_THROW(Rendered(Bmp, {.VIZOFileName = "renderer"}), Exception);
    EXPECT_THROW(RenderPageToDC(Pages, 2, {}, {}), Exception);
}

TEST_F(RenderDispatch, FilesAreNumberedAndTheFirstErrorIsKept) {
    const ScratchFolder folder;
    const auto render = [&](int first, int last, std::string_view name) {
        return RenderPageToFile(Pages, first, last, Png, {}, Utf8ToUtf16(folder.Path(name)));
    };
    // Page 1 reports its fault, but both files are written, and the good page 2 does not clear the
    // error.
    EXPECT_NE(render(1, 2, "a.png"), "");
    // Each %p becomes the page number. Without it the number goes before the extension, or to the
    // end of a name that has none; the dot in "./c" does not count as one.
    EXPECT_EQ(render(2, 2, "b%p-%p.png"), "");
    render(2, 2, "./c");
    // A range that ends before it starts writes no file.
    render(2, 1, "d");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a1.png", "a2.png", "b2-2.png", "c2"}));
    EXPECT_EQ(platform::DecodeImage(ReadFile(folder.Path("a1.png"))).Pixel(0, 0), kRed);
}

// A kept image is drawn as it was first decoded, so a change of its data shows whether a page decoded it anew.
TEST(RenderDispatchImages, AreKeptAlikeForPagesDrawnWholeAndInBands) {
    LoadedDocument document("", "/MediaBox[0 0 2 1]/Resources<</XObject<</I 5 0 R>>>>/Contents 4 0 R",
                            {StreamText("2 0 0 1 0 0 cm /I Do"),
                             "<</Subtype/Image/Width 2/Height 1/BitsPerComponent 8/ColorSpace/DeviceGray"
                             "/Filter/ASCIIHexDecode/Length 5>>stream\n00FF>\nendstream"});
    const auto drawn = [&](bool inBands, bool keeps, const std::string& samples) {
        // Replaces the data behind the image before each drawing, so the sketch tells old samples
        // from new ones.
        ResolveAs<TPDFStream>(document.Ref(5))->SetStream(samples);
        const PageRenderSettings settings{.KeepsImages = keeps};
        if (!inBands) return SketchOf(RenderPageToBitmap(document.PageTree(), 1, settings).Bitmap);
        Sketch rows;
        RenderPageInBands(document.PageTree(), 1, settings, [&](const platform::TBitmap& band, int) {
            // Bands are brought to 24 bits and stacked, so that they compare with a page drawn
            // whole.
            const Sketch more = SketchOf(band.Converted(platform::BitmapFormat::pf24bit));
            rows.insert(rows.end(), more.begin(), more.end());
        });
        return rows;
    };
    // Nothing may be kept from this drawing: the next one has to show its own samples.
    EXPECT_EQ(drawn(true, false, "00FF>"), Sketch(1, "#."));
    EXPECT_EQ(drawn(true, true, "FF00>"), Sketch(1, ".#"));  // decoded and kept
    EXPECT_EQ(drawn(true, true, "00FF>"), Sketch(1, ".#"));
    // The whole page takes over the image that a drawing in bands has kept.
    EXPECT_EQ(drawn(false, true, "00FF>"), Sketch(1, ".#"));
    EXPECT_EQ(drawn(false, false, "00FF>"), Sketch(1, "#."));  // without them every page decodes its own
    EXPECT_EQ(drawn(true, false, "00FF>"), Sketch(1, "#."));
}

TEST_F(RenderDispatch, ListsTheImagesOfTheSelectedPage) {
    Pages.SetPage(2);
    const TPDFImageList& list = GetImageList(Pages);
    ASSERT_EQ(list.Items.size(), 1U);
    // The matrix spreads the image over x from 8 to 16 and y from 0 to 8.
    EXPECT_EQ(list.Items[0].Corners[0], (PointF{8, 8}));
    EXPECT_TRUE(IsImageList(Document, &list));
    EXPECT_FALSE(IsImageList(Document, nullptr));

    // A second call makes a list of its own. The document holds both until they are released, and
    // the first is afterwards used for its address alone: releasing it must leave the second
    // intact, and releasing it twice gives false.
    const TPDFImageList& second = GetImageList(Pages);
    EXPECT_TRUE(ReleaseImageList(Document, &list));
    EXPECT_FALSE(IsImageList(Document, &list));
    EXPECT_FALSE(ReleaseImageList(Document, &list));
    ASSERT_TRUE(IsImageList(Document, &second));
    EXPECT_EQ(second.Items.size(), 1U);
}

}  // namespace
}  // namespace quorio::testing
