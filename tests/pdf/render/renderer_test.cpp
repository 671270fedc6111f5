/*
 * Renders small hand-written pages and compares the result with expected rows of characters, with
 * chosen pixels or with a second rendering of the same page. A test defines objects by number,
 * sets up the shared Renderer, and calls Draw or Row, which store the content as object 99, build
 * the page dictionary around it and render. Renderer settings and defined objects last from one
 * Draw to the next within a test, so the order of the steps matters, above all where caches are
 * cleared, kept or replaced. The Bands tests first draw a page whole, then have the same page
 * delivered in bands and gathered again, and expect the same colours and the same error text. The
 * two plain TESTs exercise the kept gradient stops and the printer boxes without a page.
 */
#include <cmath>
#include <optional>
#include <regex>
#include <sstream>

#include "pdf/images/jbig2/jbig2_decoder.h"
#include "pdf/images/jbig2/jbig2_encoder.h"
#include "pdf/render/kept_images.h"
#include "pdf/render/page_fixture.h"
#include "pdf/render/patterns.h"
#include "pdf/render/printer_boxes.h"
#include "platform/gdi/objects.h"
#include "platform/graphics/image_file.h"
#include "support/bit_text.h"

namespace quorio::pdf {
namespace {

using enum TPDFRenderDest;
using testing::Sketch;
using Rendering = testing::PageFixture;

/// The first pixel that differs, for a message; none when the two are the same.
std::optional<TPoint> FirstDifference(const platform::TBitmap& drawn, const platform::TBitmap& whole) {
    // Bitmaps of different sizes have no common pixel to name, so the answer is a point that no
    // bitmap has, which still differs from nullopt and fails the comparison.
    if (drawn.Width() != whole.Width() || drawn.Height() != whole.Height()) return TPoint{-1, -1};
    for (int y = 0; y < whole.Height(); ++y) {
        for (int x = 0; x < whole.Width(); ++x) {
            // Both alphas are set to 0 before comparing, so only the colours count and a
            // difference in alpha alone goes unreported.
            if (platform::WithAlpha(drawn.Pixel(x, y), 0) != platform::WithAlpha(whole.Pixel(x, y), 0)) {
                return TPoint{x, y};
            }
        }
    }
    return std::nullopt;
}

TEST_F(Rendering, SizesThePageByItsBoxes) {
    struct Case {
        std::string Entries;
        double Dpi;
        int CropType;
        TPoint Size;
    };
    // The box and the rotation come to the page through /Parent. 450 degrees is a full turn and 90
    // more, so the 30 by 20 box gives a 20 by 30 page. The object names itself as its parent, so a
    // search for entries it lacks must still come to an end.
    Define(1, "<< /Rotate 450 /MediaBox [0 0 30 20] /Parent 1 0 R >>");
    // The size is box times Dpi / 72, rounded up: 612 by 792 points at 100 dpi gives 850 by 1100,
    // and 100.4 gives 101. Corners may come in any order, and the chosen box is cut to the media
    // box: 10 to 90 by -5 to 30 within 50 by 40 leaves 40 by 30. A crop box wholly to the right of
    // the media box still leaves one column. A resolution of 0 counts as 1 dpi, so 144 points
    // become 2 pixels.
    const std::vector<Case> cases{
        {"", 100, 2, {850, 1100}},
        {"/MediaBox [0 0 100.4 100.6]", 72, 2, {101, 101}},
        {"/MediaBox [50 40 0 0] /CropBox [10 -5 90 30]", 72, 5, {40, 30}},
        {"/MediaBox [0 0 50 40] /CropBox [0 0 9 9] /ArtBox [0 0 7 7]", 72, 5, {7, 7}},
        {"/MediaBox [0 0 50 40] /CropBox [0 0 9 9]", 72, 1, {50, 40}},
        {"/MediaBox [0 0 50 40] /CropBox [60 0 70 9]", 72, 2, {1, 9}},
        // A box that encloses nothing leaves nothing of the page to show: it counts as missing.
        {"/MediaBox [0 0 0 0]", 72, 2, {612, 792}},
        {"/MediaBox [0 0 50 40] /CropBox [0 0 0 0]", 72, 2, {50, 40}},
        {"/MediaBox [0 0 50 40] /CropBox [10 10 10 30]", 72, 2, {50, 40}},
        {"/MediaBox [0 0 50 40] /CropBox [0 0 9 9] /ArtBox [5 5 5 5]", 72, 5, {9, 9}},
        {"/MediaBox [0 0 700 900] /CropBox [0 0 9]", 72, 2, {700, 900}},
        {"/Parent 1 0 R", 72, 2, {20, 30}},
        {"/MediaBox [0 0 144 72]", 0, 2, {2, 1}},
    };
    for (const auto& [entries, dpi, cropType, size] : cases) {
        Renderer.PageDict = Dictionary(entries);
        Renderer.DPI = dpi;
        Renderer.CropType = cropType;
        Renderer.Render();
        EXPECT_EQ((TPoint{Renderer.Bitmap().Width(), Renderer.Bitmap().Height()}), size) << entries;
    }
    // The last case's page of 144 by 72 points is still in place and would need 20 million by 10
    // million pixels here, which must be refused. A negative resolution is a different error from
    // one that is too large.
    Renderer.DPI = 1e7;
    EXPECT_THROW(Renderer.Render(), ELimitError);
    Renderer.DPI = -1;
    EXPECT_THROW(Renderer.Render(), ERangeError);
}

TEST_F(Rendering, TurnsThePageClockwise) {
    const auto turned = [&](const std::string& degrees) {
        // These entries follow the /MediaBox that Draw writes itself, and the later one counts:
        // the page is 3 by 2 points with its corner at (10, 20), not 8 by 1. The filled square is
        // its top left point.
        return Draw("10 21 1 1 re f", "/MediaBox [10 20 13 22] /Rotate " + degrees);
    };
    // An angle that is no multiple of 90 leaves the page upright. At 90 the top left square moves
    // to the top right, 540 acts as 180 and puts it at the bottom right, and -90 acts as 270 and
    // puts it at the bottom left.
    EXPECT_EQ(turned("45"), (Sketch{"#..", "..."}));
    EXPECT_EQ(turned("90"), (Sketch{".#", "..", ".."}));
    EXPECT_EQ(turned("540"), (Sketch{"...", "..#"}));
    EXPECT_EQ(turned("-90"), (Sketch{"..", "..", "#."}));
}

TEST_F(Rendering, ShowsOnlyTheInitialClip) {
    Width = Height = 50;
    // The bitmap covers the clip instead of the page and is one pixel larger each way than the 3
    // by 2 asked for. The square from y 39 to 40 lands in the second row, so the first row shows
    // what lies just above y 40.
    Renderer.AddInitialClip(10, 40, 3, 2);
    EXPECT_EQ(Draw("10 39 1 1 re f"), (Sketch{"....", "#...", "...."}));
    // Without this the clip would stay in force for the next page, which is only 3 by 3 and is to
    // be shown whole.
    Renderer.ClearInitialClip();
    Width = Height = 3;
    EXPECT_EQ(Draw("1 1 1 1 re f"), (Sketch{"...", ".#.", "..."}));
}

TEST_F(Rendering, DrawsCellsAtAResolutionThatSuitsThem) {
    DefineStream(1, "", "1 0 0 rg 2 2 1 1 re f");
    // The box is an origin and a size: 5 by 5 units from (2, 2). At 72 dpi that would be just 5
    // pixels across, so the cell is drawn larger, at 50, and Scale tells how many units one pixel
    // stands for, 5 / 50 = 0.1.
    RenderedCell cell = Renderer.RenderSourceToBitmap(Objects[1], {2, 2, 5, 5});
    EXPECT_EQ(cell.Bitmap.Width(), 50);
    EXPECT_DOUBLE_EQ(cell.Scale, 0.1);
    // The red unit square sits at the cell's lower left and takes columns 0 to 9 and rows 40 to
    // 49. These two pixels lie on either side of its upper right corner, and what the cell leaves
    // unpainted must stay transparent.
    EXPECT_EQ(cell.Bitmap.Pixel(9, 40), testing::kRed);
    EXPECT_EQ(cell.Bitmap.Pixel(10, 39), platform::kTransparent);

    MemoryStream file;
    EXPECT_DOUBLE_EQ(Renderer.RenderSourceToStream(Objects[1], file, {2, 2, 5, 5}), 0.1);
    // The stream is handed back at its start, so a reader can take the image from it without
    // seeking first.
    EXPECT_EQ(file.Position(), 0);
    const platform::TBitmap read = platform::DecodeImage(file.Data());
    EXPECT_EQ((TPoint{read.Width(), read.Height()}), (TPoint{50, 50}));
    EXPECT_EQ(read.Pixel(9, 40), testing::kRed);

    Renderer.DPI = 300;
    // At 300 dpi 1000 points would need about 4167 pixels, but the width stops at 3000. A box
    // without width gives an empty bitmap, not an error.
    EXPECT_EQ(Renderer.RenderSourceToBitmap(Objects[1], {0, 0, 1000, 1}).Bitmap.Width(), 3000);
    EXPECT_TRUE(Renderer.RenderSourceToBitmap(Objects[1], {0, 0, 0, 5}).Bitmap.IsEmpty());
}

TEST_F(Rendering, StaysWithinItsPlaceOnADeviceContext) {
    Width = 3;
    for (const TPDFRenderDest destination : {rdDeviceContext, rdCairo}) {
        const auto surface = std::make_shared<platform::Bitmap>(6, 1, 24);
        // The page is placed two pixels in from the left of a surface six pixels wide, which
        // leaves pixels on both sides that the renderer must not touch.
        const DeviceTarget target{platform::CreateDeviceContext(surface), true, 2, 0};
        Renderer.Destination = destination;
        // Both targets are set in either round; Destination decides which one is used.
        Renderer.SetDeviceContextTarget(target);
        Renderer.SetCairoTarget("cairo.dll", target);
        // The leading Q has no q to match and must not undo the clip or the placement on the
        // surface. The rectangle runs from 2 to 11 on a page 3 wide, so only its first column may
        // show.
        Draw("Q 1 0 0 rg 2 0 9 1 re f");
        std::vector<platform::Colour> row(6);
        surface->View().ReadColours(0, 0, row);
        // The page covers pixels 2 to 4, two white and one red. Pixel 5 stays black although the
        // rectangle reaches past it.
        EXPECT_EQ(row, (std::vector<platform::Colour>{0, 0, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0}));
        platform::DeleteGdiObject(target.DeviceContext);
        // With its device context deleted the target can no longer be drawn on, and Render has to
        // report that with an exception.
        EXPECT_THROW(Renderer.Render(), Exception);
    }
}

// The alpha in force where a group is drawn fades what the group draws as a whole, even where the group sets its own
// alpha back to 1; a group within it is faded again. Only a transparency group is drawn so. On a page of a single row
// the outer group's layer leaves no room for the inner one's, whose objects are then each faded by the alphas of both.
TEST_F(Rendering, FadesAGroupAsAWholeWhateverAlphaItSetsItself) {
    DefineStream(1, "/Subtype /Form /BBox [0 0 8 1] /Group << /S /Transparency >> /Resources 4 0 R",
                 "/Opaque gs 0 0 2 1 re f 1 0 2 1 re f /Half gs /Y Do");
    DefineStream(2, "/Subtype /Form /BBox [0 0 8 1] /Group << /S /Transparency >> /Resources 4 0 R",
                 "/Opaque gs 4 0 2 1 re f 5 0 2 1 re f");
    // This form has no /Group entry, so it is not faded as a whole, and the alpha of 1 that it
    // sets itself applies to its rectangle.
    DefineStream(3, "/Subtype /Form /BBox [0 0 8 1] /Resources 4 0 R", "/Opaque gs 0 0 2 1 re f");
    Define(4, "<< /XObject << /Y 2 0 R >> /ExtGState << /Opaque << /ca 1 >> /Half << /ca .5 >> >> >>");
    Resources = "/XObject << /X 1 0 R /Plain 3 0 R >> /ExtGState << /Half << /ca .5 >> >>";
    for (const bool cairo : {false, true}) {
        for (const int rows : {2, 1}) {
            SCOPED_TRACE((cairo ? "cairo, rows " : "gdi+, rows ") + std::to_string(rows));
            Height = rows;
            Renderer.Destination = cairo ? rdCairoBitmap : rdBitmap;
            Renderer.SetCairoTarget(cairo ? "cairo.dll" : "");
            // The shift of one point up puts the plain form on the top row of a page of two rows,
            // where it shows fully black. On a page of one row it falls outside, which is why the
            // front row is checked only for two.
            const Sketch drawn = Draw("/Half gs /X Do 1 0 0 1 0 1 cm /Plain Do");
            EXPECT_EQ(drawn.back(), "???.???.");
            if (rows == 2) {
                EXPECT_EQ(drawn.front(), "##......");
            }
            const platform::TBitmap& page = Renderer.Bitmap();
            // Column 1 is covered by both rectangles of the outer group. Black over black on a
            // layer, faded once, gives 128 there as in the other columns; fading each rectangle by
            // itself would give about 64.
            for (const int x : {0, 1, 2}) EXPECT_NEAR(platform::RedOf(page.Pixel(x, rows - 1)), 128, 1) << x;
            // Where the inner group's objects are faded one by one, its own overlap shows darker.
            for (const int x : {4, 6}) EXPECT_NEAR(platform::RedOf(page.Pixel(x, rows - 1)), 191, 1) << x;
            // Column 5 lies under both rectangles of the inner group. With a layer it is faded
            // once by .5 times .5, to 191. Faded one by one on a single row it would be about 143,
            // so it is checked only for two rows.
            if (rows == 2) {
                EXPECT_NEAR(platform::RedOf(page.Pixel(5, 1)), 191, 1);
            }
        }
    }
}

// Each object of a knockout group replaces what the group drew before it. Laid over each other on a layer, abutting
// shapes would show more of the seam between them than on the page itself, so on pages they are faded one by one,
// however the group sets its own alpha.
TEST_F(Rendering, FadesTheObjectsOfAKnockoutGroupOneByOne) {
    // The two rectangles meet in the middle of column 2 and cover half of it each. Faded one by
    // one at .5 they leave about .75 times .75 of the white, or 143; laid together on a layer and
    // then faded they would leave about 159.
    const std::string shapes = "0 0 2.5 1 re f 2.5 0 2.5 1 re f";
    DefineStream(1,
                 "/Subtype /Form /Group << /S /Transparency /K true >> /Resources << /ExtGState << /Opaque << /ca 1 "
                 ">> >> >>",
                 "/Opaque gs " + shapes);
    Resources = "/XObject << /K 1 0 R >> /ExtGState << /Half << /ca .5 >> >>";
    // The shapes drawn straight onto the page at half alpha give the reference; the group, which
    // sets its alpha back to 1, must match it pixel for pixel.
    Draw("/Half gs " + shapes);
    const platform::TBitmap straight = Renderer.Bitmap();
    Draw("/Half gs /K Do");
    EXPECT_EQ(FirstDifference(Renderer.Bitmap(), straight), std::nullopt);
    EXPECT_NEAR(platform::RedOf(Renderer.Bitmap().Pixel(0, 0)), 128, 1);
}

TEST_F(Rendering, FitsThePageToThePaperAndPrintsWhatIsMeantForIt) {
    // Stands in for a printer with paper of 4 by 4 pixels at 72 dpi. It draws into a bitmap, so
    // the printed sheet can be compared like a page.
    struct Printer final : TEnginePrinter {
        platform::TBitmap Sheet = testing::WhitePage(4, 4);
        double GetDPI() const override { return 72; }
        platform::DrawingTarget Canvas() override { return &Sheet; }
        TPoint PageSize() const override { return {4, 4}; }
        void NewPage() override {}
    } printer;
    Height = 4;
    DefineStream(1, "/BBox [0 0 1 1]", "1 0 0 rg 0 0 1 1 re f");
    // /F 36 is 4 for printing plus 32 for hiding on screen, so this annotation belongs on paper
    // only. The next one has no flags, hence no leave to be printed.
    Define(2, "<< /Rect [6 2 8 4] /AP << /N 1 0 R >> /F 36 >>");
    Define(3, "<< /Rect [6 0 8 2] /AP << /N 1 0 R >> >>");
    Renderer.Destination = rdPrinter;
    Renderer.VUDPrinter = &printer;
    Renderer.PrintOptions = {TPDFPageScaling::psShrinkLargePages, true, false};
    Draw("0 0 8 4 re f", "/Annots [2 0 R 3 0 R]");
    // The page of 8 by 4 is turned and halved to 2 by 4 and stands centred in columns 1 and 2. The
    // turn takes its top right corner to the top left, where the first annotation, 2 points
    // square, fills one red pixel. The second would have shown just to the right of it.
    EXPECT_EQ(testing::SketchOf(printer.Sheet), (Sketch{".R#.", ".##.", ".##.", ".##."}));
}

TEST_F(Rendering, WritesScriptsAndOutlines) {
    const std::string content = "1 0 0 rg 1 0 m 5 0 l 3 1 l f";
    MemoryStream script;
    Renderer.Destination = rdHTML5;
    Renderer.SetHTML5Target(script);
    Draw(content);
    EXPECT_TRUE(Contains(script.Data(), "lineTo(5") && Contains(script.Data(), "FF0000")) << script.Data();

    Renderer.Destination = rdEPS;
    Draw(content);
    EXPECT_TRUE(Renderer.EPS().starts_with("%!PS-Adobe-3.0 EPSF"));
    EXPECT_TRUE(Contains(Renderer.EPS(), "1 0 0 rg") && Contains(Renderer.EPS(), " 5 ")) << Renderer.EPS();

    // A file has no layers to fade a group on, so the group's objects are faded one by one, however the group sets
    // its own alpha, and none is lost.
    DefineStream(1,
                 "/Subtype /Form /Group << /S /Transparency >> /Resources << /ExtGState << /Opaque << /ca 1 >> >> >>",
                 "/Opaque gs " + content);
    Resources = "/XObject << /X 1 0 R >> /ExtGState << /G << /ca .5 >> >>";
    Draw("/G gs /X Do");
    // The path must still be written, but not in full red: had the group's own alpha of 1 won, the
    // fill colour would again read 1 0 0 rg.
    EXPECT_TRUE(Contains(Renderer.EPS(), " l f") && !Contains(Renderer.EPS(), "1 0 0 rg")) << Renderer.EPS();
}

// A file measures in points what the page measures in pixels, and a pen that the page transform shapes keeps that
// measure: the width and the matrix written before each stroke give its reach across and down, in points.
TEST_F(Rendering, WritesStrokesWithThePenOfTheUserSpace) {
    Renderer.Destination = rdEPS;
    Width = Height = 20;
    struct Case {
        const char* Transform;
        double Across, Down;
    };
    // The pen is 2 wide in user space, so a transform that stretches x by 4 makes it reach 8
    // across and still 2 down. The resolution must not change either figure.
    const Case cases[] = {{"1 0 0 1", 2, 2}, {"4 0 0 1", 8, 2}, {"1 0 0 3", 2, 6}};
    for (const double dpi : {72.0, 144.0, 300.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Transform) + " cm at " + std::to_string(dpi) + " dpi");
            Renderer.DPI = dpi;
            Draw("q " + std::string(c.Transform) + " 0 0 cm 2 w 1 2 m 4 3 l S Q");
            const std::string& eps = Renderer.EPS();
            std::smatch stroke;
            // Captures the last width set before the stroke and the matrix in force while it is
            // drawn. [^] also matches line breaks, so other lines may stand between the two.
            ASSERT_TRUE(std::regex_search(eps, stroke, std::regex(R"(([\d.]+) w\n[^]*?q ([-\d. ]+) cm\n.* S Q)")))
                << eps;
            std::istringstream matrix(stroke[2].str());
            double a = 0, b = 0, cc = 0, d = 0;
            // Only the first four numbers matter, as the last two of the matrix just move the pen.
            matrix >> a >> b >> cc >> d;
            const double width = std::stod(stroke[1].str());
            // A round pen under the matrix [a b c d] reaches hypot(a, c) times its width across
            // and hypot(b, d) times its width down, so the test holds however the file divides the
            // scale between width and matrix.
            EXPECT_NEAR(width * std::hypot(a, cc), c.Across, 0.01) << eps;
            EXPECT_NEAR(width * std::hypot(b, d), c.Down, 0.01) << eps;
        }
    }
}

