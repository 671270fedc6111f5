/*
 * Checks what Graphics paints by reading back the pixels of small bitmaps. Most tests draw through
 * a Page, a white bitmap with a Graphics bound to it, and compare the result with a sketch of
 * letters, with colours worked out in the test from the source bits, or with a second rendering
 * that takes a simpler route. That second rendering may be an unclipped page, a plain path fill,
 * rows laid in advance, or Cairo driven directly on a copy of the same background. Equality is
 * asked where both routes should agree exactly, and a tolerance where resampling or edges may
 * differ slightly. Loops over whole pages use ASSERT so that the first wrong pixel ends the test
 * instead of flooding the log.
 */
#include "platform/graphics/graphics.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "platform/gdi/objects.h"
#include "support/bitmaps.h"

namespace quorio::platform {
namespace {

using namespace quorio::testing;
using enum BitmapFormat;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Bitmap has to stay declared before Draw: members are built in that order, and Draw is given the
// address of Bitmap. The quality is set here so that tests share it; with the half pixel offset,
// pixel x spans x to x + 1 and integer coordinates fall on pixel edges.
struct Page {
    Page(int width, int height) : Bitmap(WhitePage(width, height)), Draw(&Bitmap) {
        Draw.Quality = {SmoothingMode::AntiAlias, InterpolationMode::Bilinear, PixelOffsetMode::Half};
    }
    void Fill(const Path& path, const Brush& brush = kBlack) { Draw.FillPath(path, FillRule::Winding, brush); }
    // The rectangle reaches 100000 in both directions, beyond the widest page used here (40000),
    // so that the brush decides what shows, not the edge of the shape.
    void FillAll(const Brush& brush) { Fill(Path::Rectangle({0, 0, 1e5, 1e5}), brush); }

