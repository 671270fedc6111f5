/*
 * Draws small shapes, patterns, images and groups through the canvas and compares the resulting
 * pixels with sketches of one letter per pixel. A Page ties a white bitmap to a canvas in the GDI+
 * model; tests switch it to the Cairo model, or get the plain GDI model by naming a library that
 * cannot be loaded. Painting follows one order: set the state, begin a path, add to it, then fill,
 * stroke or clip, which ends it. Further tests cover Cairo layers, file conversion, HTML5 output
 * and the binding of the graphics library's entry points.
 */
#include "pdf/canvas/drawing_canvas.h"

#include <gmock/gmock.h>

#include <array>

#include "base/files.h"
#include "codecs/tiff.h"
#include "pdf/canvas/cairo_layers.h"
#include "support/bitmaps.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;
using namespace platform;
using enum DEZORoredezModel;
using enum TPDFFillMode;

TPDFGenericShape Box(double left, double top, double right, double bottom) {
    TPDFGenericShape shape;
    shape.MoveTo(left, top);
    shape.AddLineToPath(right, top);
    shape.AddLineToPath(right, bottom);
    shape.AddLineToPath(left, bottom);
    shape.ClosePath();
    return shape;
}

// The canvas draws into the bitmap it was given by address, so Bitmap is declared first: it is
// built before Canvas and destroyed after it. A copied or moved Page would still draw into the old
// bitmap.
struct Page {
    Page(int width, int height, const TGDIPlusSettings& settings = {}) : Bitmap(WhitePage(width, height)) {
        Canvas.UseGDIPlusModel(&Bitmap, settings);
    }
    void BeginBox(double left, double right) {
        Canvas.BeginPath();
        Canvas.DrawShape(Box(left, 0, right, Bitmap.Height()), kIdentityXForm);
    }
    void FillBox(double left, double right, Argb colour) {
        Canvas.SetFillColor(ToColorRef(colour));
        BeginBox(left, right);
        Canvas.FillPath();
    }
    // The new clip is intersected with the one in force. NullPath then drops the path without
    // painting it, so that it does not join the next one.
    void ClipToBox(double left, double right) {
        BeginBox(left, right);
        Canvas.SetClippingPath(pfWinding);
        Canvas.NullPath();
    }
    // In a sketch '.' is white, '#' black and R, G and B the pure colours; '?' matches the blended
    // pixels in between.
    Sketch Drawn() const { return SketchOf(Bitmap); }

    TBitmap Bitmap;
    DEZORoredez Canvas;
};

MemoryStream FileOf(const Sketch& sketch) {
    return MemoryStream(EncodeImage(BitmapOf(sketch), ImageEncoder::Bmp));
}

TEST(DrawingCanvas, FillsByTheRuleAndWithAlpha) {
    // Both outlines run the same way round, so the middle pixel is wound twice: the winding rule
    // fills it and the alternate rule leaves a hole. The curve's control point lies on the line
    // between its ends, so its side is straight. An unknown mode fills like the alternate one.
    TPDFGenericShape ring = Box(0, 0, 3, 1);
    ring.MoveTo(1, 0);
    ring.AddLineToPath(2, 0);
    ring.AddQBezierToPath(2, 0.5, 2, 1);
    ring.AddLineToPath(1, 1);
    for (const auto& [mode, expected] : {std::pair{pfWinding, "###"}, {pfAlternate, "#.#"}, {pfUnknown, "#.#"}}) {
        Page page(3, 1);
        page.Canvas.SetFillMode(mode);
        page.Canvas.BeginPath();
        page.Canvas.DrawShape(ring, kIdentityXForm);
        page.Canvas.FillPath();
        EXPECT_EQ(page.Drawn(), Sketch{expected});
    }
    Page page(1, 1);
    page.Canvas.SetFillAlpha(0.5);
    page.FillBox(0, 1, kBlack);
    EXPECT_NEAR(RedOf(page.Bitmap.Pixel(0, 0)), 127, 1);
}

TEST(DrawingCanvas, ScalesStrokesAndNeverDrawsThemThinnerThanAPixel) {
    struct Case {
        double Width, Scale, Y;
        std::vector<double> Dashes;
        Sketch Expected;
    };
    // Pen and dashes are scaled together: 0.5 at scale 4 covers 2 rows, and a dash of 1 at scale 2
    // gives 2 pixels on and 2 off. Widths that come out below a pixel, even 0, draw one row, yet
    // the dashes keep their own lengths. Dashes that are all zero, or that include a negative one,
    // give a solid line.
    const Case cases[] = {
        {0.5, 4, 1, {}, {"######", "######"}},   {0.5, 1, 0.5, {}, {"######", "......"}},
        {0, 50, 0.5, {}, {"######", "......"}},  {9, 0, 0.5, {}, {"######", "......"}},
        {1, 2, 1, {1}, {"##..##", "##..##"}},    {0.01, 1, 0.5, {1, 2}, {"#..#..", "......"}},
        {2, 1, 1, {0, 0}, {"######", "######"}}, {2, 1, 1, {3, -1}, {"######", "######"}},
    };
    for (const Case& test : cases) {
        Page page(6, 2);
        // The transform applies to the pen and the dashes, not to the points, which are already in
        // device coordinates: even at scale 0 the line runs across all 6 pixels.
        page.Canvas.SetCurrentXForm(Scaling(test.Scale, test.Scale));
        page.Canvas.SetLineWidth(test.Width);
        page.Canvas.SetLineDash(test.Dashes, 0);
        page.Canvas.BeginPath();
        page.Canvas.MoveTo(0, test.Y);
        page.Canvas.AddLineToPath(6, test.Y);
        page.Canvas.StrokePath();
        EXPECT_EQ(page.Drawn(), test.Expected);
    }
}

