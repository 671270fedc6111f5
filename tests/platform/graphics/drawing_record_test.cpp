/*
 * Records drawings once and replays them on bands of a page, checking that the result matches a
 * drawing made directly on the whole surface. DrawScene runs against both a bitmap and a record,
 * and the bands are then gathered into one bitmap for a pixel by pixel comparison. The other tests
 * cover what a record leaves out and how it counts memory: past its budget it overflows, and
 * replaying it paints nothing.
 */
#include "platform/graphics/drawing_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/graphics.h"
#include "support/bitmaps.h"

namespace quorio::platform {
namespace {

using namespace quorio::testing;
using enum BitmapFormat;

// Smoothed edges have partly covered pixels, which would give away a path placed even slightly
// differently in a band.
constexpr QualityModes kSmooth{SmoothingMode::AntiAlias, InterpolationMode::Bilinear, PixelOffsetMode::Half};

Path Polygon(std::initializer_list<PointF> corners) {
    Path path;
    for (const PointF corner : corners) path.LineTo(corner);
    path.Close();
    return path;
}

/// The same drawing, on any graphics, with everything that reaches across rows: paths, pens, glyphs, pictures, tiles,
/// gradients, clips and translucency. The picture is made here and gone when the drawing is painted later.
void DrawScene(Graphics& graphics, int width, int height) {
    const auto w = static_cast<double>(width);
    const auto h = static_cast<double>(height);
    graphics.Quality = kSmooth;
    graphics.FillPath(Polygon({{1, 1}, {w - 1, h * 0.3}, {w * 0.5, h - 1}}), FillRule::Winding, Argb{0xFF2040C0});
    Pen pen;
    pen.Width = 2.5;
    pen.Join = LineJoin::Miter;
    pen.Dashes = {7, 3};
    Path zigzag;
    for (int i = 0; i < 9; ++i) zigzag.LineTo({w * (i % 2 ? 0.9 : 0.1) + i, h * i / 8.5});
    // The zigzag runs down nearly the whole height, so bands cut it many times. The dashes must
    // still be counted from its first corner, not from where a band begins.
    graphics.StrokePath(zigzag, pen, Argb{0x99C02000});

    const auto glyph = std::make_shared<const Path>(Polygon({{0, 0}, {6, 0}, {3, -9}}));
    std::vector<PlacedOutline> run;
    for (int i = 0; i < 12; ++i) run.push_back({glyph, {1, 0, 0, 1, 2.25 + i * (w - 8) / 12, h * 0.1 + i * h / 13}});
    graphics.FillOutlines(run, FillRule::Winding, kBlack);

    {
        TBitmap picture(3, 5, pf24bit);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 3; ++x) {
                const uint32_t tint = 40U * static_cast<uint32_t>(x + y);
                picture.WriteColours(y, std::vector<Argb>(3, MakeArgb(200, static_cast<uint8_t>(tint), 90)));
            }
        }
        graphics.DrawPicture(Picture(picture), {w * 0.4, 0, 0, h * 0.8, w * 0.1, h * 0.1});
        graphics.DrawPicture(Picture(picture), {w * 0.3, h * 0.2, -w * 0.2, h * 0.5, w * 0.5, h * 0.15});
    }

    const Clip outer = graphics.CurrentClip();
    graphics.IntersectClip(Polygon({{w * 0.5, 0}, {w, h * 0.5}, {w * 0.5, h}, {0, h * 0.5}}), FillRule::Winding);
    const auto tile = std::make_shared<const TBitmap>(BitmapOf({"R.", ".B"}));
    // The tile is 2 pixels at scale 3, so the pattern repeats every 6 rows. A band that starts at
    // row 62 must begin 2 rows into a tile to match the whole surface.
    graphics.FillPath(Path::Rectangle({0, h * 0.6, w, h}), FillRule::Winding, Texture{tile, Scaling(3, 3)});
    graphics.FillPath(Path::Rectangle({0, 0, w, h * 0.6}), FillRule::Winding,
                      Gradient{{0, 0}, {w, h}, {0xC0FF0000, 0xFF00FF00, 0x800000FF}, true, true});
    // The last shape is translucent and reaches outside the diamond, so the saved clip has to be
    // back before it is drawn.
    graphics.SetClip(outer);
    graphics.FillPath(Polygon({{w * 0.2, h * 0.05}, {w * 0.95, h * 0.95}, {w * 0.05, h * 0.9}}), FillRule::Winding,
                      Argb{0x6633AA33});
}

std::optional<TPoint> FirstDifference(const TBitmap& a, const TBitmap& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) return TPoint{x, y};
        }
    }
    return std::nullopt;
}

TEST(DrawingRecord, PaintsOnEveryBandThePixelsOfTheWholeSurface) {
    struct Case {
        int Width;
        int Height;
        std::vector<int> BandRows;
    };
    // The tall surface is drawn in panes of its own, which some bands cross.
    const std::vector<Case> cases{
        {90, 70, {1, 6, 31, 70, 200}},
        {40, Rasteriser::kPaneSize + 300, {Rasteriser::kPaneSize - 10, 1000}},
    };
    for (const auto& [width, height, bandRows] : cases) {
        TBitmap whole = WhitePage(width, height);
        {
            Graphics graphics(&whole);
            DrawScene(graphics, width, height);
        }
        DrawingRecord record({width, height});
        {
            Graphics recording(&record);
            DrawScene(recording, width, height);
            EXPECT_TRUE(recording.Surface().IsEmpty());
        }
        for (const int rows : bandRows) {
            TBitmap gathered(width, height, pf32bit);
            TBitmap band = WhitePage(width, rows);
            Graphics painter(band, 0, height);
            for (int top = 0; top < height; top += rows) {
                // One bitmap serves all the bands, so it is wiped first; otherwise translucent
                // shapes would mix with the band before. The record is replayed for each band and
                // must come through unchanged.
                band.Fill(kWhite);
                painter.MoveBand(band, top);
                EXPECT_EQ(painter.Window(), (TRect{0, top, width, top + rows}));
                record.Replay(painter);
                // The window may reach below the page, so rows past its height are not copied.
                for (int y = 0; y < rows && top + y < height; ++y) gathered.WriteColours(top + y, band.Pixels(y));
            }
            EXPECT_EQ(FirstDifference(gathered, whole), std::nullopt) << width << " x " << height << " in " << rows;
        }
    }
}