    TBitmap Bitmap;
    Graphics Draw;
};

// The first corner also goes through LineTo, which therefore has to start a figure on an empty
// path. The path is left open: a fill joins its ends, while a stroke gets a cap at both of them.
Path Polygon(std::initializer_list<PointF> corners) {
    Path path;
    for (const PointF corner : corners) path.LineTo(corner);
    return path;
}

TEST(Graphics, PlacesPicturesOfEveryFormatInEveryOrientation) {
    // A placement maps the unit square of the picture to the page: x' = a*x + c*y + dx and y' =
    // b*x + d*y + dy. In {0, 3, -2, 0, 2, 0} the picture's rows run down the page and its columns
    // run left from x = 2, so its first pixel, R, lands at column 1 of row 0, giving "#R.". The
    // last case starts at (-1, -1), which leaves just the second row's last two pixels on the
    // page.
    const std::pair<Matrix, Sketch> cases[] = {
        {{3, 0, 0, 2, 0, 0}, {"RGB", "#.#", "..."}},  {{-3, 0, 0, 2, 3, 1}, {"...", "BGR", "#.#"}},
        {{3, 0, 0, -2, 0, 2}, {"#.#", "RGB", "..."}}, {{0, 3, -2, 0, 2, 0}, {"#R.", ".G.", "#B."}},
        {{0, -3, 2, 0, 0, 3}, {"B#.", "G..", "R#."}}, {{3, 0, 0, 2, -1, -1}, {".#.", "...", "..."}},
    };
    for (const BitmapFormat format : {pf4bit, pf8bit, pf24bit, pf32bit}) {
        for (const auto& [placement, expected] : cases) {
            Page page(3, 3);
            page.Draw.DrawPicture(Picture(BitmapOf({"RGB", "#.#"}, format)), placement);
            EXPECT_EQ(SketchOf(page.Bitmap), expected);
        }
    }
}

TEST(Graphics, ReducesByAveragingEverySourcePixel) {
    TBitmap stripes(1200, 900, pf1bit);
    // Three bits in four are set, so the true average is 3/4 of 255, about 191. A reduction that
    // looked at a few neighbouring pixels instead of the whole area would land on other values.
    std::fill(stripes.Bytes().begin(), stripes.Bytes().end(), 0b11101110);
    for (const BitmapFormat format : {pf1bit, pf8bit, pf24bit}) {
        // At 300 a page pixel covers exactly 4 columns and 3 rows of the source. At 37 it covers
        // about 32.4 columns, so parts of pixels count too, which is one reason for the tolerance
        // of 7.
        for (const int size : {300, 37, 10}) {
            Page page(size, size);
            page.Draw.DrawPicture(Picture(stripes.Converted(format)), Scaling(size, size));
            for (int i = 0; i < size; ++i) ASSERT_NEAR(GreenOf(page.Bitmap.Pixel(i, i)), 191, 7) << size;
        }
    }
}

TEST(Graphics, KeepsAScanAtDeviceResolutionSharpAndEnlargesSmoothly) {
    TBitmap scan(300, 300, pf1bit);
    // The squares give an irregular pattern, so that a row or column shifted by one does not pass
    // for the right one.
    for (size_t i = 0; i < scan.Bytes().size(); ++i) scan.Bytes()[i] = static_cast<uint8_t>(i * i / 7);
    // Upright or upside down, in its own colours or others, and from any pixel of the scan onwards.
    struct Case {
        Matrix Placement;
        std::vector<Argb> Palette;
        int Left;
        bool Flipped;
    };
    // The sizes and offsets are slightly off whole pixels, as rounding in a document leaves them,
    // yet each page pixel must show one scan pixel unblended. Left is the scan column expected at
    // page column 0: an offset of -3.2 gives 3, and -13.4 gives 13.
    const Case cases[] = {
        {{300.3, 0, 0, 299.9, -3.2, 0.2}, {}, 3, false},
        {{300, 0, 0, -300, -8, 299.6}, {kRed, kBlue}, 8, true},
        {{300.4, 0, 0, 300, -13.4, 0}, {kGreen}, 13, false},
    };
    for (const auto& [placement, palette, left, flipped] : cases) {
        Page page(290, 300);
        Picture picture(scan);
        picture.Palette = palette;
        page.Draw.DrawPicture(picture, placement);
        // A palette may be shorter than the two values of a bit: with {kGreen} alone, 0 bits turn
        // green and 1 bits keep the scan's own colour. The leftmost pixel of a byte is its highest
        // bit, hence 7 - x % 8.
        const auto colour = [&, &palette = palette](int x, int y) {
            const int bit = scan.ScanLine(y)[x / 8] >> (7 - x % 8) & 1;
            return bit < std::ssize(palette) ? palette[bit] : scan.Pixel(x, y);
        };
        for (int y = 0; y < 300; ++y) {
            // With 13 columns cut off at the left, the scan ends at page column 287, before the
            // page does. The second condition stops there, since colour may not be asked for a
            // column beyond the scan.
            for (int x = 0; x < 290 && x + left < 300; ++x) {
                ASSERT_EQ(page.Bitmap.Pixel(x, y), colour(x + left, flipped ? 299 - y : y)) << x << ", " << y;
            }
        }
    }

    // In colour, or in bits whose first colour is white, as a fax's are.
    for (const BitmapFormat format : {pf24bit, pf1bit}) {
        Page enlarged(4, 1);
        enlarged.Draw.DrawPicture(Picture(BitmapOf({"#."}, format)), Scaling(4, 1));
        EXPECT_EQ(SketchOf(enlarged.Bitmap), Sketch{"#??."});
        // Page pixel 1 has its centre at 0.75 in source pixels, a quarter of the way from the
        // black centre at 0.5 to the white one at 1.5, so it is 255 / 4, rounded to 64. Pixel 2
        // sits three quarters of the way, at 191. The outer pixels lie beyond the source centres
        // and keep the pure end colours.
        EXPECT_EQ(enlarged.Bitmap.Pixel(1, 0), MakeGrey(64));
        EXPECT_EQ(enlarged.Bitmap.Pixel(2, 0), MakeGrey(191));
    }
}

// A scan at the resolution of the device is coloured pixel for pixel, whatever its palette, keys, mask, opacity, clip,
// orientation and position, and the bits that pad its rows never show.
TEST(Graphics, ColoursEveryPixelOfAScanAtDeviceResolutionFromItsPalette) {
    TBitmap scan(13, 7, pf1bit);
    // Thirteen columns leave three bits unused in the second byte of a row. This fills those as
    // well, so that padding drawn by mistake shows up as wrong pixels.
    for (size_t i = 0; i < scan.Bytes().size(); ++i) scan.Bytes()[i] = static_cast<uint8_t>(i * 37 + 0x5B);
    // Valid for columns 0 to 12 and rows 0 to 6 alone; the expectation below tests these ranges
    // before it calls this.
    const auto bitAt = [&](int column, int row) { return scan.ScanLine(row)[column / 8] >> (7 - column % 8) & 1; };
    static constexpr TRect kAll{0, 0, 20, 9};
    struct Case {
        std::vector<Argb> Palette;
        int Left = 0, Top = 0;
        bool Flipped = false, Mirrored = false, Masked = false;
        std::optional<ColourKey> Key;
        TRect Clip = kAll;
        uint8_t Opacity = kOpaque;
    };
    const Case cases[] = {
        {.Palette = {kBlack, kWhite}},
        {.Palette = {kWhite, kBlack}, .Left = 3, .Top = 1, .Flipped = true},
        {.Palette = {kRed, 0x800000FF}, .Left = 5, .Top = 2},
        {.Palette = {kRed, kBlue}, .Left = 1, .Key = ColourKey{kBlue, kBlue}},
        {.Palette = {kGreen, kBlack}, .Left = 2, .Top = 1, .Flipped = true, .Clip = {4, 2, 11, 6}},
        {.Palette = {kBlack, kWhite}, .Left = -6, .Top = -3},  // partly off the page
        {.Palette = {kBlue, kRed}, .Left = 9, .Top = 4, .Flipped = true},
        {.Palette = {kBlack, kWhite}, .Left = 2, .Top = 1, .Mirrored = true},
        {.Palette = {kRed, kBlack}, .Left = 4, .Top = 1, .Masked = true},
        {.Palette = {kBlack, kWhite}, .Left = 3, .Opacity = 128},
    };
    for (const Case& test : cases) {
        Page page(20, 9);
        page.Draw.IntersectClip(Path::Rectangle(ToBox(test.Clip)), FillRule::Winding);
        Picture picture(scan);
        picture.Palette = test.Palette;
        picture.Key = test.Key;
        picture.Mask = test.Masked ? &scan : nullptr;
        picture.Opacity = test.Opacity;
        // A mirrored or flipped picture has a negative scale and starts from its far edge, so it
        // covers the same 13 by 7 pixels from Left and Top as an upright one.
        page.Draw.DrawPicture(picture, {test.Mirrored ? -13.0 : 13.0, 0, 0, test.Flipped ? -7.0 : 7.0,
                                        test.Left + (test.Mirrored ? 13.0 : 0), test.Top + (test.Flipped ? 7.0 : 0)});
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 20; ++x) {
                // Undoes the placement. Mirrored with Left = 2, page column 2 shows scan column 12
                // and page column 14 shows scan column 0.
                const int column = test.Mirrored ? 12 - (x - test.Left) : x - test.Left;
                const int row = test.Flipped ? 6 - (y - test.Top) : y - test.Top;
                const TRect& clip = test.Clip;
                Argb expected = kWhite;
                // The range checks must come first, because bitAt reads the scan's memory. In the
                // masked case the scan serves as its own mask, so its 0 bits leave the page white
                // and their palette colour never appears.
                if (column >= 0 && column < 13 && row >= 0 && row < 7 && x >= clip.Left && x < clip.Right &&
                    y >= clip.Top && y < clip.Bottom && !(test.Masked && bitAt(column, row) == 0)) {
                    const Argb colour = test.Palette[bitAt(column, row)];
                    // The key is held against the colour the palette gives, not against the scan's
                    // own: with kBlue as the key, the bits that the palette turns blue disappear.
                    if (!test.Key || !test.Key->Matches(colour)) {
                        // Opacity scales the premultiplied colour, alpha included, before it is
                        // laid over white, so a translucent palette entry and a translucent
                        // picture follow the same arithmetic.
                        expected = Over(Scaled(Premultiplied(colour), test.Opacity), kWhite);
                    }
                }
                ASSERT_EQ(page.Bitmap.Pixel(x, y), expected) << x << ", " << y << " left " << test.Left;
            }
        }
    }
}