TEST_F(Rendering, GivesAllTheJBIG2ImagesOfAPageOneAllowance) {
    using jbig2::SegmentType;
    const std::string row =
        jbig2::RegionAt(0, 0, 8, 1) + "\1" + testing::PackBits("001 0111 10 1  000000000001 000000000001");
    const std::string data = jbig2::PageSegment(8, 1) + jbig2::Segment(1, SegmentType::Generic, row);
    // A trial decoding measures what one image costs, so the limits below follow the decoder and
    // need no fixed number of steps.
    jbig2::Allowance probe;
    ASSERT_TRUE(TEngineJBIG2Decoder().LoadFromByteArray(data, {}, probe));
    const int64_t cost = probe.Spent();

    // Two streams of the same data, so that the second is not taken from the cache.
    for (const int number : {1, 2}) {
        DefineStream(number, "/Subtype /Image /Width 8 /Height 1 /BitsPerComponent 1 /Filter /JBIG2Decode", data);
    }
    Resources = "/XObject << /A 1 0 R /B 2 0 R >>";
    // Both images are drawn in the same place, so the row looks the same whether or not the second
    // one is decoded. Only the error text tells.
    const std::string both = "8 0 0 1 0 0 cm /A Do /B Do";
    // An allowance of one cost pays for /A and leaves nothing for /B, which fails; twice the cost
    // pays for both. The middle rate is 0, so the length of the data buys nothing here.
    for (const auto& [steps, error] : {std::pair{cost, "Error rendering image"}, {2 * cost, ""}}) {
        Renderer.JBIG2Rates = {steps, 0, steps};
        // An image left in the page cache would not need decoding again, and the count would no
        // longer show what the page allows.
        Renderer.ClearCachedResources();
        EXPECT_EQ(Row(both), "##...###") << steps;
        EXPECT_EQ(Renderer.ErrorDesc(), error);
        // The next rendering has an allowance of its own.
        Renderer.ClearCachedResources();
        // /B, which could not be paid for after /A in the first round, is drawn alone for the same
        // allowance, and the earlier error text is gone.
        EXPECT_EQ(Row("8 0 0 1 0 0 cm /B Do"), "##...###");
        EXPECT_EQ(Renderer.ErrorDesc(), "");
    }
}

