#include "platform/graphics/rasteriser.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <numeric>

#include "base/fast_loop.h"
#include "base/scope_exit.h"
#include "platform/graphics/argb.h"
#include "platform/graphics/path_cutter.h"
#include "platform/graphics/postscript_file.h"

namespace quorio::platform {
namespace {

/// How far beyond a pane paths keep their course.
constexpr double kMargin = 8192;

/// Finer or more dashes than these cannot be seen, but could take minutes to draw.
constexpr double kShortestDashPeriod = 0.25;
constexpr double kMostDashes = 200'000;

constexpr std::array kBlendOperators{
    CAIRO_OPERATOR_OVER,          CAIRO_OPERATOR_MULTIPLY,       CAIRO_OPERATOR_SCREEN,
    CAIRO_OPERATOR_OVERLAY,       CAIRO_OPERATOR_DARKEN,         CAIRO_OPERATOR_LIGHTEN,
    CAIRO_OPERATOR_COLOR_DODGE,   CAIRO_OPERATOR_COLOR_BURN,     CAIRO_OPERATOR_HARD_LIGHT,
    CAIRO_OPERATOR_SOFT_LIGHT,    CAIRO_OPERATOR_DIFFERENCE,     CAIRO_OPERATOR_EXCLUSION,
    CAIRO_OPERATOR_HSL_HUE,       CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR,
    CAIRO_OPERATOR_HSL_LUMINOSITY};
constexpr std::array kCaps{CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
constexpr std::array kJoins{CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};

/// A setting beyond its list is taken for the first: failing here would leave the pane with a state saved for good.
template <class Table, class Setting>
auto CairoValueOf(const Table& table, Setting setting) {
    const auto index = static_cast<size_t>(setting);
    return table[index < table.size() ? index : 0];
}

struct Release {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, Release>;

cairo_format_t FormatOf(const TBitmap& bitmap) {
    if (bitmap.PixelFormat() == BitmapFormat::pf8bit) return CAIRO_FORMAT_A8;
    return bitmap.Alpha() == AlphaFormat::Ignored ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
}

/// A context whose origin is the corner of `area`, which is in the coordinates of a surface whose rows from `firstRow`
/// on the target holds. The rows of the area above them are not there, and must not be drawn on.
cairo_t* NewContext(TBitmap& target, int firstRow, const TRect& area) {
    const int bottom = std::min(area.Bottom, firstRow + target.Height());
    const ptrdiff_t missingRows = firstRow - area.Top;
    // The address of the area's first row, wherever that lies: Cairo takes rows at a stride from it, and is only
    // given rows that are there. It is computed as a number, as it may lie before the bitmap.
    const auto corner = reinterpret_cast<uintptr_t>(target.ScanLine(0).data()) +
                        static_cast<size_t>(area.Left) * target.BitsPerPixel() / 8 -
                        static_cast<uintptr_t>(missingRows * static_cast<ptrdiff_t>(target.Stride()));
    auto* const first = reinterpret_cast<uint8_t*>(corner);  // NOLINT(performance-no-int-to-ptr)
    const Surface surface(cairo_image_surface_create_for_data(first, FormatOf(target), HalfOpenWidth(area),
                                                              bottom - area.Top, static_cast<int>(target.Stride())));
    return cairo_create(surface.get());
}

/// An upper bound, when every segment is cut to `longestSegment`.
double EstimateLength(const Path& path, double longestSegment) {
    const auto points = path.Points();
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        length +=
            std::min(longestSegment, std::abs(points[i].X - points[i - 1].X) + std::abs(points[i].Y - points[i - 1].Y));
    }
    return length;
}

/// Cairo's own rounding of a colour channel, which it keeps in 16 bits and gives to pixman as the upper 8. The
/// fraction lies in [0, 1], where adding a half and truncating rounds as Cairo does.
uint8_t CairoLevel(double fraction) {
    const double level = fraction * 65535.0 + 0.5;
    return static_cast<uint8_t>(static_cast<uint16_t>(level) >> 8);  // NOLINT(bugprone-incorrect-roundings)
}

/// Lays `source` over the pixels with the coverage that the alpha of each `coverage` pixel gives, with the rounded
/// products that pixman takes. Neither sum can overflow, as no level of a premultiplied colour exceeds its alpha.
QUORIO_FAST_LOOP void BlendRow(const Argb* coverage, Argb* __restrict pixels, int width, Argb source) {
    for (int x = 0; x < width; ++x) {
        const Argb part = Scaled(source, coverage[x] >> 24);
        pixels[x] = part + Scaled(pixels[x], kOpaque - (part >> 24));
    }
}

/// The dashes are measured in the pen's space, and shrink on the device by no more than its least stretch.
bool CanDash(const Pen& pen, const Path& path) {
    if (!std::all_of(pen.Dashes.begin(), pen.Dashes.end(), [](double length) { return length >= 0; })) return false;
    const double period = std::accumulate(pen.Dashes.begin(), pen.Dashes.end(), 0.0) * StretchesOf(pen.Shape).Least;
    if (period < kShortestDashPeriod || !std::isfinite(2 * period + pen.DashOffset)) return false;
    const double periods = EstimateLength(path, 2 * (Rasteriser::kPaneSize + 2 * kMargin)) / period;
    return periods * static_cast<double>(pen.Dashes.size()) <= kMostDashes;
}

}  // namespace

class Rasteriser::Pane {
public:
    /// `newContext` gives a context whose origin is the corner of the area. Only the rows `held` of it may be drawn on.
    /// Paths are cut to a margin around `cutTo`, which holds the area.
    Pane(std::function<cairo_t*()> newContext, const TRect& area, const TRect& held, const TRect& cutTo)
        : FNewContext(std::move(newContext)), FArea(area), FHeld(held), FCutTo(cutTo) {}
    Pane(std::function<cairo_t*()> newContext, const TRect& area, const TRect& held)
        : Pane(std::move(newContext), area, held, area) {}
    Pane(std::function<cairo_t*()> newContext, const TRect& area) : Pane(std::move(newContext), area, area) {}