TEST(Graphics, LetsThePageShowThroughStencilsKeysAndMasks) {
    const TBitmap bits = BitmapOf({"#.#."}, pf1bit);
    const TBitmap colours = BitmapOf({"RBRB"});
    const TBitmap coarseMask = BitmapOf({".#"});
    Picture keyed(colours);
    // The key is a range for each channel: red from 250 to 255, green and blue from 0 to 9. Pure
    // red falls inside it and blue does not, so "RBRB" over green becomes "GBGB".
    keyed.Key = ColourKey{MakeArgb(250, 0, 0), MakeArgb(255, 9, 9)};
    Picture masked(colours);
    // The mask has half as many columns as the picture and is stretched over the same area: its
    // first pixel governs page pixels 0 and 1, its second pixels 2 and 3. White keeps the picture
    // and black hides it, unless reversed. The mask is held by pointer, so it must outlive these
    // pictures and their copies in cases.
    masked.Mask = &coarseMask;
    Picture reversed = masked;
    reversed.ReverseMask = true;
    const std::pair<Picture, std::string> cases[] = {
        {Picture::Stencil(bits, 1, kRed), "RGRG"}, {keyed, "GBGB"}, {masked, "RBGG"}, {reversed, "GGRB"}};
    for (const auto& [picture, expected] : cases) {
        Page page(4, 1);
        page.FillAll(kGreen);
        // Without interpolation the borders between mask pixels and between colours stay hard, so
        // each page pixel is either the picture's or the page's.
        page.Draw.Quality.Interpolation = InterpolationMode::NearestNeighbor;
        page.Draw.DrawPicture(picture, Scaling(4, 1));
        EXPECT_EQ(SketchOf(page.Bitmap), Sketch{expected});
    }
}

TEST(Graphics, DrawsSlantedPicturesAndHeedsClipPaths) {
    Page page(200, 200);
    page.Draw.IntersectClip(Polygon({{0, 0}, {300, 0}, {0, 300}}), FillRule::Winding);
    // The matrix turns the square into a diamond with corners (100, 0), (200, 100), (100, 200) and
    // (0, 100). The centre of the red quarter, at (0.25, 0.25), lands on (100, 50), which is
    // drawn[50][100] since a sketch is indexed by row first. Pixel (9, 9) lies outside the diamond
    // and stays white.
    page.Draw.DrawPicture(Picture(BitmapOf({"RG", "B#"})), {100, 100, -100, 100, 100, 0});
    const Sketch drawn = SketchOf(page.Bitmap);
    EXPECT_EQ((std::string{drawn[50][100], drawn[100][150], drawn[100][50], drawn[150][100], drawn[9][9]}), "RGB#.");

    page.Draw.DrawPicture(Picture(BitmapOf({"G"})), Scaling(200, 200));
    // The clip's slanted edge is the line x + y = 300. Here the sum is 290, inside; at (190, 190)
    // it is 380, outside, though the picture covers both.
    EXPECT_EQ(page.Bitmap.Pixel(100, 190), kGreen);
    EXPECT_EQ(page.Bitmap.Pixel(190, 190), kWhite);
}