// The pen is round in user space. A page transform that stretches one way more than another makes it an ellipse on
// the device, and so do a skew and a turn of such a transform; the dashes are measured in user space too. An ellipse
// thinner than a pixel across is widened to a pixel there, and stays as wide as it was along.
TEST(DrawingCanvas, StrokesWithThePenThatTheTransformShapes) {
    // The ink that crosses a line through the middle of the left side of the square, and through its top side.
    const auto sides = [](const TBitmap& page) {
        double left = 0;
        double top = 0;
        // Each pixel adds the share of it that is inked, so the sum is the stroke's width in
        // pixels even where its edges fall between pixels. Stopping at 20 keeps the opposite
        // sides, at 30, out of the sums.
        for (int i = 0; i < 20; ++i) {
            left += (255 - RedOf(page.Pixel(i, 20))) / 255.0;
            top += (255 - RedOf(page.Pixel(20, i))) / 255.0;
        }
        return std::pair{left, top};
    };
    const auto strokeSquare = [](DEZORoredez& canvas, const TPDFXForm& transform, double width) {
        canvas.SetCurrentXForm(transform);
        canvas.SetLineWidth(width);
        canvas.BeginPath();
        canvas.DrawShape(Box(10, 10, 30, 30), kIdentityXForm);
        canvas.StrokePath();
    };
    struct Case {
        const char* Name;
        TPDFXForm Transform;
        double Left, Top;
    };
    // The left figure is the pen's extent in x and the top one its extent in y. The turned
    // transform sends (x, y) to (-y, 4x), so a pen of 2 is 2 wide and 8 high. The skew sends x to
    // x + y, which makes the extent in x 2 * sqrt(1 + 1).
    const Case cases[] = {
        {"even", Scaling(2, -2), 4, 4},
        {"wide", Scaling(4, 1), 8, 2},
        {"tall", Scaling(1, 4), 2, 8},
        {"wide and turned", {0, 4, -1, 0, 0, 0}, 2, 8},
        {"skewed", {1, 0, 1, 1, 0, 0}, 2 * std::sqrt(2.0), 2},
        // No line is thinner than a pixel, and the pen is widened only across, where it would be.
        {"wide and thin", Scaling(4, 0.25), 8, 1},
        {"tall and thin", Scaling(0.25, 4), 1, 8},
        {"wide, thin and turned", {0, 4, -0.25, 0, 0, 0}, 1, 8},
        {"thin both ways", Scaling(0.4, 0.1), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Page page(40, 40);
        strokeSquare(page.Canvas, c.Transform, 2);
        const auto [left, top] = sides(page.Bitmap);
        EXPECT_NEAR(left, c.Left, 0.05);
        EXPECT_NEAR(top, c.Top, 0.05);
    }

    // A transform that is even but for a rounding error draws the very pixels of the even one.
    Page even(40, 40);
    strokeSquare(even.Canvas, Scaling(1.5, 1.5), 1.7);
    Page nearlyEven(40, 40);
    strokeSquare(nearlyEven.Canvas, {1.5, 1e-13, 0, 1.5 * (1 + 1e-12), 0, 0}, 1.7);
    const auto pixels = [](const TBitmap& page) {
        std::vector<Argb> all;
        for (int y = 0; y < page.Height(); ++y) {
            for (int x = 0; x < page.Width(); ++x) all.push_back(page.Pixel(x, y));
        }
        return all;
    };
    // Comparing inside EXPECT_TRUE keeps a failure from printing two lists of 1600 pixels.
    EXPECT_TRUE(pixels(even.Bitmap) == pixels(nearlyEven.Bitmap));

    // Dashes of 2 and 2 in user space, under a transform that stretches the vertical four times the horizontal.
    Page dashed(40, 40);
    dashed.Canvas.SetCurrentXForm(Scaling(1, 4));
    dashed.Canvas.SetLineWidth(2);
    dashed.Canvas.SetLineDash(std::array{2.0, 2.0}, 0);
    dashed.Canvas.BeginPath();
    dashed.Canvas.MoveTo(2, 4);
    dashed.Canvas.AddLineToPath(2, 36);
    dashed.Canvas.MoveTo(8, 20);
    dashed.Canvas.AddLineToPath(24, 20);
    dashed.Canvas.StrokePath();
    std::string down;
    std::string across;
    for (int i = 4; i < 36; ++i) down += RedOf(dashed.Bitmap.Pixel(2, i)) < 128 ? '#' : '.';
    for (int i = 8; i < 24; ++i) across += RedOf(dashed.Bitmap.Pixel(i, 20)) < 128 ? '#' : '.';
    // Two units are 2 * 4 = 8 pixels down the page but 2 pixels across it.
    EXPECT_EQ(down, "########........########........");
    EXPECT_EQ(across, "##..##..##..##..");
}

TEST(DrawingCanvas, SavesAndRestoresClipsAndForgetsEndedPaths) {
    Page page(6, 1);
    const ClipRegion whole = page.Canvas.GetCurrentClipRegion();
    page.ClipToBox(1, 5);
    const ClipRegion middle = page.Canvas.GetCurrentClipRegion();
    // This clip narrows the one in force to columns 1 and 2, so the red fill reaches just those.
    // Setting the saved region afterwards replaces the clip and opens columns 1 to 4 again.
    page.ClipToBox(0, 3);
    page.FillBox(0, 6, kRed);
    page.Canvas.SetClippingRegion(middle);
    page.FillBox(3, 6, kBlue);
    EXPECT_EQ(page.Drawn(), Sketch{".RRBB."});

    page.Canvas.SetClippingRegion(whole);
    // The last path has already been used up by a fill, so this call has no path to clip to and
    // must leave the whole page open. The green boxes at both ends show that it does.
    page.Canvas.SetClippingPath(pfWinding);
    page.Canvas.NullPath();
    page.FillBox(0, 1, kGreen);
    page.FillBox(5, 6, kGreen);
    page.Canvas.SetFillColor(0);
    // There is no path to fill here either. Had the last box been kept, column 5 would turn black.
    page.Canvas.FillPath();
    EXPECT_EQ(page.Drawn(), Sketch{"GRRBBG"});
}

TEST(DrawingCanvas, PlacesPatternsByTheirMatrixAndThenByTheirSpace) {
    const auto paint = [](const CanvasPattern& pattern) {
        Page page(8, 2);
        // The page transform must not reach the pattern: a scale of 50 would push it far off the
        // page.
        page.Canvas.SetCurrentXForm(Scaling(50, 50));
        page.Canvas.SetFillPattern(&pattern, {2, 0, 0, -1, 0, 2});
        page.Canvas.FillClippingPath();
        return page.Drawn();
    };
    CanvasPattern pattern;
    EXPECT_EQ(paint(pattern)[0], "........");

    pattern.PatternType = TEnginePatternType::ptAxial;
    // The matrix comes first: the axis from 0 to 2 moves to 1 to 3, and the space then doubles it
    // to columns 2 to 6. The other order would give 1 to 5. Beyond the ends, colour shows just on
    // the side that is extended.
    pattern.PatternMatrix = Translation(1, 0);
    pattern.AxisEnd = {2, 0};
    pattern.Stops = {kRed, kBlue};
    pattern.Extend = {true, false};
    EXPECT_EQ(paint(pattern)[0], R"(RR????..)");
    pattern.Extend = {false, true};
    EXPECT_EQ(paint(pattern)[0], R"(..????BB)");
    // A box cuts the shading, filled or stroked, in either model; what is painted next is not cut.
    pattern.ShadingBox = BoxF{0, 0, 1.5, 2};
    // The box ends at 1.5, which becomes (1.5 + 1) * 2 = 5, so columns 2 to 4 are painted and the
    // fourth shaded column is cut away.
    for (const bool cairo : {false, true}) {
        Page page(8, 2);
        if (cairo) {
            ASSERT_TRUE(page.Canvas.UseCairoModel(&page.Bitmap, "libcairo.so.2", true));
        }
        page.Canvas.SetCurrentXForm(Scaling(50, 50));
        page.Canvas.SetFillPattern(&pattern, {2, 0, 0, -1, 0, 2});
        page.Canvas.FillClippingPath();
        // Setting a plain colour drops the pattern together with its box, so column 7, outside the
        // box, can be painted.
        page.FillBox(7, 8, kGreen);
        EXPECT_EQ(page.Drawn()[0], R"(..???..G)") << cairo;
    }
    Page stroked(8, 2);
    ASSERT_TRUE(stroked.Canvas.UseCairoModel(&stroked.Bitmap, "libcairo.so.2", true));
    stroked.Canvas.SetCurrentXForm(kIdentityXForm);
    stroked.Canvas.SetStrokePattern(&pattern, {2, 0, 0, -1, 0, 2});
    stroked.Canvas.SetLineWidth(2);
    stroked.Canvas.BeginPath();
    stroked.Canvas.MoveTo(0, 1);
    stroked.Canvas.AddLineToPath(8, 1);
    stroked.Canvas.StrokePath();
    EXPECT_EQ(stroked.Drawn()[0], R"(..???...)");
    pattern.ShadingBox.reset();

    pattern.PatternType = TEnginePatternType::ptColorTile;
    pattern.Tile = std::make_shared<TBitmap>(BitmapOf({"RGB#", "#..."}));
    // The cell's origin lands at (0.5 + 1) * 2 = 3, so each copy starts with its R in columns 3
    // and 7, and the copies repeat to the left of the origin as well. A cell of 2 units covers 4
    // pixels, which shows the tile's pixels one to one.
    pattern.CellOrigin = {0.5, 0};
    pattern.CellWidth = pattern.CellHeight = 2;
    EXPECT_EQ(paint(pattern), (Sketch{"GB#RGB#R", "...#...#"}));
}

TEST(DrawingCanvas, FallsBackToGdiWhichNeitherClipsNorBlends) {
    TGDIPlusSettings settings;
    settings.FileName = "missing.dll";
    Page page(4, 1, settings);
    EXPECT_EQ(page.Canvas.Model(), pmGDI);
    EXPECT_FALSE(page.Canvas.HasGDIPlus());
    page.ClipToBox(0, 1);
    page.Canvas.SetFillAlpha(0.5);
    // Edges round to whole pixels, halves to the even one: 0.6 becomes 1 and 2.5 becomes 2, so one
    // pixel is filled. It is pure red and lies outside the box clipped to above, so neither the
    // alpha nor the clip has acted.
    page.FillBox(0.6, 2.5, kRed);
    // This model draws nothing for an image given by its corners, while DrawImage below does
    // paint, with 2.8 rounded to column 3.
    page.Canvas.DrawImagePoints(ImageCorners::OfRectangle(0, 0, 4, 1), BitmapOf({"#"}));
    page.Canvas.DrawImage(2.8, 0, 1, 1, BitmapOf({"G"}));
    EXPECT_EQ(page.Drawn(), Sketch{".R.G"});

    // Once set up for a metafile the canvas stays in the GDI model, even with settings that would
    // otherwise load the library.
    page.Canvas.SetupMetafile();
    page.Canvas.UseGDIPlusModel(&page.Bitmap, {});
    EXPECT_EQ(page.Canvas.Model(), pmGDI);
}

TEST(DrawingCanvas, ChoosesQualityModesFromTheSettings) {
    const auto imageModes = [](const TGDIPlusSettings& settings) {
        Page page(1, 1, settings);
        page.Canvas.SetGDIPlusImageMode();
        const QualityModes modes = page.Canvas.Graphics()->Quality;
        return std::array{int(modes.Smoothing), int(modes.Interpolation), int(modes.PixelOffset)};
    };
    EXPECT_EQ(imageModes({}), (std::array{3, 5, 4}));
    EXPECT_EQ(imageModes({.Smoothing = false}), (std::array{2, 4, 2}));
    // A pixel offset mode of 99 is not passed on but gives 2. While printing, in the next case,
    // the requested smoothing mode of 1 is overridden too.
    EXPECT_EQ(imageModes({.SmoothImages = true, .SmoothingMode = 1, .PixelOffsetMode = 99}), (std::array{1, 6, 2}));
    EXPECT_EQ(imageModes({.IsPrinting = true, .SmoothingMode = 1}), (std::array{2, 2, 2}));
}

TEST(DrawingCanvas, KeepsItsStateAndAttachesNoOutsideRenderer) {
    Page page(6, 2);
    // A refused model returns false and leaves the current one in use.
    EXPECT_FALSE(page.Canvas.UseRendererModel(&page.Bitmap, "renderer.dll"));
    EXPECT_FALSE(page.Canvas.UseRendererModelMemory(6, 2, "renderer.dll"));
    EXPECT_EQ(page.Canvas.Model(), pmGDIPlus);

    EXPECT_EQ(page.Canvas.GetDeviceContext(), 0U);
    page.Canvas.SetupDeviceContext(7);
    EXPECT_EQ(page.Canvas.GetDeviceContext(), 7U);

    page.Canvas.SetFastestMode();
    const QualityModes modes = page.Canvas.Graphics()->Quality;
    EXPECT_EQ((std::array{int(modes.Smoothing), int(modes.Interpolation), int(modes.PixelOffset)}),
              (std::array{int(SmoothingMode::None), int(InterpolationMode::Default), int(PixelOffsetMode::HighSpeed)}));
    EXPECT_EQ(page.Canvas.Graphics()->Compositing, CompositingMode::SourceCopy);

    CanvasPattern pattern;
    EXPECT_EQ(page.Canvas.FillPattern(), nullptr);
    page.Canvas.SetFillPattern(&pattern, kIdentityXForm);
    // The canvas holds the caller's pointer and not a copy, so a pattern has to outlive its use as
    // the fill.
    EXPECT_EQ(page.Canvas.FillPattern(), &pattern);
    page.Canvas.SetFillColor(0);
    EXPECT_EQ(page.Canvas.FillPattern(), nullptr);

    page.Canvas.SetLineWidth(0.5);
    EXPECT_EQ(page.Canvas.LineWidth(), 0.5);
    page.BeginBox(1, 3);
    // The box from (1, 0) to (3, 2) is reported with 0.5 added on every side, which is more than
    // half the line width of 0.5.
    EXPECT_EQ(page.Canvas.GetPathBounds(), (BoxF{0.5, -0.5, 3.5, 2.5}));
    page.Canvas.NullPath();

    Page lines(4, 3);
    lines.Canvas.SetStrokeColor(0, 0, 255);
    lines.Canvas.SetLineWidth(1);
    lines.Canvas.BeginPath();
    lines.Canvas.DrawShape(Box(0.5, 1.5, 3.5, 1.5), kIdentityXForm);
    lines.Canvas.StrokePath();
    // The box has no height and so strokes as a line along the middle of row 1. It starts and ends
    // halfway through a pixel, so just the two inner pixels are compared.
    EXPECT_EQ(lines.Drawn()[1].substr(1, 2), "BB");
}

TEST(DrawingCanvas, APrivateLibraryConvertsFilesUntilItIsReleased) {
    TGDIPlusSettings settings;
    settings.FileName = "missing.dll";
    Page page(1, 1, settings);
    ASSERT_EQ(page.Canvas.Model(), pmGDI);
    const ScratchFolder folder;
    const std::string input = folder.Write("in.bmp", FileOf({"RG#"}).Data());
    // Without a library a conversion reports failure by its result. The same call succeeds once
    // the private library is set up.
    EXPECT_FALSE(page.Canvas.ConvertFile(input, folder.Path("out.png"), ImageEncoder::Png));
    page.Canvas.SetupPrivateGDIPlus();
    ASSERT_TRUE(page.Canvas.HasGDIPlus());
    ASSERT_TRUE(page.Canvas.ConvertFile(input, folder.Path("out.png"), ImageEncoder::Png));
    const std::string output = ReadFile(folder.Path("out.png"));
    // A PNG file starts with a byte that is not a letter, followed by these three.
    EXPECT_EQ(output.substr(1, 3), "PNG");
    EXPECT_EQ(SketchOf(DecodeImage(output)), (Sketch{"RG#"}));
    EXPECT_FALSE(page.Canvas.ConvertFile(folder.Path("none.bmp"), folder.Path("out2.png"), ImageEncoder::Png));
    page.Canvas.ReleasePrivateGDIPlus();
    EXPECT_FALSE(page.Canvas.HasGDIPlus());

    // Drawing in the library's model needs the instance, which is kept.
    Page drawn(1, 1);
    drawn.Canvas.ReleasePrivateGDIPlus();
    EXPECT_TRUE(drawn.Canvas.HasGDIPlus());

    TGDIPlusSettings changed;
    changed.Smoothing = false;
    changed.SmoothingMode = 3;
    changed.FileName = "other.dll";
    // Initialising puts the defaults back over whatever the settings held.
    InitGDIPlusSettings(changed);
    EXPECT_TRUE(changed.Smoothing);
    EXPECT_EQ(changed.SmoothingMode, 0);
    EXPECT_EQ(changed.FileName, TGDIPlusSettings{}.FileName);
}

TEST(CairoLayers, SwitchSurfacesAndPunchOnlyWhileABackdropIsSet) {
    TBitmap bitmap = WhitePage(3, 2);
    const auto page = std::make_shared<Graphics>(&bitmap);
    CairoLayers layers(page);
    // NewCairoSurface makes a fresh layer current and returns the one it replaces, which the
    // caller keeps in order to go back. Removing the layer discards what it holds, so the red
    // never reaches the bitmap.
    const CairoSurface previous = layers.NewCairoSurface();
    EXPECT_EQ(previous, page);
    EXPECT_NE(&layers.Current(), page.get());
    layers.Current().Clear(kRed);
    layers.RemoveCairoSurface(previous);
    EXPECT_EQ(&layers.Current(), page.get());
    EXPECT_EQ(SketchOf(bitmap), (Sketch{"...", "..."}));

    layers.SetCairoBackdrop(CairoLayers::BackdropSource::White);
    ASSERT_NE(layers.Punch(), nullptr);
    layers.Punch()->Clear(kBlue);
    layers.CairoClearPunchSurface();
    EXPECT_EQ(layers.Punch()->Surface().Pixel(1, 1), kTransparent);
    layers.CancelCairoBackdrop();
    EXPECT_EQ(layers.Punch(), nullptr);
    // Clearing has to be accepted when no punch surface is left.
    layers.CairoClearPunchSurface();

    page->Clear(kGreen);
    const ScratchFolder folder;
    SaveCairoSurface(*page, folder.Path("corner.bmp"));
    const TBitmap corner = DecodeImage(ReadFile(folder.Path("corner.bmp")));
    // The saved picture is 200 pixels wide whatever the surface's size. The 3 by 2 page fills its
    // corner, and the rest is white.
    EXPECT_EQ(corner.Width(), 200);
    EXPECT_EQ(corner.Pixel(2, 1), kGreen);
    EXPECT_EQ(corner.Pixel(3, 0), kWhite);
}

TEST(DrawingCanvas, DrawsImageFiles) {
    MemoryStream pages;
    for (const char* colour : {"R", "G"}) {
        codecs::TiffWriteOptions options;
        options.Append = true;
        codecs::WriteTiffPage(pages, RowsOf(BitmapOf({colour})), options);
    }
    MemoryStream junk("\xFF\xD8 junk");
    MemoryStream wide = FileOf({"BR#"});
    Page page(8, 1);
    // Page numbers start at 1 while columns start at 0. The file has no third page, so column 2
    // stays white.
    for (const int number : {1, 2, 3}) page.Canvas.DrawAnyImage(number - 1, 0, 1, 1, pages, number, false);
    // The data opens with the two bytes that start a JPEG file but cannot be decoded, and drawing
    // it leaves the page unchanged without throwing.
    page.Canvas.DrawAnyImagePoints(ImageCorners::OfRectangle(0, 0, 8, 1), junk);
    // The source is limited to its first 2 by 1 pixels, B and R. The colour range from red to red
    // is left out, so column 3 turns blue and column 4 stays white.
    page.Canvas.DrawAnyImagePointsChroma(ImageCorners::OfRectangle(3, 0, 2, 1), wide, 2, 1, {kRed, kRed});
    page.Canvas.DrawTransparentImage(ImageCorners::OfRectangle(5, 0, 3, 1), wide, 0.5);
    EXPECT_EQ(page.Drawn(), Sketch{"RG.B.???"});
    EXPECT_EQ(page.Bitmap.Pixel(7, 0), MakeGrey(127));

    MemoryStream output;
    EXPECT_FALSE(page.Canvas.ConvertStream(junk, output, ImageEncoder::Png));
    // A conversion that fails must not leave part of a file in the output stream.
    EXPECT_EQ(output.Size(), 0);
    ASSERT_TRUE(page.Canvas.ConvertStreamToG4(wide, output));
    // Group 4 holds just black and white, and the blue and red pixels both come out black.
    EXPECT_EQ(SketchOf(DecodeImage(output.Data())), Sketch{"###"});
}

TEST(DrawingCanvas, FitsImagesToABoxAndOffersUprightOnesToThePrinter) {
    MemoryStream file = FileOf({"RG"});
    DEZORoredezImageAlign alignment;
    alignment.RotateMatchAspec = DEZORoredezRotateAspect::raAntiClockwise;
    alignment.SmallHorizontalAlignment = DEZORoredezHorzAlign::haCenter;
    alignment.SmallVerticalAlignment = DEZORoredezVertAlign::vaBottom;
    Page page(3, 4);
    // The wide image is turned anticlockwise to suit the tall box, which puts G above R. It is
    // smaller than the box and is not enlarged: it stands in the middle column, on the bottom two
    // rows.
    page.Canvas.DrawAnyImageAlign({0, 0, 3, 4}, {96, 96}, alignment, file);

    std::vector<TRect> printed;
    page.Canvas.SetImagePassThrough([&](const TBitmap&, const TRect& place, int) {
        printed.push_back(place);
        return true;
    });
    // The callback returns true, so the printer has taken the image and nothing is drawn on the
    // page. The next image has a negative width, which mirrors it; it is not offered and appears
    // on the page as GR.
    page.Canvas.DrawAnyImagePoints(ImageCorners::OfRectangle(0, 1, 2, 1), file);
    page.Canvas.DrawAnyImagePoints(ImageCorners::OfRectangle(2, 0, -2, 1), file);
    page.Canvas.SetFillAlpha(0.5);  // the printer would not fade it
    page.Canvas.DrawAnyImagePoints(ImageCorners::OfRectangle(0, 1, 2, 1), file);
    EXPECT_EQ(printed, (std::vector<TRect>{{0, 1, 2, 2}}));
    EXPECT_EQ(page.Drawn(), (Sketch{"GR.", "??.", ".G.", ".R."}));
}

TEST(DrawingCanvas, PlacesDirectCharactersByTheTextMatrix) {
    Page page(4, 1);
    // The glyph is 1000 units wide: 1000 * 0.002 + 1 = 3, so it covers columns 1 and 2. The
    // negative scale turns its height of 500 upwards from the baseline at 1, to 1 - 500 * 0.002 =
    // 0.
    page.Canvas.DrawDirectString([](char16_t) { return Box(0, 0, 1000, 500); }, u'a', {0.002, 0, 0, -0.002, 1, 1});
    EXPECT_EQ(page.Drawn(), Sketch{".##."});
}

TEST(DrawingCanvas, BlendsAndGroupsInTheCairoModel) {
    Page page(4, 1);
    EXPECT_FALSE(page.Canvas.UseCairoModel(&page.Bitmap, "other.dll", true));
    EXPECT_EQ(page.Canvas.Model(), pmGDIPlus);
    ASSERT_TRUE(page.Canvas.UseCairoModel(&page.Bitmap, "libcairo.so.2", true));
    page.Canvas.SaveState();
    page.ClipToBox(0, 2);
    page.FillBox(0, 4, kRed);
    page.Canvas.RestoreState();
    page.Canvas.BeginGroup();
    // Inside the group green simply covers blue; the blend mode acts once, when the group is laid
    // over the page. Green multiplied with the red in column 1 gives black, and with the white in
    // column 2 it stays green.
    page.FillBox(1, 3, kBlue);
    page.FillBox(1, 3, kGreen);
    page.Canvas.EndGroup(1, TPDFBlendMode::bmMultiply);
    EXPECT_EQ(page.Drawn(), Sketch{"R#G."});

    CairoLayers& layers = *page.Canvas.Layers();
    layers.SetCairoBackdrop(CairoLayers::BackdropSource::White);
    const CairoSurface previous = layers.NewCairoSurface();
    page.FillBox(1, 2, kBlue);
    // The argument is worked out first: it makes the page's surface current again and hands over
    // the layer, which is then drawn onto the page.
    layers.DrawIsolatedCairoSurface(*layers.SelectCairoSurface(previous));
    EXPECT_EQ(page.Drawn(), Sketch{"RBG."});
}

// A group is drawn on a layer of the rows that the clip shows, and laid over the page as a whole: where its shapes
// overlap, the page is no darker. Layers that would hold more than the page are not made.
TEST(DrawingCanvas, FadesAGroupAsAWholeInTheGdiPlusModel) {
    Page page(4, 3);
    page.Canvas.BeginPath();
    page.Canvas.DrawShape(Box(0, 1, 4, 2), kIdentityXForm);
    page.Canvas.SetClippingPath(pfWinding);
    page.Canvas.NullPath();
    ASSERT_TRUE(page.Canvas.BeginGroup());
    page.FillBox(0, 3, kBlack);
    page.FillBox(1, 4, kBlack);
    page.Canvas.EndGroup(0.5, TPDFBlendMode::bmMultiply);
    EXPECT_EQ(page.Drawn(), (Sketch{"....", "????", "...."}));
    // Fading each box by itself would leave the shared columns 1 and 2 near 64.
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(RedOf(page.Bitmap.Pixel(x, 1)), 128, 1) << x;

    Page whole(4, 1);
    ASSERT_TRUE(whole.Canvas.BeginGroup());
    // The open layer already holds as many pixels as the page, so a second one is refused. A
    // refused group is not open, and the single EndGroup below closes the first.
    EXPECT_FALSE(whole.Canvas.BeginGroup());
    whole.FillBox(0, 2, kBlack);
    whole.Canvas.EndGroup(1, TPDFBlendMode::bmNormal);
    EXPECT_EQ(whole.Drawn(), Sketch{"##.."});
}

// Each layer costs its pixels to make and to lay over the page. Thousands of groups that each reach across the page
// make layers for a bounded number of pages, and the rest are drawn straight on it; as many groups of a row each,
// whose layers together hold a few pages, are all drawn as wholes.
TEST(DrawingCanvas, BoundsThePixelsOfTheLayersOfAPage) {
    const auto groupsDrawnWhole = [](int rowsEach) {
        Page page(50, 100);
        const ClipRegion whole = page.Canvas.GetCurrentClipRegion();
        int made = 0;
        for (int i = 0; i < 2000; ++i) {
            // Clips only ever narrow, so each round has to start again from the whole page.
            page.Canvas.SetClippingRegion(whole);
            const int top = i % 100;
            page.Canvas.BeginPath();
            page.Canvas.DrawShape(Box(0, top, 50, std::min(top + rowsEach, 100)), kIdentityXForm);
            page.Canvas.SetClippingPath(pfWinding);
            page.Canvas.NullPath();
            if (!page.Canvas.BeginGroup()) continue;
            ++made;
            page.Canvas.EndGroup(0.5, TPDFBlendMode::bmNormal);
        }
        return made;
    };
    // A group of one row holds 50 pixels, so 2000 of them hold 100000, or 20 pages of 5000. In the
    // next call a group reaches from its top row down to the end of the page, and 2000 of them
    // would hold about 1010 pages.
    EXPECT_EQ(groupsDrawnWhole(1), 2000);
    EXPECT_LE(groupsDrawnWhole(100), 100);
}

// A quadratic curve becomes the cubic of the same shape, from where the last segment ended as it was given. The GDI
// model then rounds the cubic's three points, halves to the even neighbour, as it does those of any cubic.
TEST(DrawingCanvas, TurnsQuadraticCurvesIntoCubicOnes) {
    const auto curve = [](DEZORoredez& canvas, PointF start, PointF control, PointF end) {
        canvas.BeginPath();
        canvas.MoveTo(start.X, start.Y);
        canvas.AddQBezierToPath(control.X, control.Y, end.X, end.Y);
        const auto points = canvas.CurrentPath().Segments().Points();
        return std::vector<PointF>(points.begin(), points.end());
    };
    const auto near = [](PointF point) {
        using ::testing::DoubleNear, ::testing::Field;
        return AllOf(Field(&PointF::X, DoubleNear(point.X, 1e-9)), Field(&PointF::Y, DoubleNear(point.Y, 1e-9)));
    };
    const PointF start{0.4, 0.4};
    const PointF control{3.3, 6.3};
    const PointF end{4.4, 0.4};
    Page page(8, 8);
    for (const bool cairo : {false, true}) {
        if (cairo) {
            ASSERT_TRUE(page.Canvas.UseCairoModel(&page.Bitmap, "libcairo.so.2", true));
        }
        // Each inner point lies two thirds of the way from an end to the control point: 0.4 + 2 /
        // 3 * (3.3 - 0.4) = 7 / 3 from the start, and 4.4 + 2 / 3 * (3.3 - 4.4) = 11 / 3 from the
        // end.
        EXPECT_THAT(
            curve(page.Canvas, start, control, end),
            ::testing::ElementsAre(near(start), near({7.0 / 3, 13.0 / 3}), near({11.0 / 3, 13.0 / 3}), near(end)))
            << cairo;
    }

    TGDIPlusSettings gdi;
    gdi.FileName = "missing.dll";
    Page rounded(8, 8, gdi);
    ASSERT_EQ(rounded.Canvas.Model(), pmGDI);
    EXPECT_EQ(curve(rounded.Canvas, start, control, end), (std::vector<PointF>{{0, 0}, {2, 4}, {4, 4}, {4, 0}}));
    // Before rounding the cubic's points are (2.5, 1.5), (4.5, 2.5) and (6.5, 3). Rounding halves
    // upwards would give 3, 5 and 7 for x, not 2, 4 and 6.
    EXPECT_EQ(curve(rounded.Canvas, {0.5, 0}, {3.5, 2.25}, {6.5, 3}),
              (std::vector<PointF>{{0, 0}, {2, 2}, {4, 2}, {6, 3}}));
}

TEST(DrawingCanvas, WritesPathsAsHtml5) {
    TPDFGenericShape shape;
    shape.MoveTo(12.34567, 0);
    shape.AddQBezierToPath(2.5, 3, -1, 0.0001);
    shape.ClosePath();
    shape.StrokeAndFillPath();
    MemoryStream page;
    DEZORoredez canvas;
    canvas.UseHTML5Model(page);
    canvas.SetFillColor(255, 0, 10);
    canvas.BeginPath();
    canvas.DrawShape(shape, Translation(0, 10));
    canvas.FinishHTML5(30, 20);
    // Numbers are written with at most three decimals and no trailing zeros, so 10.0001 becomes
    // 10. The fill is written before the stroke, which therefore lies on top of it.
    EXPECT_THAT(page.Data(), ::testing::HasSubstr(
                                 "\"2d\");\r\nctx.beginPath();ctx.moveTo(12.346,10);ctx.quadraticCurveTo(2.5,13,-1,10);"
                                 "ctx.closePath();ctx.fillStyle = \"#FF000A\";ctx.fill();"
                                 "ctx.strokeStyle = \"#000000\";ctx.stroke();  }\r\n"));
    // The size is given only when the page is finished, so the canvas element comes after the
    // script that draws on it.
    EXPECT_THAT(page.Data(), ::testing::EndsWith("width=\"30\" height=\"20\"></canvas>\r\n</body></html>"));
}

TEST(GraphicsBinding, ReportsHowLoadingWent) {
    using enum TGDIPlusStatus;
    TEngineGDIPlus first;
    EXPECT_EQ(first.GDIPlusStatus(), gpUndefined);
    EXPECT_EQ(first.GDIPlusLoad("nothing.dll", true), gpMissing);
    EXPECT_EQ(first.GDIPlusStatus(), gpMissing);
    // An engine whose load has failed can try again, and an empty name loads the default library.
    ASSERT_EQ(first.GDIPlusLoad("", true), gpReady);
    EXPECT_EQ(first.GDIPlusStatus(), gpReady);
    EXPECT_FALSE(first.PiggyBack());
    ImageEncoder encoder{};
    // The look-up of an encoder's type is case-sensitive, unlike the library's name, which loads
    // below with other capitals.
    EXPECT_FALSE(first.GetEncoderClsid("image/BMP", encoder));
    EXPECT_TRUE(first.GetEncoderClsid("image/bmp", encoder));

    TEngineGDIPlus second;
    EXPECT_EQ(second.GDIPlusLoad("GdiPlus.dll", true), gpReady);
    EXPECT_TRUE(second.PiggyBack());
    TEngineGDIPlus byName;  // a later engine binds what a look-up of every name gives
    ASSERT_EQ(byName.Resolve(*FindLoadedModule("gdiplus.dll")), gpReady);
#define QUORIO_SAME(name) EXPECT_EQ(second.name, byName.name) << #name;
    // The list of entry points applies the macro to each name, so that every function the second
    // engine took over is compared with the one found by name.
    QUORIO_GRAPHICS_ENTRY_POINTS(QUORIO_SAME, QUORIO_SAME)
#undef QUORIO_SAME
    second.GDIPlusFree();
    // This is a copy, so erasing an entry does not affect the loaded library. One missing entry
    // makes the whole library incompatible, and an entry point can still be called afterwards: it
    // reports that it is not implemented.
    Module lacking = *FindLoadedModule("gdiplus.dll");
    lacking.erase("GdipFillPath");
    EXPECT_EQ(second.Resolve(lacking), gpIncompatible);
    EXPECT_EQ(second.GDIPlusStatus(), gpIncompatible);
    EXPECT_EQ(second.GdipInvertMatrix(), TGPStatus::gsNotImplemented);
}

}  // namespace
}  // namespace quorio::pdf