TEST(DrawingRecord, KeepsOnlyWhatCanBeSeenAndNothingOfABadDrawing) {
    DrawingRecord record({10, 10});
    Graphics recording(&record);
    recording.IntersectClip(Path::Rectangle({0, 0, 10, 4}), FillRule::Winding);
    recording.FillPath(Path::Rectangle({0, 6, 10, 10}), FillRule::Winding, kBlack);  // clipped away
    recording.StrokePath(Polygon({{0, 0}, {1e300, 1}}), Pen{}, kRed);
    recording.FillPath(Polygon({{0, 0}, {0, -1e308 * 10}, {1, 1}}), FillRule::Winding, kRed);  // not finite
    // SetClip replaces the clip of rows 0 to 3 instead of narrowing it. If it narrowed it, the
    // blue row at 8 would be lost.
    recording.SetClip({{0, 0, 10, 10}, nullptr});
    recording.FillPath(Path::Rectangle({0, 8, 10, 9}), FillRule::Winding, kBlue);

    TBitmap band = WhitePage(10, 5);
    Graphics painter(band, 5, 10);
    record.Replay(painter);
    EXPECT_EQ(SketchOf(band), (Sketch{"..........", "..........", "..........", "BBBBBBBBBB", ".........."}));
}

TEST(DrawingRecord, GivesUpPastItsBudgetWithItsLayers) {
    DrawingRecord record({10, 10}, 3000);
    Graphics recording(&record);
    const std::shared_ptr<Graphics> layer = recording.NewLayer();
    for (int i = 0; i < 5; ++i) recording.FillPath(Path::Rectangle({0, 0, 10, 1.0 + i}), FillRule::Winding, kBlack);
    EXPECT_FALSE(record.IsOverflowing());
    TBitmap picture(60, 60, pf8bit);
    // The picture takes 60 x 60 = 3600 bytes, more than the whole budget of 3000. It is drawn on a
    // layer, so the layer's memory has to count towards the record it came from.
    layer->DrawPicture(Picture(picture), Scaling(10, 10));
    recording.DrawLayer(*layer, kOpaque);
    EXPECT_TRUE(record.IsOverflowing());
    recording.FillPath(Path::Rectangle({0, 0, 10, 10}), FillRule::Winding, kBlack);

    TBitmap band = WhitePage(10, 10);
    Graphics painter(band, 0, 10);
    record.Replay(painter);
    // All the black rectangles cover row 0, those before the overflow and the one after it, so a
    // single replayed call would show here.
    EXPECT_EQ(SketchOf(band)[0], "..........");
}

TEST(DrawingRecord, CountsEachSharedPictureAndTileOnce) {
    const auto tile = std::make_shared<const TBitmap>(60, 60, pf32bit);
    const auto picture = std::make_shared<const TBitmap>(40, 40, pf8bit);
    struct Case {
        const char* Name;
        std::function<void(Graphics&)> Draw;
        bool Overflows;
    };
    std::vector<Case> cases{
        {"a picture shown five times",
         [&](Graphics& recording) {
             // The owner lets the record share the picture and count its 1600 bytes once. The next
             // case sets no owner, and two copies with their calls already pass 3300.
             Picture shown(*picture);
             shown.Owner = picture;
             for (int i = 0; i < 5; ++i) recording.DrawPicture(shown, Scaling(10, 1.0 + i));
         },
         false},
        {"five copies of a picture",
         [&](Graphics& recording) {
             for (int i = 0; i < 5; ++i) recording.DrawPicture(Picture(*picture), Scaling(10, 1.0 + i));
         },
         true},
        {"a tile larger than the budget",
         [&](Graphics& recording) {
             recording.FillPath(Path::Rectangle({0, 0, 10, 10}), FillRule::Winding, Texture{tile, Scaling(3, 3)});
         },
         true},
    };
    cases.push_back({"a copy made after the layer that drew another was dropped",
                     [&](Graphics& recording) {
                         // The layer pointer is a temporary, dropped at the end of this statement.
                         // A later copy could land at the address of a freed one, so an address
                         // alone must not make it count as already seen: 1600 + 1600 leaves 100
                         // bytes, too few for the calls.
                         recording.NewLayer()->DrawPicture(Picture(*picture), Scaling(10, 10));
                         recording.DrawPicture(Picture(*picture), Scaling(10, 10));
                     },
                     true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Room for the picture and the five calls that show it, but not for a second picture.
        DrawingRecord record({10, 10}, 3300);
        Graphics recording(&record);
        c.Draw(recording);
        EXPECT_EQ(record.IsOverflowing(), c.Overflows);
    }
}

}  // namespace
}  // namespace quorio::platform