// The rasteriser is spared the clip wherever a drawing cannot reach past it, so what reaches furthest is tried: a sharp
// miter and a square cap that cross the clip from paths inside it. Drawings inside the clip come out as they would
// without it; those that cross it leave everything outside alone, and their edges at the clip change by little.
TEST(Graphics, ARectangularClipCutsWhatCrossesItAndNothingElse) {
    const TRect clip{40, 30, 160, 120};
    const auto within = [](Page& page) {
        page.Draw.StrokePath(Polygon({{45, 34}, {150, 36}}), {3, LineCap::Round, LineJoin::Round, 1, {4, 2}, 0},
                             WithAlpha(kBlue, 150));
        page.Draw.StrokePath(Polygon({{60, 110}, {63, 80}, {66, 110}}), {2, LineCap::Square, LineJoin::Miter, 9, {}, 0},
                             kBlack);
        page.Fill(Polygon({{50.5, 50.25}, {140.75, 60}, {70, 100.5}}), WithAlpha(kGreen, 190));
        page.Fill(Path::Rectangle({120.5, 90.5, 150, 110}), Gradient{{120, 0}, {150, 0}, {kRed, kBlue}, true, true});
    };
    const auto crossing = [](Page& page) {
        // The path stays inside the clip but its miter does not. Half the angle at the tip is
        // atan(13 / 50), so the miter reaches about 3.97 half widths of 2, or 7.9 pixels, above y
        // = 36, to about 28, past the clip's top at 30.
        page.Draw.StrokePath(Polygon({{70, 86}, {83, 36}, {96, 86}}), {4, LineCap::Flat, LineJoin::Miter, 10, {}, 0},
                             kBlack);
        // A square cap adds half the pen's width: from y = 32 it reaches 3 pixels up to 29, one
        // row past the clip.
        page.Draw.StrokePath(Polygon({{100, 32}, {100, 60}}), {6, LineCap::Square, LineJoin::Miter, 1, {}, 0}, kRed);
        page.Fill(Polygon({{150, 20}, {190, 80}, {120, 130}}), WithAlpha(kRed, 120));
        page.Draw.StrokePath(Polygon({{10, 10}, {190, 140}}), {2.5, LineCap::Flat, LineJoin::Miter, 4, {}, 0}, kBlack);
        page.FillAll(Gradient{{0, 0}, {200, 0}, {WithAlpha(kRed, 60), WithAlpha(kBlue, 60)}, true, true});
    };
    for (const bool crosses : {false, true}) {
        Page clipped(200, 150);
        clipped.Draw.SetClip({clip, nullptr});
        Page free(200, 150);
        for (Page* page : {&clipped, &free}) {
            page->Bitmap.LayRows(0, 150);  // so that nothing drawn outside the clip could be covered up
            crosses ? crossing(*page) : within(*page);
        }
        // Counts painted pixels on the unclipped page, so that two blank pages cannot pass as
        // equal.
        int inked = 0;
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Argb drawn = clipped.Bitmap.Pixel(x, y);
                const Argb expected = free.Bitmap.Pixel(x, y);
                inked += expected != kWhite;
                if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) {
                    ASSERT_EQ(drawn, kWhite) << x << ", " << y;
                } else if (!crosses) {
                    ASSERT_EQ(drawn, expected) << x << ", " << y;
                } else {
                    for (const auto channel : {RedOf, GreenOf, BlueOf})
                        ASSERT_NEAR(channel(drawn), channel(expected), 16) << x << ", " << y;
                }
            }
        }
        EXPECT_GT(inked, 1000) << crosses;
    }
}