// A kept JBIG2 image costs the page what decoding it would, and brings the time that its data buys, so that a page
// gives the same result whatever was drawn before it.
TEST_F(Rendering, ChargesKeptJBIG2ImagesTheirAllowance) {
    using jbig2::SegmentType;
    const std::string row =
        jbig2::RegionAt(0, 0, 8, 1) + "\1" + testing::PackBits("001 0111 10 1  000000000001 000000000001");
    const std::string plain = jbig2::PageSegment(8, 1) + jbig2::Segment(1, SegmentType::Generic, row);
    // The same picture from more data, which buys more time than it takes.
    const std::string padded = plain + jbig2::Segment(2, SegmentType::Extension, std::string(400, '\0'));
    const auto costOf = [](const std::string& data) {
        jbig2::Allowance probe;
        EXPECT_TRUE(TEngineJBIG2Decoder().LoadFromByteArray(data, {}, probe));
        return probe.Spent();
    };
    const int64_t paddedCost = costOf(padded), plainCost = costOf(plain);
    // Taking 1 off the cost and rounding down makes sure that the plain data cannot pay for its
    // own decoding. With a cost of 1000 and 50 bytes, say, the rate is 999 / 50 = 19, and 50 bytes
    // buy 950 steps.
    const auto perByte = static_cast<int64_t>((plainCost - 1) / plain.size());
    ASSERT_GE(paddedCost, plainCost);
    // The padded image has to pay for itself at this rate, or the second case would fail at the
    // first image and say nothing about the other.
    ASSERT_GE(static_cast<int64_t>(padded.size()) * perByte, paddedCost);

    const std::string image = "/Subtype /Image /Width 8 /Height 1 /BitsPerComponent 1 /Filter /JBIG2Decode";
    DefineStream(1, image, padded);
    DefineStream(2, image, plain);
    Resources = "/XObject << /A 1 0 R /B 2 0 R >>";
    struct Case {
        jbig2::AllowanceRates Rates;
        std::string Error;  ///< of the page that shows both
    };
    // Time for the first image only, and time that the data of the first buys for both.
    const Case cases[] = {{{paddedCost, 0, paddedCost}, "Error rendering image"}, {{0, perByte, 1 << 20}, ""}};
    for (const auto& [rates, error] : cases) {
        Renderer.JBIG2Rates = rates;
        const auto both = [&] {
            Renderer.ClearCachedResources();
            EXPECT_EQ(Row("8 0 0 1 0 0 cm /A Do /B Do"), "##...###");
            return Renderer.ErrorDesc();
        };
        // The page is first drawn without kept images, to confirm the expected result on which the
        // second half relies.
        Renderer.Images = nullptr;
        ASSERT_EQ(both(), error) << rates.BaseSteps;
        Renderer.Images = std::make_shared<KeptImages>();
        Renderer.ClearCachedResources();
        // Drawing /A alone puts it among the kept images before the page with both is drawn.
        EXPECT_EQ(Row("8 0 0 1 0 0 cm /A Do"), "##...###");
        // If the kept /A were free, the first case would have time left for /B and show no error.
        // If it brought no time with it, /B would go short in the second case.
        EXPECT_EQ(both(), error) << rates.BaseSteps;
    }
}