    /// The part that may be drawn on.
    const TRect& Area() const { return FHeld; }
    /// The whole area, of which the context is given the rows that it holds.
    const TRect& Whole() const { return FArea; }

    /// Readies the pane for one drawing within `visible`; `End` must follow.
    void Begin(const TRect& visible, bool clipsToVisible, const Ink& ink, const Rendering& rendering) {
        if (!FContext || cairo_status(Context()) != CAIRO_STATUS_SUCCESS) Open();
        ApplyClipPaths(rendering.Visible.Paths);
        cairo_save(Context());
        if ((clipsToVisible && visible != FArea) || FHeld != FArea) {
            cairo_rectangle(Context(), visible.Left - FArea.Left, visible.Top - FArea.Top, HalfOpenWidth(visible),
                            HalfOpenHeight(visible));
            cairo_clip(Context());
        }
        cairo_set_antialias(Context(), rendering.AntiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(Context(), rendering.Compositing == CompositingMode::SourceCopy
                                          ? CAIRO_OPERATOR_SOURCE
                                          : CairoValueOf(kBlendOperators, rendering.Blend));
        SetInk(ink);
    }

    void End() { cairo_restore(Context()); }

    void Fill(const Path& path, FillRule rule) {
        TraceArea(path, rule);
        cairo_fill(Context());
    }

    // Cairo keeps the path on the device as it is traced, and measures the pen in the space of the matrix in force
    // when it strokes: so the path is traced as ever, and the pen's shape added only then, over the context's own
    // matrix, which for a file turns pixels into points.
    void Stroke(const Path& path, const Pen& pen) {
        const double most = StretchesOf(pen.Shape).Most;
        cairo_set_line_width(Context(), std::min(pen.Width, kMargin / most));
        cairo_set_line_cap(Context(), CairoValueOf(kCaps, pen.Cap));
        cairo_set_line_join(Context(), CairoValueOf(kJoins, pen.Join));
        // Cairo widens its bounds by the longest miter that the limit allows, which has to stay in range too.
        const double longestMiter = std::max(kMargin / (pen.Width * most), 1.0);
        cairo_set_miter_limit(Context(), pen.MiterLimit >= 1 ? std::min(pen.MiterLimit, longestMiter) : 1);
        if (CanDash(pen, path)) {
            cairo_set_dash(Context(), pen.Dashes.data(), static_cast<int>(pen.Dashes.size()), pen.DashOffset);
        }
        Trace(path, PathUse::Line);
        if (pen.Shape != kIdentityMatrix) {
            cairo_matrix_t shape;
            cairo_matrix_init(&shape, pen.Shape.eM11, pen.Shape.eM12, pen.Shape.eM21, pen.Shape.eM22, 0, 0);
            cairo_transform(Context(), &shape);
        }
        cairo_stroke(Context());
    }

private:
    cairo_t* Context() const { return FContext.get(); }

    void Open() {
        FContext.reset(FNewContext());
        FClipPaths.clear();
    }

    /// Each applied path has a saved state of its own, so only those that differ from last time are replayed.
    void ApplyClipPaths(const std::shared_ptr<const ClipPath>& path) {
        const size_t depth = path ? path->Depth : 0;
        if (depth == 0 || (depth <= FClipPaths.size() && FClipPaths[depth - 1] == path)) {
            for (; FClipPaths.size() > depth; FClipPaths.pop_back()) cairo_restore(Context());
            return;
        }
        ApplyClipPaths(path->Parent);
        FClipPaths.push_back(path);
        cairo_save(Context());
        cairo_set_antialias(Context(), CAIRO_ANTIALIAS_NONE);
        TraceArea(path->Outline, path->Rule);
        cairo_clip(Context());
    }

    void SetInk(const Ink& ink) {
        if (!ink.Pixels) {
            cairo_set_source_rgba(Context(), RedOf(ink.Colour) / 255.0, GreenOf(ink.Colour) / 255.0,
                                  BlueOf(ink.Colour) / 255.0, AlphaOf(ink.Colour) / 255.0);
            return;
        }
        // Cairo only reads a source.
        auto* bytes = reinterpret_cast<uint8_t*>(const_cast<Argb*>(ink.Pixels));
        const int width = HalfOpenWidth(ink.Area);
        const Surface source(cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, width,
                                                                 HalfOpenHeight(ink.Area), width * int{sizeof(Argb)}));
        cairo_set_source_surface(Context(), source.get(), ink.Area.Left - FArea.Left, ink.Area.Top - FArea.Top);
    }