// Translucent colours are blended outside Cairo, by a loop that has a vector clone, so the pixels are held against
// Cairo's own: shapes of every width, thin ones, curves, strokes, shapes that leave the page or cross the clip, and
// levels of alpha from the faintest to the nearly opaque, over a background of every level, opaque or itself
// translucent, as a group's is. That loop knows only the
// plain blend under a rectangular clip, so other blend modes, copying and clip paths must still come out as Cairo's.
TEST(Graphics, BlendsTranslucentColoursAsCairoDoes) {
    constexpr int kWidth = 203, kHeight = 61;
    const auto background = [](bool translucent) {
        TBitmap page(kWidth, kHeight, pf32bit, translucent ? AlphaFormat::Premultiplied : AlphaFormat::Ignored);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int alpha = translucent ? (x * 7 + y * 3) % 256 : kOpaque;
                // Levels are scaled by alpha because the translucent background is premultiplied,
                // where no channel may exceed alpha. A value of 300 wraps to 44, and at alpha 128
                // becomes 22.
                const auto level = [&](int value) { return static_cast<uint8_t>(value % 256 * alpha / kOpaque); };
                page.Pixels(y)[x] = WithAlpha(MakeArgb(level(x * 5), level(y * 4), level((x + y) * 3)), alpha);
            }
        }
        return page;
    };
    struct Shape {
        std::vector<PointF> Corners;
        double PenWidth;  ///< 0 to fill
    };
    const Shape shapes[] = {{{{3.3, 2.7}, {200.6, 9.1}, {90.2, 58.8}}, 0},
                            {{{-20, -5}, {40.5, 12.25}, {10, 70}}, 0},
                            {{{150.1, 40.3}, {230, 45}, {190, 70}}, 0},
                            {{{20.2, 30.1}, {180.9, 31.4}, {181, 31.9}}, 0},
                            {{{5.5, 50.5}, {60.2, 20.7}, {120.4, 55.1}, {199.3, 3.3}}, 2.6},
                            {{{100.5, 1.5}, {101.5, 59.5}}, 0.9}};
    struct Target {
        TRect Clip;
        bool Translucent;
    };
    const Target targets[] = {{{0, 0, kWidth, kHeight}, false}, {{30, 10, 170, 50}, false}, {{30, 10, 170, 50}, true}};
    struct Mode {
        BlendMode Blend;
        CompositingMode Compositing;
        cairo_operator_t Operator;
        bool ClipsToPath;
    };
    // Each row pairs the settings of Graphics with the Cairo operator that should give the same
    // pixels. The first is the plain blend; the others are the ways past it: another blend mode,
    // copying, and a clip path.
    const Mode modes[] = {{BlendMode::bmNormal, CompositingMode::SourceOver, CAIRO_OPERATOR_OVER, false},
                          {BlendMode::bmMultiply, CompositingMode::SourceOver, CAIRO_OPERATOR_MULTIPLY, false},
                          {BlendMode::bmNormal, CompositingMode::SourceCopy, CAIRO_OPERATOR_SOURCE, false},
                          {BlendMode::bmNormal, CompositingMode::SourceOver, CAIRO_OPERATOR_OVER, true}};
    const Path clipPath = Polygon({{10.3, 5.6}, {195.2, 20.1}, {60.7, 58.4}});
    for (const Argb colour : {WithAlpha(kBlue, 1), WithAlpha(MakeArgb(200, 30, 90), 77),
                              WithAlpha(MakeArgb(13, 250, 128), 128), WithAlpha(kBlack, 254)}) {
        for (const Mode& mode : modes) {
            for (const auto& [clip, translucent] : targets) {
                for (const Shape& shape : shapes) {
                    TBitmap drawn = background(translucent);
                    {
                        // The inner scope ends this Graphics before the bitmap is compared, so
                        // whatever it does on destruction has been done by then.
                        Graphics graphics(&drawn);
                        graphics.Quality = {SmoothingMode::AntiAlias, InterpolationMode::Bilinear,
                                            PixelOffsetMode::Half};
                        graphics.Blend = mode.Blend;
                        graphics.Compositing = mode.Compositing;
                        graphics.SetClip({clip, nullptr});
                        if (mode.ClipsToPath) graphics.IntersectClip(clipPath, FillRule::Winding);
                        Path path;
                        for (const PointF corner : shape.Corners) path.LineTo(corner);
                        if (shape.PenWidth == 0) {
                            path.Close();
                            graphics.FillPath(path, FillRule::Winding, colour);
                        } else {
                            graphics.StrokePath(path, {shape.PenWidth, LineCap::Round, LineJoin::Miter, 10, {}, 0},
                                                colour);
                        }
                    }
                    TBitmap expected = background(translucent);
                    // Cairo draws straight into the memory of expected and does not own it, so the
                    // bitmap must outlive the surface. Both formats are 32 bits a pixel; ARGB32
                    // takes premultiplied colour, as the translucent background holds, and RGB24
                    // ignores the top byte.
                    cairo_surface_t* surface = cairo_image_surface_create_for_data(
                        expected.ScanLine(0).data(), translucent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, kWidth,
                        kHeight, static_cast<int>(expected.Stride()));
                    cairo_t* cairo = cairo_create(surface);
                    cairo_rectangle(cairo, clip.Left, clip.Top, HalfOpenWidth(clip), HalfOpenHeight(clip));
                    // cairo_clip intersects with the clip in force and also empties the current
                    // path. The next cairo_line_to therefore starts a new path, as there is no
                    // current point, and no cairo_move_to is needed.
                    cairo_clip(cairo);
                    if (mode.ClipsToPath) {
                        // The edge of a clip path is hard: a pixel is in or out. Antialiasing is
                        // turned off for the clip alone and put back before the shape, whose edges
                        // have to be smooth for the comparison to hold.
                        cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
                        for (const PointF corner : clipPath.Points()) cairo_line_to(cairo, corner.X, corner.Y);
                        cairo_clip(cairo);
                        cairo_set_antialias(cairo, CAIRO_ANTIALIAS_DEFAULT);
                    }
                    cairo_set_operator(cairo, mode.Operator);
                    for (const PointF corner : shape.Corners) cairo_line_to(cairo, corner.X, corner.Y);
                    cairo_set_source_rgba(cairo, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0,
                                          AlphaOf(colour) / 255.0);
                    if (shape.PenWidth == 0) {
                        cairo_close_path(cairo);
                        cairo_fill(cairo);
                    } else {
                        // Join and miter limit are left at Cairo's defaults, a miter with limit
                        // 10, which are the values given to StrokePath above. The cap has to be
                        // set, as Cairo's default is a flat one.
                        cairo_set_line_width(cairo, shape.PenWidth);
                        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
                        cairo_stroke(cairo);
                    }
                    cairo_destroy(cairo);
                    cairo_surface_destroy(surface);
                    for (int y = 0; y < kHeight; ++y) {
                        for (int x = 0; x < kWidth; ++x) {
                            // On an opaque page the top byte carries no meaning for RGB24 and is
                            // masked out; on a translucent one it is the resulting alpha and has
                            // to match too.
                            const Argb compared =
                                translucent ? 0xFFFFFFFF : 0x00FFFFFF;  // all four levels, as they are kept
                            ASSERT_EQ(drawn.Pixels(y)[x] & compared, expected.Pixels(y)[x] & compared)
                                << x << ", " << y << " in " << AlphaOf(colour) << " " << shape.Corners.size() << " "
                                << static_cast<int>(mode.Operator);
                        }
                    }
                }
            }
        }
    }
}