// A kept image is drawn as it was decoded, so a change of its data shows which images were decoded anew.
TEST_F(Rendering, DrawsKeptImagesWithoutDecodingThemAgain) {
    const std::string image =
        "/Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray "
        "/Filter /ASCIIHexDecode";
    DefineStream(1, image, "00FF>");
    Resources = "/XObject <</Image 1 0 R>>";
    const std::string content = "8 0 0 1 0 0 cm /Image Do";
    const auto drawAnew = [&](const std::string& samples) {
        // Only the data inside the stream object changes; the object stays the same. Clearing the
        // page cache then leaves the kept images as the only place from which the old picture can
        // come.
        As<TPDFStream>(Objects[1])->SetStream(samples);
        Renderer.ClearCachedResources();
        return Row(content);
    };
    Renderer.Images = std::make_shared<KeptImages>();
    EXPECT_EQ(Row(content), "####....");
    // The old row, although the samples are now swapped: the image was not decoded again.
    EXPECT_EQ(drawAnew("FF00>"), "####....");
    EXPECT_EQ(Renderer.Images->Count(), 1U);

    // Other settings are another decoding, and so is another destination.
    Renderer.GDIPlusSettings.IgnoreICCProfiles = true;
    EXPECT_EQ(drawAnew("FF00>"), "....####");
    EXPECT_EQ(Renderer.Images->Count(), 2U);
    Renderer.Destination = rdImageList;
    TPDFImageList list;
    Renderer.ImageList = &list;
    // Black samples tell this decoding from both kept ones. The list must receive them, and the
    // count must stay at 2, so the image is neither taken from the kept ones nor added to them.
    drawAnew("0000>");
    ASSERT_EQ(list.Items.size(), 1U);
    EXPECT_TRUE(list.Items[0].ImageData.ends_with(std::string(8, '\0')));  // a row of two black pixels, padded
    EXPECT_EQ(Renderer.Images->Count(), 2U);
    Renderer.Destination = rdBitmap;

    // Inline images are left to the page.
    const std::string kept = Row("8 0 0 1 0 0 cm BI /W 2 /H 1 /BPC 8 /CS /G /F /AHx ID 00FF> EI");
    EXPECT_EQ(kept, "####....");
    EXPECT_EQ(Renderer.Images->Count(), 2U);

    // Without them every page decodes its own.
    Renderer.Images = nullptr;
    EXPECT_EQ(drawAnew("FF00>"), "....####");
}