    void TraceArea(const Path& path, FillRule rule) {
        cairo_set_fill_rule(Context(), rule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        Trace(path, PathUse::Area);
    }

    void Trace(const Path& path, PathUse use) {
        const BoxF range = ToBox(FCutTo).Widened(kMargin);
        if (Encloses(TouchedPixels(range), TouchedPixels(path.Bounds()))) return TraceWithinRange(path);
        TraceWithinRange(CutToBox(path, range, use));
    }

    void TraceWithinRange(const Path& path) {
        path.ForEachSegment([&](Path::Verb verb, std::span<const PointF> points) {
            const auto x = [&](size_t i) { return points[i].X - FArea.Left; };
            const auto y = [&](size_t i) { return points[i].Y - FArea.Top; };
            switch (verb) {
                case Path::Verb::Move: cairo_move_to(Context(), x(0), y(0)); break;
                case Path::Verb::Line: cairo_line_to(Context(), x(0), y(0)); break;
                case Path::Verb::Curve: cairo_curve_to(Context(), x(0), y(0), x(1), y(1), x(2), y(2)); break;
                case Path::Verb::Close: cairo_close_path(Context()); break;
            }
        });
    }

    std::function<cairo_t*()> FNewContext;
    TRect FArea;  ///< the same on every band, so that Cairo is given the same coordinates
    TRect FHeld;
    TRect FCutTo;
    std::unique_ptr<cairo_t, Release> FContext;
    std::vector<std::shared_ptr<const ClipPath>> FClipPaths;
};

// A band is divided as the whole surface is, and the panes that it crosses keep their corners there.
Rasteriser::Rasteriser(TBitmap& target, int firstRow, int surfaceHeight) : FTarget(&target), FFirstRow(firstRow) {
    const int end = firstRow + target.Height();
    if (surfaceHeight < end) surfaceHeight = end;
    for (int top = firstRow / kPaneSize * kPaneSize; top < end; top += kPaneSize) {
        for (int left = 0; left < target.Width(); left += kPaneSize) {
            const TRect area{left, top, std::min(left + kPaneSize, target.Width()),
                             std::min(top + kPaneSize, surfaceHeight)};
            const TRect held{area.Left, std::max(area.Top, firstRow), area.Right, std::min(area.Bottom, end)};
            FPanes.push_back(std::make_unique<Pane>(
                [&target, firstRow, area] { return NewContext(target, firstRow, area); }, area, held));
        }
    }
}

Rasteriser::~Rasteriser() = default;
Rasteriser::Rasteriser(Rasteriser&& other) noexcept = default;
Rasteriser& Rasteriser::operator=(Rasteriser&& other) noexcept = default;

void Rasteriser::SpoolTo(PostScriptFile& file) {
    FTarget = nullptr;
    FPanes.clear();
    FPanes.push_back(std::make_unique<Pane>([&file] { return file.NewContext(); }, file.Bounds()));
}

template <class Drawing>
void Rasteriser::DrawOnPanes(const Ink& ink, const Rendering& rendering, Drawing draw,
                             const std::optional<TRect>& measured) {
    const TRect bounds = ink.Pixels ? Intersection(rendering.Visible.Bounds, ink.Area) : rendering.Visible.Bounds;
    const bool clips = !rendering.Reach || !Encloses(bounds, *rendering.Reach);
    if (BlendsTranslucentColour(ink, rendering)) {
        const TRect area = Intersection(bounds, *rendering.Reach);
        if (IsEmptyHalfOpen(area)) return;
        // A band draws the coverage of the whole, where its rows are, and blends its own rows.
        const TRect whole = rendering.Extent ? Intersection(*rendering.Extent, *rendering.Reach) : area;
        if (static_cast<int64_t>(HalfOpenWidth(whole)) * HalfOpenHeight(whole) <= kLargestScratch) {
            // Clipped as on the whole surface: a band's own rows would cut the shape where the whole does not.
            const TRect wholeBounds = rendering.Extent ? *rendering.Extent : bounds;
            const TRect clip = Encloses(wholeBounds, *rendering.Reach) ? whole : wholeBounds;
            return BlendCoverage(whole, area, clip, ink.Colour, rendering, draw);
        }
    }
    for (const auto& pane : FPanes) {
        const TRect visible = Intersection(bounds, pane->Area());
        if (IsEmptyHalfOpen(visible)) continue;
        if (DrawsAsOnTheWholeSurface(*pane, visible, ink, rendering, measured, draw)) continue;
        pane->Begin(visible, clips, ink, rendering);
        const ScopeExit end([&] { pane->End(); });
        draw(*pane);
    }
}

// Cairo strokes a dash pattern knowing the clip: it leaves out the dashes beyond it, and where dashes run back over
// others, or a closed path's last dash meets its first, the coverage in the rows just below a cut through the stroke
// comes out a level or so from that of the stroke drawn uncut. (Undashed strokes and fills come out the same, cut or
// not.) A band's rows cut every stroke that crosses its top. So a dashed stroke in a plain colour that reaches above
// the band, and to which the whole surface would give Cairo no clip, is drawn unclipped on a scratch surface of all
// that Cairo takes it to reach within the surface, holding the band's pixels in the band's rows; then the band's rows
// are copied back. A stroke that the whole surface clips is left to the band's cut, as how Cairo clips depends on the
// surface's extent too.
template <class Drawing>
bool Rasteriser::DrawsAsOnTheWholeSurface(const Pane& pane, const TRect& visible, const Ink& ink,
                                          const Rendering& rendering, const std::optional<TRect>& measured,
                                          Drawing draw) {
    if (!measured || !FTarget || ink.Pixels || !rendering.Reach || !rendering.Extent) return false;
    // As on the whole surface, Cairo is given no clip: the drawing lies inside the clip, or the clip is the pane.
    const TRect wholeVisible = Intersection(*rendering.Extent, pane.Whole());
    if (!Encloses(*rendering.Extent, *rendering.Reach) && wholeVisible != pane.Whole()) return false;
    const TRect area = Intersection(wholeVisible, BoundingRect(*measured, *rendering.Reach));
    if (area.Top >= pane.Area().Top) return false;
    const int width = HalfOpenWidth(area);
    const int height = HalfOpenHeight(area);
    if (static_cast<int64_t>(width) * height > kLargestBandScratch) return false;

    const cairo_format_t format = FormatOf(*FTarget);
    const int stride = cairo_format_stride_for_width(format, width);
    const size_t pixelBytes = FTarget->BitsPerPixel() / 8;
    FScratchBytes.assign(static_cast<size_t>(stride) * height, 0);
    const auto scratchRow = [&](int y) { return FScratchBytes.data() + static_cast<size_t>(y - area.Top) * stride; };
    const auto targetRow = [&](int y) { return FTarget->ScanLine(y - FFirstRow).data() + area.Left * pixelBytes; };
    const size_t rowBytes = static_cast<size_t>(width) * pixelBytes;
    const int bandEnd = std::min(area.Bottom, pane.Area().Bottom);
    for (int y = pane.Area().Top; y < bandEnd; ++y) std::memcpy(scratchRow(y), targetRow(y), rowBytes);
    {
        Pane scratch(
            [&] {
                const Surface surface(
                    cairo_image_surface_create_for_data(FScratchBytes.data(), format, width, height, stride));
                return cairo_create(surface.get());
            },
            area, area, pane.Whole());
        scratch.Begin(area, false, ink, rendering);
        const ScopeExit end([&] { scratch.End(); });
        draw(scratch);
    }
    const TRect back = Intersection(visible, area);
    const size_t skip = static_cast<size_t>(back.Left - area.Left) * pixelBytes;
    const size_t backBytes = static_cast<size_t>(HalfOpenWidth(back)) * pixelBytes;
    for (int y = back.Top; y < back.Bottom; ++y) std::memcpy(targetRow(y) + skip, scratchRow(y) + skip, backBytes);
    return true;
}

bool Rasteriser::BlendsTranslucentColour(const Ink& ink, const Rendering& rendering) const {
    const uint8_t alpha = AlphaOf(ink.Colour);
    return FTarget && FTarget->PixelFormat() == BitmapFormat::pf32bit && !ink.Pixels && alpha != 0 &&
           alpha != kOpaque && rendering.Reach && rendering.AntiAlias && rendering.Visible.IsRectangle() &&
           rendering.Blend == BlendMode::bmNormal && rendering.Compositing == CompositingMode::SourceOver;
}

// Cairo blends a translucent colour through pixman a row at a time, which costs more than finding the coverage of a
// small shape. So the coverage is drawn in opaque white on a scratch surface, in the same place relative to the pixel
// grid and under the same clip, which gives the same coverage, and is blended here as pixman would blend it.
template <class Drawing>
void Rasteriser::BlendCoverage(const TRect& area, const TRect& painted, const TRect& clip, Argb colour,
                               const Rendering& rendering, Drawing draw) {
    const int width = HalfOpenWidth(area);
    const int height = HalfOpenHeight(area);
    FScratch.assign(static_cast<size_t>(width) * height, 0);
    {
        auto* bytes = reinterpret_cast<uint8_t*>(FScratch.data());
        Pane scratch(
            [&] {
                const Surface surface(cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, width, height,
                                                                          width * int{sizeof(Argb)}));
                return cairo_create(surface.get());
            },
            area);
        Rendering plain = rendering;
        plain.Visible = {area, nullptr};
        scratch.Begin(clip, clip != area, {kWhite, nullptr, {}}, plain);
        const ScopeExit end([&] { scratch.End(); });
        draw(scratch);
    }
    const double alpha = AlphaOf(colour) / 255.0;
    const Argb source = MakeArgb(CairoLevel(RedOf(colour) / 255.0 * alpha), CairoLevel(GreenOf(colour) / 255.0 * alpha),
                                 CairoLevel(BlueOf(colour) / 255.0 * alpha), CairoLevel(alpha));
    for (int y = painted.Top; y < painted.Bottom; ++y) {
        BlendRow(&FScratch[static_cast<size_t>(y - area.Top) * width + (painted.Left - area.Left)],
                 &FTarget->Pixels(y - FFirstRow)[painted.Left], HalfOpenWidth(painted), source);
    }
}

void Rasteriser::Fill(const Path& path, FillRule rule, const Ink& ink, const Rendering& rendering) {
    DrawOnPanes(ink, rendering, [&](Pane& pane) { pane.Fill(path, rule); });
}

void Rasteriser::Stroke(const Path& path, const Pen& pen, const Ink& ink, const Rendering& rendering) {
    const auto stroke = [&](Pane& pane) { pane.Stroke(path, pen); };
    if (!CanDash(pen, path)) return DrawOnPanes(ink, rendering, stroke);
    // Cairo takes a stroke to reach as far as a miter at the limit could, wider than the caller's reach by a root of
    // two, whatever its joins.
    const double miterLimit = std::max(pen.MiterLimit, 1.0);
    const TRect measured =
        TouchedPixels(path.Bounds().Widened(std::min(pen.Width, kMargin) * miterLimit * std::numbers::sqrt2 + 1));
    DrawOnPanes(ink, rendering, stroke, measured);
}

}  // namespace quorio::platform