TEST(Graphics, ABadDrawingCostsOnlyItself) {
    const TBitmap image = BitmapOf({"RG", "B#"});
    Page page(20, 20);
    // A billion units long, so that a dash of 1e-9 would mean some 1e18 dashes: the stroke has to
    // return without walking through them.
    const Path line = Polygon({{0, 1}, {1e9, 3}});
    // Each value serves in turn as coordinate, pen width, miter limit, dash, scale and offset.
    // Zero makes matrices that cannot be inverted, the tiny values nearly do, and the huge ones
    // leave the range a rasteriser can hold.
    for (const double bad : {kNaN, kInfinity, -1.0, 0.0, 1e-300, 1e-9, 1e12, 1e90, 1e300}) {
        Path curve = Polygon({{bad, 0}, {5, bad}});
        curve.CurveTo({-bad, bad}, {bad, 3}, {4, 4});
        page.Fill(curve);
        page.Draw.StrokePath(curve, {}, kBlack);
        page.Draw.StrokePath(line, {1, LineCap::Round, LineJoin::Round, 10, {bad, bad}, bad}, kBlack);
        page.Draw.StrokePath(curve, {bad, LineCap::Square, LineJoin::Miter, bad, {}, 0}, kBlack);
        for (const Matrix& matrix : {Scaling(bad, bad), Scaling(bad, 9), Matrix{bad, bad, -bad, bad, 1, 1},
                                     Matrix{9, 1, 2, 9, bad, 0}, Matrix{bad, 0, 0, bad, -bad / 2, -bad / 2}}) {
            page.Draw.DrawPicture(Picture(image), matrix);
            page.FillAll(Texture{std::make_shared<TBitmap>(image), matrix});
            page.FillAll(Gradient{{0, 0}, {1, 0}, {kRed, kBlue}, true, true, matrix});
            const PlacedOutline glyph{std::make_shared<Path>(Path::Rectangle({0, 0, 1, 1})), matrix};
            page.Draw.FillOutlines({&glyph, 1}, FillRule::Winding, kBlack);
        }
        // Whatever the bad drawings painted is wiped, so the check concerns what they may have
        // left behind in the Graphics. The plain triangle afterwards must still come out, and (5,
        // 5) lies well inside it.
        page.Draw.Clear(kWhite);
        page.Fill(Polygon({{0, 0}, {20, 0}, {0, 20}}), kGreen);
        EXPECT_EQ(page.Bitmap.Pixel(5, 5), kGreen) << bad;
    }
}

// An enumeration holds any number of its type, so a blend mode, cap or join beyond its list must still draw: as the
// first, and without harm to the drawings that follow.
TEST(Graphics, DrawsAModeCapOrJoinBeyondItsListAsTheFirst) {
    const auto draw = [](Page& page, BlendMode blend, LineCap cap, LineJoin join) {
        page.Draw.IntersectClip(Polygon({{2, 2}, {58, 6}, {30, 38}}), FillRule::Winding);
        page.Draw.Blend = blend;
        page.Fill(Polygon({{5.5, 4.25}, {50.75, 20}, {12, 35.5}}), WithAlpha(kRed, 120));
        page.Draw.StrokePath(Polygon({{8, 30}, {30, 5}, {52, 30}}), {7, cap, join, 10, {}, 0}, kBlue);
        // The last triangle is drawn with the ordinary mode on the same Graphics, so an error or a
        // setting left over from the odd values would show in it.
        page.Draw.Blend = BlendMode::bmNormal;
        page.Fill(Polygon({{20, 10}, {40, 10}, {30, 30}}), WithAlpha(kGreen, 200));
    };
    Page first(60, 40);
    draw(first, BlendMode::bmNormal, LineCap::Flat, LineJoin::Miter);
    Page beyond(60, 40);
    draw(beyond, static_cast<BlendMode>(200), static_cast<LineCap>(3), static_cast<LineJoin>(255));
    int inked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            ASSERT_EQ(beyond.Bitmap.Pixel(x, y), first.Bitmap.Pixel(x, y)) << x << ", " << y;
            inked += first.Bitmap.Pixel(x, y) != kWhite;
        }
    }
    EXPECT_GT(inked, 300);
}

TEST(Graphics, KeepsTheCourseOfFarReachingPathsOnSurfacesOfAnyWidth) {
    Page page(40000, 20);
    // The closing edge runs at 45 degrees through (35000, 0), so in row 10 it crosses near x =
    // 35010: pixel 35012 is inside and 35008 outside. The corners are far too distant to rasterise
    // as they are, and pulling each one in separately would tilt the edge and move this crossing.
    page.Fill(Polygon({{35000 - 1e9, -1e9}, {1e12, -1e9}, {35000 + 1e9, 1e9}}));
    EXPECT_EQ(page.Bitmap.Pixel(35012, 10), kBlack);
    EXPECT_EQ(page.Bitmap.Pixel(35008, 10), kWhite);
    EXPECT_EQ(page.Bitmap.Pixel(100, 10), kWhite);

    // Both stops are red, so the two neighbouring pixels on either side of 16384, which is 2 to
    // the 14th, must be the same. The gradient is not extended past its ends, which leaves 17001
    // white.
    page.FillAll(Gradient{{16000, 0}, {17000, 0}, {kRed, kRed}, false, false});
    EXPECT_EQ(page.Bitmap.Pixel(16383, 0), kRed);
    EXPECT_EQ(page.Bitmap.Pixel(16384, 0), kRed);
    EXPECT_EQ(page.Bitmap.Pixel(17001, 0), kWhite);
}

TEST(Graphics, CachedGlyphsLookLikeTheirOutlines) {
    const auto outline = std::make_shared<Path>(Polygon({{0, 0}, {900, 100}, {300, 700}}));
    Page cached(60, 14);
    Page plain(60, 14);
    // The positions differ in their fractions of a pixel, and the first and last glyphs hang over
    // the left and right edges of the page, so a mask has to be cut at both sides.
    for (const double x : {-3.6, 10.25, 20.5, 30.75, 41.0, 55.25}) {
        const PlacedOutline glyph{outline, {0.01, 0, 0, -0.01, x, 10}};
        cached.Draw.FillOutlines({&glyph, 1}, FillRule::Winding, WithAlpha(kBlue, 200));
        Path path;
        path.Append(*outline, glyph.ToDevice);
        plain.Fill(path, WithAlpha(kBlue, 200));
    }
    // Makes sure that a glyph was drawn at all: this pixel is inside the second one, where blue at
    // alpha 200 over white leaves a red level of 255 - 200 = 55.
    EXPECT_LT(RedOf(cached.Bitmap.Pixel(14, 7)), 60);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 60; ++x) ASSERT_NEAR(RedOf(cached.Bitmap.Pixel(x, y)), RedOf(plain.Bitmap.Pixel(x, y)), 12);
    }
}