// Inks are turned into light as the settings of the page say, so an image kept from a page drawn with other settings
// is decoded anew.
TEST_F(Rendering, DrawsKeptImagesAsAFreshDecodingWould) {
    DefineStream(1, "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceCMYK",
                 std::string("\x80\x40\x20\x10", 4));
    Resources = "/XObject <</Image 1 0 R>>";
    const auto drawn = [&](bool gamma) {
        Renderer.GDIPlusSettings.UseGammaCorrection = gamma;
        Renderer.ClearCachedResources();
        Draw("8 0 0 1 0 0 cm /Image Do");
        return Renderer.Bitmap().Pixel(0, 0);
    };
    const auto fresh = [&](bool gamma) {
        Renderer.Images = nullptr;
        return drawn(gamma);
    };
    const std::array fresher{fresh(false), fresh(true)};
    // If gamma correction made no difference to this colour, the checks below would pass even with
    // one kept image serving both settings.
    ASSERT_NE(fresher[0], fresher[1]);
    Renderer.Images = std::make_shared<KeptImages>();
    // The first two rounds fill the store with one image for each setting, and the last two must
    // find the right one. The flag serves as the index into fresher, false at 0 and true at 1.
    for (const bool gamma : {true, false, true, false}) EXPECT_EQ(drawn(gamma), fresher[gamma]) << gamma;
    EXPECT_EQ(Renderer.Images->Count(), 2U);
}

TEST_F(Rendering, RefusesDestinationsThatDoNotExistHere) {
    Renderer.Destination = rdVIZOBitmap;
    // With no library named, this destination is accepted without an error; once a name is set it
    // is refused like the others.
    EXPECT_NO_THROW(Renderer.Render());
    Renderer.VIZOFileName = "library";
    // The script, printer and image list destinations work in other tests, which give them a
    // target first. None is set here, so they must throw.
    for (const TPDFRenderDest destination : {rdVIZOBitmap, rdWMF, rdEMFPlus, rdHTML5, rdPrinter, rdImageList}) {
        Renderer.Destination = destination;
        EXPECT_THROW(Renderer.Render(), Exception);
    }
}

/// The rows of a page that arrive in bands, gathered again.
struct GatheredBands {
    platform::TBitmap Page;
    std::vector<int> Heights;
    // Counts the rows received so far, which is also the row of Page where the next band begins;
    // it relies on bands arriving from top to bottom.
    int Rows = 0;

    void Add(const platform::TBitmap& band, int pageHeight) {
        // The page is made when the first band arrives, since its size is not known before.
        if (Page.IsEmpty()) Page = platform::TBitmap(band.Width(), pageHeight, platform::BitmapFormat::pf32bit);
        ASSERT_EQ(band.Width(), Page.Width());
        // A failed ASSERT leaves only this method, so a band that does not fit is not written past
        // the end of the page. Rows then falls short, which the caller's own check shows.
        ASSERT_LE(Rows + band.Height(), pageHeight);
        std::vector<platform::Argb> row(band.Width());
        for (int y = 0; y < band.Height(); ++y, ++Rows) {
            band.ReadColours(y, 0, row);
            Page.WriteColours(Rows, row);
        }
        Heights.push_back(band.Height());
    }
};

