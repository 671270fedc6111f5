#include "platform/graphics/glyph_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "base/fast_loop.h"
#include "platform/graphics/rasteriser.h"

namespace quorio::platform {
namespace {

constexpr size_t kMostBytes = size_t{16} << 20;
constexpr double kLargestGlyph = 256;
constexpr double kLargestFinelyPlacedGlyph = 16;
constexpr double kFarthestPosition = 1 << 24;

struct GridPosition {
    int Pixel;
    int Phase;
};

GridPosition NearestPosition(double position, int phases) {
    const double steps = std::floor(position * phases + 0.5);
    const double pixel = std::floor(steps / phases);
    return {static_cast<int>(pixel), static_cast<int>(steps - pixel * phases)};
}

TBitmap Rasterise(const Path& outline, FillRule rule, const TRect& bounds, PointF fraction) {
    TBitmap mask(HalfOpenWidth(bounds), HalfOpenHeight(bounds), BitmapFormat::pf8bit);
    Path placed;
    placed.Append(outline, Translation(fraction.X - bounds.Left, fraction.Y - bounds.Top));
    Rendering rendering;
    rendering.Visible.Bounds = {0, 0, mask.Width(), mask.Height()};
    Rasteriser(mask).Fill(placed, rule, {}, rendering);
    return mask;
}

std::vector<GlyphCache::InkedColumns> InkedRows(const TBitmap& mask) {
    std::vector<GlyphCache::InkedColumns> rows(mask.Height());
    for (int y = 0; y < mask.Height(); ++y) {
        const ByteSpan coverage = mask.ScanLine(y);
        const auto first = std::find_if(coverage.begin(), coverage.end(), [](uint8_t level) { return level != 0; });
        if (first == coverage.end()) continue;
        const auto last = std::find_if(coverage.rbegin(), coverage.rend(), [](uint8_t level) { return level != 0; });
        rows[y] = {static_cast<int>(first - coverage.begin()), static_cast<int>(coverage.rend() - last)};
    }
    return rows;
}

/// A share of 0 leaves a pixel as it is and a whole share makes it `solid`. Most of a mask is one or the other, so
/// eight pixels at a time are left or filled, and only the edges of the glyph are mixed.
QUORIO_FAST_LOOP void PaintRow(const uint8_t* coverage, Argb* __restrict pixels, int width, Argb solid,
                               uint32_t alpha) {
    constexpr int kGroup = 8;
    constexpr uint64_t kFull = ~uint64_t{0};
    const auto mix = [&](int x) { pixels[x] = Mixed(pixels[x], solid, ShareOf(coverage[x]) * alpha / kWholeShare); };
    int x = 0;
    for (; x + kGroup <= width; x += kGroup) {
        uint64_t group = 0;
        std::memcpy(&group, coverage + x, kGroup);
        if (group == 0) continue;
        if (group == kFull && alpha == kWholeShare) {
            std::fill_n(pixels + x, kGroup, solid);
        } else {
            for (int i = x; i < x + kGroup; ++i) mix(i);
        }
    }
    for (; x < width; ++x) mix(x);
}

}  // namespace

size_t GlyphCache::KeyHash::operator()(const Key& key) const {
    const Matrix& matrix = key.Linear;
    const double mixture = matrix.eM11 + 3 * matrix.eM12 + 5 * matrix.eM21 + 7 * matrix.eM22;
    return std::hash<const Path*>()(key.Outline.get()) ^ std::hash<double>()(mixture);
}

GlyphCache::Glyph GlyphCache::Measure(const Key& key) {
    Glyph glyph;
    glyph.Outline.Append(*key.Outline, key.Linear);
    BoxF box = glyph.Outline.Bounds();
    const double size = std::max(box.Width(), box.Height());
    if (!glyph.Outline.IsFinite() || size > kLargestGlyph ||
        std::abs(box.Left) + std::abs(box.Top) > kFarthestPosition) {
        return {};
    }
    const int phases = size <= kLargestFinelyPlacedGlyph ? 4 : 2;
    glyph.Phases = {key.Linear.eM11 == 0 ? 1 : phases, key.Linear.eM12 == 0 ? 1 : phases};
    box.Right += 1 - 1.0 / glyph.Phases.X;
    box.Bottom += 1 - 1.0 / glyph.Phases.Y;
    glyph.Bounds = TouchedPixels(box);
    glyph.Masks.resize(static_cast<size_t>(glyph.Phases.X) * glyph.Phases.Y);
    return glyph;
}

GlyphCache::Glyph& GlyphCache::GlyphOf(const PlacedOutline& glyph, FillRule rule) {
    if (FBytes > kMostBytes) {
        FGlyphs.clear();
        FBytes = 0;
    }
    const Matrix& matrix = glyph.ToDevice;
    const auto [entry, isNew] =
        FGlyphs.try_emplace({glyph.Outline, {matrix.eM11, matrix.eM12, matrix.eM21, matrix.eM22}, rule});
    if (isNew) {
        entry->second = Measure(entry->first);
        FBytes += sizeof *entry + glyph.Outline->Points().size_bytes() + entry->second.Masks.size() * sizeof(Mask);
    }
    return entry->second;
}

std::optional<GlyphCache::PlacedMask> GlyphCache::Find(const PlacedOutline& placed, FillRule rule) {
    const Matrix& matrix = placed.ToDevice;
    const bool isFinite = std::isfinite(matrix.eM11 + matrix.eM12 + matrix.eM21 + matrix.eM22);
    if (!isFinite || !(std::abs(matrix.eDx) + std::abs(matrix.eDy) < kFarthestPosition)) return std::nullopt;
    Glyph& glyph = GlyphOf(placed, rule);
    if (glyph.Masks.empty()) return std::nullopt;

    const GridPosition x = NearestPosition(matrix.eDx, glyph.Phases.X);
    const GridPosition y = NearestPosition(matrix.eDy, glyph.Phases.Y);
    Mask& mask = glyph.Masks[y.Phase * glyph.Phases.X + x.Phase];
    if (mask.Coverage.IsEmpty() && !IsEmptyHalfOpen(glyph.Bounds)) {
        const PointF fraction{1.0 * x.Phase / glyph.Phases.X, 1.0 * y.Phase / glyph.Phases.Y};
        mask.Coverage = Rasterise(glyph.Outline, rule, glyph.Bounds, fraction);
        mask.Rows = InkedRows(mask.Coverage);
        FBytes += mask.Coverage.Bytes().size() + mask.Coverage.Palette().size_bytes() +
                  mask.Rows.size() * sizeof(InkedColumns);
    }
    return PlacedMask{&mask.Coverage, mask.Rows, {x.Pixel + glyph.Bounds.Left, y.Pixel + glyph.Bounds.Top}};
}

void PaintMask(TBitmap& target, const TRect& visible, const GlyphCache::PlacedMask& mask, Argb colour) {
    const auto [left, top] = mask.Corner;
    const TRect area = Intersection(visible, {left, top, left + mask.Coverage->Width(), top + mask.Coverage->Height()});
    if (IsEmptyHalfOpen(area)) return;
    const uint32_t alpha = ShareOf(AlphaOf(colour));
    const Argb solid = WithAlpha(colour, kOpaque);
    // The next glyph of the line is most likely painted just to the right, on pixels that have left the cache since
    // the page was laid white: they are asked for now, to arrive while this one is painted.
    constexpr int kPixelsAhead = 32;
    const bool looksAhead = area.Right + kPixelsAhead <= target.Width();
    for (int y = area.Top; y < area.Bottom; ++y) {
        Argb* pixels = target.Pixels(y).data();
        if (looksAhead) __builtin_prefetch(pixels + area.Right + kPixelsAhead / 2, 1);
        if (looksAhead) __builtin_prefetch(pixels + area.Right + kPixelsAhead, 1);
        const GlyphCache::InkedColumns inked = mask.Rows[y - top];
        const int begin = std::max(area.Left, left + inked.Begin);
        const int end = std::min(area.Right, left + inked.End);
        if (begin >= end) continue;
        PaintRow(&mask.Coverage->ScanLine(y - top)[begin - left], pixels + begin, end - begin, solid, alpha);
    }
}

}  // namespace quorio::platform