TEST(Graphics, KeepsTheMasksOfOneOutlineApartByTransformAndRuleWhileItsCacheFillsUp) {
    // A star that crosses itself: the winding rule fills its middle, the alternate rule leaves it empty.
    Path points;
    for (int corner = 0; corner < 5; ++corner) {
        const double angle = corner * 4 * std::numbers::pi / 5;
        points.LineTo({500 + 500 * std::sin(angle), 500 - 500 * std::cos(angle)});
    }
    const auto star = std::make_shared<Path>(points);
    // The same star at another size, mirrored, turned, slanted along either axis, and last with a
    // scale that differs from the first by a mere 1e-9. A mask reused for the wrong one of these
    // would show as different pixels.
    const Matrix shapes[] = {{0.02, 0, 0, -0.02, 0, 0},       {0.03, 0, 0, -0.03, 0, 0},
                             {-0.02, 0, 0, -0.02, 0, 0},      {0, 0.02, 0.02, 0, 0, 0},
                             {0.02, 0.006, 0, -0.02, 0, 0},   {0.02, 0, 0.006, -0.02, 0, 0},
                             {0.02, 0, 0, -0.02 + 1e-9, 0, 0}};
    const auto drawAll = [&](Page& page, const std::shared_ptr<GlyphCache>& shared) {
        for (size_t shape = 0; shape < std::size(shapes); ++shape) {
            for (const FillRule rule : {FillRule::Winding, FillRule::Alternate}) {
                Matrix placed = shapes[shape];
                placed.eDx = 12.25 + 40 * static_cast<double>(shape);
                placed.eDy = rule == FillRule::Winding ? 25 : 60;
                const PlacedOutline glyph{star, placed};
                // Without a shared cache each glyph gets a fresh one, so nothing can be reused and
                // the page serves as the reference.
                page.Draw.ShareGlyphs(shared ? shared : std::make_shared<GlyphCache>());
                page.Draw.FillOutlines({&glyph, 1}, rule, kBlack);
            }
        }
    };
    Page alone(300, 80);
    drawAll(alone, nullptr);
    ASSERT_LT(RedOf(alone.Bitmap.Pixel(22, 15)), 60);  // the middle of the first star, filled
    ASSERT_EQ(alone.Bitmap.Pixel(22, 50), kWhite);     // and left empty

    // Between two rounds, enough large glyphs to pass the cache's bound on its memory, which makes it start again.
    const auto glyphs = std::make_shared<GlyphCache>();
    Page aside(8, 8);
    aside.Draw.ShareGlyphs(glyphs);
    for (int round = 0; round < 2; ++round) {
        Page shared(300, 80);
        drawAll(shared, glyphs);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 300; ++x) {
                ASSERT_EQ(shared.Bitmap.Pixel(x, y), alone.Bitmap.Pixel(x, y)) << round << ": " << x << ", " << y;
            }
        }
        // The horizontal scale grows from 0.2 to about 0.29 in steps, so no two of these stars
        // have the same transform and none can use another's mask. The second round then draws
        // with a cache that has been through this.
        for (int size = 0; size < 600; ++size) {
            const PlacedOutline large{star, {0.2 + size * 1.5e-4, 0, 0, 0.2, 0, 0}};
            aside.Draw.FillOutlines({&large, 1}, FillRule::Winding, kBlack);
        }
    }
}

// Waiting rows are laid in stretches: a stretch stops at a row drawn on, which keeps what was drawn, and at the end
// of what was asked for, below which rows still wait; a fill whose four bytes differ is laid as well as white.
TEST(Graphics, LaysWaitingRowsInStretchesUpToDrawnRows) {
    constexpr int kWidth = 37, kHeight = 50;
    constexpr Argb kMark = 0xFF102030;
    const int drawn[] = {0, 7, 8, 15, 30, 49};
    // The ranges start above the bitmap, overlap each other, and end below it, so they have to be
    // cut to rows 0 to 49. Row 30 lies in none of them and is laid only by being drawn on.
    const std::pair<int, int> asked[] = {{-3, 2}, {5, 12}, {11, 20}, {44, 60}};
    for (const Argb fill : {kWhite, Argb{0xFF336699}, Argb{0x80402010}}) {
        TBitmap page(kWidth, kHeight, BitmapFormat::pf32bit);
        page.Fill(fill);
        // Asking a writable bitmap for the pixels of a waiting row lays its fill first, so the
        // rest of the row has the fill's colour around the mark.
        for (const int y : drawn) page.Pixels(y)[y % kWidth] = kMark;
        for (const auto& [top, bottom] : asked) page.LayRows(top, bottom);
        std::vector<bool> laid(kHeight);
        for (const int y : drawn) laid[y] = true;
        for (const auto& [top, bottom] : asked) {
            for (int y = std::max(top, 0); y < std::min(bottom, kHeight); ++y) laid[y] = true;
        }
        for (int y = 0; y < kHeight; ++y) {
            EXPECT_EQ(page.WaitingFill(y).has_value(), !laid[y]) << fill << " row " << y;
            // A waiting row must be skipped: reading it through Pixels would lay it.
            if (!laid[y]) continue;
            const auto pixels = page.Pixels(y);  // lays no row that was laid already
            for (int x = 0; x < kWidth; ++x) {
                const bool marked =
                    std::find(std::begin(drawn), std::end(drawn), y) != std::end(drawn) && x == y % kWidth;
                ASSERT_EQ(pixels[x], marked ? kMark : fill) << fill << " at " << x << ", " << y;
            }
        }
    }
}