// One sampled function shared by shadings over two domains, drawn with the stops kept from an earlier page and
// without: the kept stops of one domain must not serve the other, nor those of another function at the same domain.
TEST_F(Rendering, ShadingsDrawnWithKeptStopsLookAsSampledAnew) {
    Width = 40;
    Height = 20;
    DefineStream(1, "/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [4] /BitsPerSample 8",
                 std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00", 12));
    DefineStream(2, "/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [3] /BitsPerSample 8",
                 std::string("\x10\x80\xf0\xf0\x80\x10\x80\x10\xf0", 9));
    Define(3, "<</ShadingType 2 /Coords [0 0 40 0] /ColorSpace /DeviceRGB /Function 1 0 R>>");
    Define(4, "<</ShadingType 2 /Coords [0 0 40 0] /ColorSpace /DeviceRGB /Domain [0.25 0.75] /Function 1 0 R>>");
    Define(5, "<</ShadingType 2 /Coords [0 0 40 0] /ColorSpace /DeviceRGB /Function 2 0 R>>");
    Define(6, "<</ShadingType 2 /Coords [0 0 40 0] /ColorSpace /DeviceGray /Function 2 0 R>>");
    Resources = "/Shading << /Whole 3 0 R /Part 4 0 R /Other 5 0 R /Grey 6 0 R >>";
    // Each shading is clipped to its own strip 5 points high, so one page uses the stops of four
    // shadings side by side and a mix-up would colour a whole strip wrongly.
    const std::string content =
        "q 0 0 40 5 re W n /Whole sh Q q 0 5 40 5 re W n /Part sh Q q 0 10 40 5 re W n /Other sh Q "
        "q 0 15 40 5 re W n /Grey sh Q";
    // Drawn without kept stops first, as the reference for both pages below.
    Renderer.Stops = nullptr;
    Draw(content);
    const platform::TBitmap sampled = Renderer.Bitmap();
    Renderer.Stops = std::make_shared<KeptStops>();
    // The first page fills the store and the second draws from it; both must look like the
    // reference.
    for (int page = 0; page < 2; ++page) {
        Renderer.ClearCachedResources();  // as each page has its own
        Draw(content);
        EXPECT_EQ(FirstDifference(Renderer.Bitmap(), sampled), std::nullopt) << page;
    }
    // The three are function 1 over 0 to 1, function 1 over 0.25 to 0.75, and function 2 over 0 to
    // 1. The colour space is not part of what tells them apart.
    EXPECT_EQ(Renderer.Stops->Count(), 3);  // the grey shading samples the function of another at its domain
}

TEST(KeptStops, ChargeEachPageWhatMakingThemTook) {
    KeptStops kept;
    int made = 0;
    const auto make = [&] {
        // Stands for the work of sampling a function, so that both the charge and the number of
        // real calls can be counted.
        FunctionAllowance::Spend(1000);
        ++made;
        return KeptStops::Stops{2, 1, {0, 1}};
    };
    {
        const FunctionAllowance page(5000);
        EXPECT_EQ(kept.Find(nullptr, 0, 1, make).Values, (std::vector<double>{0, 1}));
        EXPECT_EQ(FunctionAllowance::Left(), 4000);
        // Found without calling make again, yet charged the same 1000 steps, so a page cannot get
        // further because an earlier one did the work.
        kept.Find(nullptr, 0, 1, make);
        EXPECT_EQ(FunctionAllowance::Left(), 3000);
    }
    {
        // One step short of the kept price: the stops are at hand, but this page must fail as it
        // would when sampling them itself.
        const FunctionAllowance page(999);
        EXPECT_THROW(kept.Find(nullptr, 0, 1, make), EFunctionCost);
    }
    // Another end of the domain is another entry and calls make a second time. It runs with no
    // allowance in force, after both scopes have closed.
    kept.Find(nullptr, 0, 0.5, make);
    EXPECT_EQ(made, 2);
}

class Bands : public testing::PageFixture {
protected:
    /// Draws the page whole and in bands of each height, and expects the same pixels; seams would show at the band
    /// edges, which the content crosses.
    void ExpectSameInBands(const std::string& content, std::initializer_list<int> bandHeights,
                           const std::string& entries = "") {
        Draw(content, entries);
        // The whole page and its error text are taken before RenderBands, which renders the same
        // PageDict again with the same Renderer.
        const platform::TBitmap whole = Renderer.Bitmap();
        const std::string error = Renderer.ErrorDesc();
        for (const int rows : bandHeights) {
            GatheredBands bands;
            Renderer.RenderBands(rows,
                                 [&](const platform::TBitmap& band, int pageHeight) { bands.Add(band, pageHeight); });
            ASSERT_EQ(bands.Rows, whole.Height()) << rows;
            EXPECT_EQ(FirstDifference(bands.Page, whole), std::nullopt) << "bands of " << rows << " rows";
            EXPECT_EQ(Renderer.ErrorDesc(), error);
            // Rounds up, since the last band may be shorter: 100 rows in bands of 7 make (100 + 6)
            // / 7 = 15 bands, the last of 2 rows.
            const size_t expectedBands = (whole.Height() + rows - 1) / rows;
            EXPECT_EQ(bands.Heights.size(), std::min<size_t>(expectedBands, whole.Height())) << rows;
        }
    }
};

TEST_F(Bands, ShapesGlyphsImagesAndClipsShowNoSeam) {
    Width = 60;
    Height = 50;
    Renderer.DPI = 144;
    Define(1, "<< /Subtype /Type1 /BaseFont /Helvetica >>");
    Define(2,
           "<</ShadingType 2 /Coords [0 0 60 50] /ColorSpace /DeviceRGB /Function "
           "<</FunctionType 2 /Domain [0 1] /N 1 /C0 [1 0 0] /C1 [0 0 1]>> >>");
    Resources = "/Font << /H 1 0 R >> /Shading << /Axial 2 0 R >> /ExtGState << /Half << /ca 0.5 /CA 0.4 >> >>";
    const std::string image =
        "BI /W 4 /H 3 /BPC 8 /CS /RGB /F /AHx ID "
        "FF000000FF000000FFFFFFFF 808080102030A0B0C0000000 00FFFF FF00FF FFFF00 123456 > EI";
    const std::map<std::string, std::string> pieces{
        {"shape", "0 0 1 rg 30 45 m 47 45 55 30 55 25 c 55 8 47 4 30 4 c 13 4 5 12 5 25 c 5 38 13 45 30 45 c f"},
        {"miter joins", "1 0 0 RG 3 w 0 j 5 45 m 25 5 l 45 45 l 55 10 l S [4 2] 1 d 0 g 0.7 w 2 2 m 58 48 l S"},
        {"glyphs", "BT /H 30 Tf 2 12 Td (Ag) Tj 0.4 g 0.2 Tc -1 -2.3 Td 0.3 Tz (tilt) Tj ET"},
        {"upright image", "q 40 30 0 0 -10 -5 cm 0 0 0 0 cm 40 0 0 30 10 10 cm " + image + " Q"},
        {"slanted image", "q 20 12 -10 25 30 8 cm " + image + " Q"},
        {"translucent", "/Half gs 0 0.5 0 rg 4 6 m 56 18 l 30 49 l f 1 0 1 RG 6 w 5 40 m 55 5 l S"},
        {"clip", "q 30 47 m 58 3 l 2 3 l h W n /Axial sh 0 g 0 0 60 50 re 10 10 40 30 re f* Q"},
        {"clipped glyphs", "q 10 8 m 50 42 l 10 42 l h W n BT /H 40 Tf 3 10 Td (WM) Tj ET Q"},
    };
    for (const auto& [name, content] : pieces) {
        SCOPED_TRACE(name);
        // At 144 dpi the page has 100 rows. Bands of 99 leave a last one of a single row, 100
        // gives exactly one band, and 500 asks for more than the page has.
        ExpectSameInBands(content, {1, 7, 13, 64, 99, 100, 500});
    }
}

TEST_F(Bands, ATranslucentShapeAcrossManyBandsIsBlendedAsOnTheWholePage) {
    Width = 700;
    Height = 900;
    Resources = "/ExtGState << /Half << /ca 0.45 /CA 0.6 >> >>";
    // A row painted twice where two bands meet would show at once: a fill at .45 laid twice covers
    // about .70. Bands of 37 cut the 900 rows 24 times, and 899 leaves one row over.
    ExpectSameInBands(
        "/Half gs 0.2 0.4 0.9 rg 10 10 m 690 30 l 350 890 l h f 0.9 0.1 0 RG 9 w 5 5 m 695 895 l 20 880 l S",
        {37, 128, 300, 899});
}

// Where a path's edges run back over each other, as a dashed line that turns back on itself, Cairo's coverage just
// below a cut through the path differs by a level or so from that of the path drawn uncut.
TEST_F(Bands, ADashedStrokeThatRunsBackOverItselfIsCutByNoBand) {
    Width = 200;
    Height = 160;
    Renderer.DPI = 150;
    Resources = "/ExtGState << /Half << /CA 0.5 >> >>";
    std::string content = "0.9 0.2 0.6 RG 0.72 w [6.34 1.84] 0.7 d ";
    for (int line = 0; line < 12; ++line) {
        const double x = 6 + 16.3 * line;
        // A path of two points that is closed returns along its own line, which lays the dashes of
        // the way back over those of the way out. s and h S both close the path before stroking,
        // and the lines take turns between them.
        content += std::to_string(x) + " 150.04 m " + std::to_string(x + 9.7) + " 8.68 l " + (line % 2 ? "s " : "h S ");
    }
    content += "/Half gs 0.2 0.5 0.8 RG 5 w 2 J [5.13 2.74] 1.3 d 10 140 m 190 20 l s";
    ExpectSameInBands(content, {37, 64, 100});
}

TEST_F(Bands, TranslucentGroupsAreLaidOverEachBandAsOverThePage) {
    Width = 60;
    Height = 50;
    Renderer.DPI = 144;
    Renderer.Destination = rdCairoBitmap;
    Renderer.SetCairoTarget("cairo.dll");
    DefineStream(
        1,
        "/Subtype /Form /BBox [0 0 60 50] /Group << /S /Transparency >> /Resources << /XObject << /Inner 2 0 R >> >>",
        "1 0 0 rg 5 5 m 55 20 l 30 48 l f 0 0 1 rg 20 2 30 40 re f /Inner Do");
    DefineStream(2, "/Subtype /Form /BBox [0 0 60 50] /Group << /S /Transparency >>", "0 1 0 rg 0 20 60 8 re f");
    Resources = "/XObject << /Group 1 0 R >> /ExtGState << /Faded << /ca 0.5 /CA 0.5 >> /Darker << /BM /Multiply >> >>";
    for (const bool cairo : {false, true}) {
        SCOPED_TRACE(cairo ? "cairo" : "gdi+");
        Renderer.Destination = cairo ? rdCairoBitmap : rdBitmap;
        Renderer.SetCairoTarget(cairo ? "cairo.dll" : "");
        // The group is laid down plainly, then with Multiply still in force, as /Faded changes
        // only the alphas, and last under a slanted clip. Each time its layer, with the inner
        // group in it, must fit the rows of the band.
        ExpectSameInBands(
            "0.8 0.8 0.2 rg 0 0 60 50 re f q /Faded gs /Group Do Q q /Darker gs 0.5 g 10 10 40 30 re f /Faded gs "
            "/Group Do Q q 10 5 m 50 45 l 10 45 l h W n /Faded gs /Group Do Q",
            {1, 9, 64, 100});
    }
}

TEST_F(Bands, AFaultyPageSaysWhatTheWholeOneSays) {
    Width = 20;
    Height = 30;
    std::string saves;
    // Makes 200,001 saves without a restore, enough to stop the page with an error. The rectangle
    // before them must still show, in bands as on the whole page.
    for (int save = 0; save <= 200'000; ++save) saves += "q ";
    ExpectSameInBands("1 0 0 rg 10 0 10 30 re f " + saves, {4, 30});
    EXPECT_TRUE(Renderer.ErrorDesc().starts_with("Rendering exception: The content saves too many graphics states"))
        << Renderer.ErrorDesc();
}

TEST_F(Bands, PatternsMasksBlendsFormsAndAnnotationsShowNoSeamInEitherModel) {
    Width = 60;
    Height = 50;
    Renderer.DPI = 144;
    // The steps equal the size of the cell, so the cells abut. At 144 dpi each is 10 rows high,
    // and bands of 1, 7, 13 or 64 rows cut through cells, which must go on in the next band at the
    // right row.
    DefineStream(3, "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 7 5] /XStep 7 /YStep 5 /Resources <<>>",
                 "1 0 0 rg 0 0 4 3 re f 0 0 1 rg 3 2 4 3 re f");
    // Serves two purposes: as the group whose brightness gives the soft mask /SM, and as a form
    // drawn directly through /Form.
    DefineStream(4, "/Subtype /Form /BBox [0 0 60 50] /Group << /S /Transparency /CS /DeviceGray >>",
                 "1 g 5 5 50 40 re f 0.3 g 20 10 20 30 re f");
    DefineStream(5, "/Subtype /Image /Width 4 /Height 3 /BitsPerComponent 8 /ColorSpace /DeviceGray",
                 std::string("\x00\x40\x80\xff\xff\x80\x40\x00\x20\x60\xa0\xe0", 12));
    // 4 by 3 pixels of 3 equal bytes make one flat colour, so any change within the picture comes
    // from the mask in object 5.
    DefineStream(6, "/Subtype /Image /Width 4 /Height 3 /BitsPerComponent 8 /ColorSpace /DeviceRGB /SMask 5 0 R",
                 std::string(36, '\x30'));
    DefineStream(7, "/Subtype /Form /BBox [0 0 20 20]", "0 1 0 rg 0 0 20 20 re f 1 0 0 RG 3 w 0 0 m 20 20 l S");
    Define(8, "<< /Type /Annot /Subtype /Square /Rect [10 5 40 45] /AP << /N 7 0 R >> >>");
    Define(1, "<< /Subtype /Type1 /BaseFont /Helvetica >>");
    Define(2,
           "<</ShadingType 2 /Coords [0 0 60 50] /ColorSpace /DeviceRGB /Function "
           "<</FunctionType 2 /Domain [0 1] /N 1 /C0 [1 0 0] /C1 [0 0 1]>> >>");
    Resources =
        "/Font << /H 1 0 R >> /Shading << /Axial 2 0 R >> /Pattern << /P 3 0 R >> /XObject << /Masked 6 0 R "
        "/Form 4 0 R >> /ExtGState << /SM << /SMask << /S /Luminosity /G 4 0 R >> >> /Mul << /BM /Multiply "
        "/ca 0.7 >> /Scr << /BM /Screen >> >>";
    const std::map<std::string, std::string> pieces{
        {"tiling", "/Pattern cs /P scn 2 3 56 44 re f q 0.3 0.2 -0.2 0.3 0 0 cm /Pattern cs /P scn 0 0 200 200 re f Q"},
        {"soft mask", "/SM gs 1 0 0 rg 0 0 60 50 re f /Axial sh"},
        {"blend", "0 0 1 rg 0 0 60 25 re f /Mul gs 1 0 0 rg 10 5 40 40 re f /Scr gs 0 1 0 rg 0 20 60 10 re f"},
        {"masked image", "q 50 40 0 0 5 5 cm /Masked Do Q q 20 30 -10 25 30 8 cm /Masked Do Q"},
        {"stencil", "0 0 1 rg q 50 40 0 0 5 5 cm BI /IM true /W 8 /H 4 /BPC 1 /F /AHx ID F0A5C30F > EI Q"},
        {"text clip", "BT 7 Tr /H 40 Tf 3 10 Td (WM) Tj ET /Axial sh"},
        {"shading", "/Axial sh"},
        {"form", "/Form Do"},
    };
    for (const bool cairo : {false, true}) {
        Renderer.Destination = cairo ? rdCairoBitmap : rdBitmap;
        Renderer.SetCairoTarget(cairo ? "cairo.dll" : "");
        for (const auto& [name, content] : pieces) {
            SCOPED_TRACE(name + (cairo ? " cairo" : ""));
            ExpectSameInBands(content, {1, 7, 13, 64, 100});
        }
        SCOPED_TRACE(cairo ? "annotation cairo" : "annotation");
        // The annotation is given as an entry of the page, not in its content, so this covers what
        // is drawn after the content has ended.
        ExpectSameInBands("0.5 g 0 0 60 50 re f", {1, 9, 100}, "/Annots [8 0 R]");
    }
}

TEST_F(Bands, PagesOfARowOrAColumnOrBeyondAPaneShowNoSeam) {
    struct Case {
        int Width, Height, Dpi;
        std::initializer_list<int> Bands;
    };
    // Among these are pages of a single row, column or pixel, bands as high as the page, and a
    // last band much shorter than the rest: 17000 rows in bands of 16384 leave 616. At 1 dpi the
    // 700 by 500 page shrinks to 10 by 7 pixels.
    for (const Case& c : {Case{17000, 3, 72, {1, 2, 3}}, Case{3, 17000, 72, {1000, 16384, 16385}}, Case{1, 1, 72, {1}},
                          Case{1, 9, 72, {1, 4}}, Case{9, 1, 72, {1}}, Case{700, 500, 1, {1}}}) {
        Width = c.Width;
        Height = c.Height;
        Renderer.DPI = c.Dpi;
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        // A triangle over the upper left half and a line along its long side. The slanted edge
        // runs from corner to corner, so it passes through every band.
        ExpectSameInBands("0.2 0.4 0.9 rg 0 0 m " + std::to_string(c.Width) + " " + std::to_string(c.Height) + " l 0 " +
                              std::to_string(c.Height) + " l h f 0 g 1 w 0 0 m " + std::to_string(c.Width) + " " +
                              std::to_string(c.Height) + " l S",
                          c.Bands);
    }
}

// More calls than the least that a record may hold: the page is drawn whole, and given as one band.
TEST_F(Bands, APageThatOutgrowsItsRecordIsDrawnWholeAgain) {
    Width = 40;
    Height = 40;
    std::string content = "0.3 g ";
    // The squares run over a grid of 39 by 39 cells and start again after 1521, so the quarter of
    // a million fills add calls but, being opaque, no further change to the picture.
    for (int i = 0; i < 250'000; ++i)
        content += std::to_string(i % 39) + " " + std::to_string(i / 39 % 39) + " 1 1 re f ";
    Draw(content);
    const platform::TBitmap whole = Renderer.Bitmap();
    GatheredBands bands;
    Renderer.RenderBands(7, [&](const platform::TBitmap& band, int pageHeight) { bands.Add(band, pageHeight); });
    // Bands of 7 rows were asked for, yet the page comes as one band of its full height, so a
    // receiver has to accept a band taller than the height it requested.
    EXPECT_EQ(bands.Heights, std::vector<int>{whole.Height()});
    EXPECT_EQ(FirstDifference(bands.Page, whole), std::nullopt);
}

TEST(PrinterBoxes, StayApartAndMergeWithTheirNeighbours) {
    TPrinterBBoxArray boxes({100, 100});
    // The corners are put in order, rounded outwards and cut to the 100 by 100 page: 2.5 becomes
    // 2, 9.5 becomes 10, -4 becomes 0 and 120 becomes 100.
    EXPECT_EQ(boxes.AdjustBBox({120, 9.5, 2.5, -4}), (TRect{2, 0, 100, 10}));
    // A box wholly off the page counts as covered even while no box has been added.
    EXPECT_TRUE(boxes.IsBBoxInPrinterArray({-9, 0, -1, 9}));

    boxes.AddToPrinterBBoxArray({0, 0, 10, 10});
    boxes.AddToPrinterBBoxArray({11, 0, 20, 10});
    // The boxes stand one unit apart, from 10 to 11, and are still joined into one from 0 to 20.
    EXPECT_EQ(boxes.Boxes(), (std::vector<TRect>{{0, 0, 20, 10}}));
    boxes.AddToPrinterBBoxArray({15, 0, 18, 90});
    EXPECT_TRUE(boxes.IsBBoxInPrinterArray({1, 1, 14, 9}));
    // The tall box overlaps the wide one but is not merged with it. A merged box would reach from
    // 0 to 20 and down to 90 and would wrongly take in this one, which goes one unit below the
    // wide box.
    EXPECT_FALSE(boxes.IsBBoxInPrinterArray({1, 1, 14, 11}));
}

}  // namespace
}  // namespace quorio::pdf