TEST(Graphics, DrawsOnRowsThatStillWaitForTheirFillAsOnLaidOnes) {
    constexpr int kWidth = 300, kHeight = 200;
    const auto draw = [](bool laysFirst) {
        Page page(kWidth, kHeight);  // its memory is black until a row is laid white
        if (laysFirst) page.Bitmap.LayRows(0, kHeight);
        Pen pen;
        pen.Width = 3;
        page.Draw.StrokePath(Polygon({{10, 10.5}, {120, 30}}), pen, kBlack);
        Pen sharp;  // its miter reaches far past the corners of its path
        sharp.Width = 2;
        // The tip's miter is about 13.4 times the pen's width, under this limit, so it is kept and
        // rises some 13 pixels above y = 60. Those rows have to be laid although the path itself
        // does not touch them.
        sharp.MiterLimit = 20;
        page.Draw.StrokePath(Polygon({{60, 100}, {63, 60}, {66, 100}}), sharp, kBlack);
        page.Fill(Polygon({{200, 40}, {290, 60}, {210, 70}}), kBlue);
        page.Draw.DrawPicture(Picture(BitmapOf({"RG", "B#"})), {20, 0, 0, 20, 30.5, 80});
        page.Draw.DrawPicture(Picture(BitmapOf({"RG", "B#"})), {30, 30, -30, 30, 150, 100});
        const TBitmap green = BitmapOf({"G"});
        Picture faint(green);
        faint.Opacity = 100;
        page.Draw.DrawPicture(faint, {40, 0, 0, 10, 100, 140});
        const PlacedOutline glyph{std::make_shared<Path>(Polygon({{0, 0}, {900, 100}, {300, 700}})),
                                  {0.02, 0, 0, -0.02, 250.25, 170}};
        page.Draw.FillOutlines({&glyph, 1}, FillRule::Winding, kBlack);
        // The page's own colour, on rows that wait for it, over ink, and in tints that blending would change.
        page.Fill(Polygon({{10.5, 180.25}, {290, 181}, {280, 196.5}}), kWhite);
        page.Fill(Polygon({{100.5, 20.25}, {130, 21}, {110, 40.5}}), kWhite);
        page.Fill(Polygon({{12.5, 186.25}, {60, 187}, {20, 195.5}}), MakeArgb(255, 254, 255));
        page.Fill(Polygon({{70.5, 190.25}, {120, 191}, {80, 197.5}}), WithAlpha(kWhite, 200));
        page.Draw.Blend = BlendMode::bmDifference;  // white on white turns black
        page.Fill(Polygon({{150.5, 174.25}, {200, 175}, {170, 178.5}}), kWhite);
        page.Draw.Blend = BlendMode::bmNormal;
        // Bitmap is a member of a local object, which a return statement would not move without
        // being told to.
        return std::move(page.Bitmap);
    };
    const TBitmap laid = draw(true);
    const TBitmap waiting = draw(false);
    // Rows 180 to 185 are touched by nothing but the white fill, which changes no pixel there, so
    // they may go on waiting. Row 190 has the tint of MakeArgb(255, 254, 255), row 20 the first
    // stroke, row 160 the glyph and row 176 the difference blend, so these must have been laid.
    EXPECT_TRUE(waiting.WaitingFill(183));
    EXPECT_FALSE(waiting.WaitingFill(190));
    EXPECT_FALSE(waiting.WaitingFill(20));
    EXPECT_FALSE(waiting.WaitingFill(160));
    EXPECT_FALSE(waiting.WaitingFill(176));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(waiting.Pixel(x, y), laid.Pixel(x, y)) << x << ", " << y;
    }
}

TEST(Graphics, WritesBackToNarrowBitmapsAndDeviceContexts) {
    TBitmap narrow = BitmapOf({"RRR"});
    const auto surface = std::make_shared<Bitmap>(3, 1, 24);
    const Handle deviceContext = CreateDeviceContext(surface);
    // The same drawing goes to a bitmap and to a device context. Each Graphics ends with its pass
    // of the loop, before either result is read.
    for (const DrawingTarget target : {DrawingTarget(&narrow), DrawingTarget(deviceContext)}) {
        Graphics graphics(target);
        graphics.Quality.PixelOffset = PixelOffsetMode::Half;
        graphics.FillPath(Path::Rectangle({1, 0, 2, 1}), FillRule::Winding, kBlue);
    }
    EXPECT_EQ(SketchOf(narrow), Sketch{"RBR"});
    // The surface keeps its bytes as blue, green, red, and starts out black: pixel 0 remains three
    // zeros and pixel 1 is 255, 0, 0.
    EXPECT_EQ(std::vector(surface->Row(0), surface->Row(0) + 6), (std::vector<uint8_t>{0, 0, 0, 255, 0, 0}));
    DeleteGdiObject(deviceContext);
}

}  // namespace
}  // namespace quorio::platform
