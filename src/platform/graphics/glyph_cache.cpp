#include "platform/graphics/glyph_cache.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "base/fast_loop.h"
#include "base/shared_store.h"
#include "platform/graphics/rasteriser.h"

namespace quorio::platform {
namespace {

constexpr size_t kMostBytes = size_t{16} << 20;
/// Of the masks kept for the whole process, beyond those that the caches of open documents hold.
constexpr size_t kMostSharedBytes = size_t{32} << 20;
constexpr double kLargestGlyph = 256;
constexpr double kLargestFinelyPlacedGlyph = 16;
constexpr double kFarthestPosition = 1 << 24;
/// How far right of a glyph the page's pixels are asked for ahead of the next glyph of the line.
constexpr int kPixelsAhead = 32;

/// The key's fields mixed into one number, for the cache's map and for its table of recent glyphs.
uint64_t MixtureOf(const Path* outline, const Matrix& linear, FillRule rule) {
    uint64_t mixture = reinterpret_cast<uintptr_t>(outline) ^ static_cast<uint64_t>(rule);
    for (const double number : {linear.eM11, linear.eM12, linear.eM21, linear.eM22}) {
        mixture = (mixture ^ std::bit_cast<uint64_t>(number)) * 0x9E3779B97F4A7C15;
    }
    return mixture;
}

struct GridPosition {
    int Pixel;
    int Phase;
};

/// `phases` is 1, 2 or 4: the pixel is the quotient of the steps rounded down, which a shift gives.
GridPosition NearestPosition(double position, int phases) {
    const auto steps = static_cast<int64_t>(std::floor(position * phases + 0.5));
    const int shift = std::countr_zero(static_cast<unsigned>(phases));
    return {static_cast<int>(steps >> shift), static_cast<int>(steps & (phases - 1))};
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

/// Everything that decides the pixels of a mask, as bytes: the rule, where the outline lies in the mask, its fraction
/// of a pixel, and every bit of the outline at its size. Outlines that differ in a bit have different keys: -0 and 0
/// are two outlines here.
std::string MaskKey(const Path& outline, FillRule rule, const TRect& bounds, TPoint phases, size_t phase) {
    const std::array<int64_t, 9> numbers{static_cast<int64_t>(rule),
                                         bounds.Left,
                                         bounds.Top,
                                         bounds.Right,
                                         bounds.Bottom,
                                         phases.X,
                                         phases.Y,
                                         static_cast<int64_t>(phase),
                                         static_cast<int64_t>(outline.Verbs().size())};
    std::string key;
    const auto append = [&](std::span<const std::byte> bytes) {
        key.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    key.reserve(sizeof numbers + outline.Verbs().size_bytes() + outline.Points().size_bytes());
    append(std::as_bytes(std::span(numbers)));
    append(std::as_bytes(outline.Verbs()));
    append(std::as_bytes(outline.Points()));
    return key;
}

SharedStore<GlyphCache::Mask>& TheSharedMasks() {
    static SharedStore<GlyphCache::Mask> masks(kMostSharedBytes);
    return masks;
}

size_t BytesOf(const GlyphCache::Mask& mask) {
    return mask.Coverage.Bytes().size() + mask.Coverage.Palette().size_bytes() +
           mask.Rows.size() * sizeof(GlyphCache::InkedColumns);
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

// Eight levels of a mask are read as a word, the first in its lowest byte.
static_assert(std::endian::native == std::endian::little);

constexpr int kGroup = 8;
constexpr uint64_t kFullGroup = ~uint64_t{0};

uint64_t GroupOf(const uint8_t* coverage) {
    uint64_t group;
    std::memcpy(&group, coverage, sizeof group);
    return group;
}

/// The levels of fewer than eight pixels as a group, with none after them. They are gathered in a register: a group
/// that is partly stored and then loaded waits for the stores.
uint64_t FewOf(const uint8_t* coverage, int count) {
    uint64_t group = 0;
    for (int i = 0; i < count; ++i) group |= uint64_t{coverage[i]} << 8 * i;
    return group;
}

/// What `Mixed` does to each pixel with its share of `solid`, eight pixels at a time. A pixel's four channels go in
/// two lanes of 32 bits as they go in two words in `Mixed`, each channel in a half of its own: the products of a
/// channel and its weight, and their sum, stay below 65,536, so each half rounds as the word does.
class Mixer {
public:
    Mixer(Argb solid, uint32_t alpha) : FSolid(solid), FAlpha(static_cast<uint16_t>(alpha)) {}

    bool IsOpaque() const { return FAlpha == kWholeShare; }
    Argb Solid() const { return FSolid; }

    Argb Mixed(Argb pixel, uint8_t level) const {
        return platform::Mixed(pixel, FSolid, ShareOf(level) * FAlpha / kWholeShare);
    }

    /// Mixes eight pixels by the levels of a group; a level of 0 leaves its pixel as it is.
    void Mix(Argb* pixels, uint64_t group) const {
        using Pixels = uint32_t __attribute__((vector_size(32)));
        using Channels = uint16_t __attribute__((vector_size(32)));
        using Half = uint32_t __attribute__((vector_size(16)));
        using Words = uint64_t __attribute__((vector_size(16)));
        using Bytes = uint8_t __attribute__((vector_size(16)));
        const auto levels = Bytes(Words{group, 0});
        constexpr Bytes kZero{};
        const auto low =
            Half(__builtin_shufflevector(levels, kZero, 0, 16, 16, 16, 1, 16, 16, 16, 2, 16, 16, 16, 3, 16, 16, 16));
        const auto high =
            Half(__builtin_shufflevector(levels, kZero, 4, 16, 16, 16, 5, 16, 16, 16, 6, 16, 16, 16, 7, 16, 16, 16));
        const Pixels level = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
        const Pixels whole = level + (level >> 7);
        auto share = Channels(whole | whole << 16);  // in both halves of the lane
        if (!IsOpaque()) share = share * FAlpha >> 8;
        const Channels keep = kWholeShare - share;
        const auto evenSolid = Channels(Pixels{} + (FSolid & kEvenChannels));
        const auto oddSolid = Channels(Pixels{} + (FSolid >> 8 & kEvenChannels));
        Pixels colours;
        std::memcpy(&colours, pixels, sizeof colours);
        const Channels even = (Channels(colours & kEvenChannels) * keep + evenSolid * share + 0x80) >> 8;
        const Channels odd = (Channels(colours >> 8 & kEvenChannels) * keep + oddSolid * share + 0x80) >> 8;
        colours = Pixels(even) | Pixels(odd) << 8;
        std::memcpy(pixels, &colours, sizeof colours);
    }

private:
    Argb FSolid;
    uint16_t FAlpha;
};

/// Paints `width` pixels of a row that has `room` pixels from `pixels` on. A share of 0 leaves a pixel as it is and a
/// whole share makes it `solid`. Most of a mask is one or the other, so eight pixels at a time are left or filled, and
/// the rest mixed.
///
/// A row that does not end on a group is ended with a group that reaches past its ink, whose pixels there are read
/// and written back as they were: the page belongs to this drawing. Where the page ends first, the row ends with its
/// last eight pixels again, those already painted given no share.
void PaintRow(const uint8_t* coverage, Argb* __restrict pixels, int width, int room, const Mixer& mixer) {
    int x = 0;
    for (; x + kGroup <= width; x += kGroup) {
        const uint64_t group = GroupOf(coverage + x);
        if (group == 0) continue;
        if (group == kFullGroup && mixer.IsOpaque()) {
            std::fill_n(pixels + x, kGroup, mixer.Solid());
        } else {
            mixer.Mix(pixels + x, group);
        }
    }
    const int rest = width - x;
    if (rest == 0) return;
    if (x + kGroup <= room) {
        const int early = kGroup - rest;
        mixer.Mix(pixels + x, x > 0 ? GroupOf(coverage + x - early) >> 8 * early : FewOf(coverage, rest));
    } else if (x > 0) {
        const int done = kGroup - rest;
        mixer.Mix(pixels + width - kGroup, GroupOf(coverage + width - kGroup) & kFullGroup << 8 * done);
    } else {
        for (int i = 0; i < width; ++i) pixels[i] = mixer.Mixed(pixels[i], coverage[i]);
    }
}

/// The part of a mask that is painted, and the rows of the page it is painted on.
struct MaskRows {
    const uint8_t* Coverage;  ///< the first row painted, from the mask's left edge
    size_t CoverageStride;
    Argb* Pixels;  ///< the first row painted, from the page's left edge
    size_t PixelStride;
    const GlyphCache::InkedColumns* Inked;  ///< of the first row painted
    int Height;
    int Left;  ///< of the mask on the page
    int VisibleLeft;
    int VisibleRight;
    int PageWidth;
    bool LooksAhead;
};

QUORIO_FAST_LOOP void PaintRows(const MaskRows& rows, Argb solid, uint32_t alpha) {
    const Mixer mixer(solid, alpha);
    // The next glyph of the line is most likely painted just to the right, on pixels that have left the cache since
    // the page was laid white: they are asked for now, to arrive while this one is painted.
    const uint8_t* coverage = rows.Coverage;
    Argb* pixels = rows.Pixels;
    for (int y = 0; y < rows.Height; ++y, coverage += rows.CoverageStride, pixels += rows.PixelStride) {
        if (rows.LooksAhead) {
            __builtin_prefetch(pixels + rows.VisibleRight + kPixelsAhead / 2, 1);
            __builtin_prefetch(pixels + rows.VisibleRight + kPixelsAhead, 1);
        }
        const GlyphCache::InkedColumns inked = rows.Inked[y];
        const int begin = std::max(rows.VisibleLeft, rows.Left + inked.Begin);
        const int end = std::min(rows.VisibleRight, rows.Left + inked.End);
        if (begin < end) {
            PaintRow(coverage + (begin - rows.Left), pixels + begin, end - begin, rows.PageWidth - begin, mixer);
        }
    }
}

}  // namespace

size_t GlyphCache::KeyHash::operator()(const Key& key) const {
    return key.Mixture;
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
    if (FBytes > kMostBytes) Forget();
    const Matrix& matrix = glyph.ToDevice;
    const Matrix linear{matrix.eM11, matrix.eM12, matrix.eM21, matrix.eM22, 0, 0};
    const uint64_t mixture = MixtureOf(glyph.Outline.get(), linear, rule);
    Glyphs::value_type*& recent = FRecent[(mixture >> 32) % FRecent.size()];  // the high bits are the mixed ones
    // The fields of `Key` and its equality, without copying the owner of the outline.
    if (recent && recent->first.Outline == glyph.Outline && recent->first.Linear == linear &&
        recent->first.Rule == rule) {
        return recent->second;
    }

    const auto [entry, isNew] = FGlyphs.try_emplace({glyph.Outline, linear, rule, mixture});
    if (isNew) {
        entry->second = Measure(entry->first);
        FBytes += sizeof *entry + glyph.Outline->Points().size_bytes() +
                  entry->second.Masks.size() * sizeof(entry->second.Masks[0]);
    }
    recent = &*entry;
    return entry->second;
}

std::shared_ptr<const GlyphCache::Mask> GlyphCache::MaskOf(const Glyph& glyph, FillRule rule, size_t phase,
                                                           PointF fraction) {
    static const auto kNone = std::make_shared<const Mask>();
    if (IsEmptyHalfOpen(glyph.Bounds)) return kNone;
    return TheSharedMasks().FindOrMake(MaskKey(glyph.Outline, rule, glyph.Bounds, glyph.Phases, phase), [&] {
        auto made = std::make_shared<Mask>();
        made->Coverage = Rasterise(glyph.Outline, rule, glyph.Bounds, fraction);
        made->Rows = InkedRows(made->Coverage);  // which lays every row, so that reading it changes nothing
        const size_t bytes = BytesOf(*made);
        return std::pair(std::move(made), bytes);
    });
}

void GlyphCache::Forget() {
    FRecent.fill(nullptr);
    FGlyphs.clear();
    FBytes = 0;
}

std::optional<GlyphCache::PlacedMask> GlyphCache::Find(const PlacedOutline& placed, FillRule rule) {
    const Matrix& matrix = placed.ToDevice;
    const bool isFinite = std::isfinite(matrix.eM11 + matrix.eM12 + matrix.eM21 + matrix.eM22);
    if (!isFinite || !(std::abs(matrix.eDx) + std::abs(matrix.eDy) < kFarthestPosition)) return std::nullopt;
    Glyph& glyph = GlyphOf(placed, rule);
    if (glyph.Masks.empty()) return std::nullopt;

    const GridPosition x = NearestPosition(matrix.eDx, glyph.Phases.X);
    const GridPosition y = NearestPosition(matrix.eDy, glyph.Phases.Y);
    const size_t phase = static_cast<size_t>(y.Phase) * glyph.Phases.X + x.Phase;
    std::shared_ptr<const Mask>& mask = glyph.Masks[phase];
    if (!mask) {
        mask = MaskOf(glyph, rule, phase, {1.0 * x.Phase / glyph.Phases.X, 1.0 * y.Phase / glyph.Phases.Y});
        FBytes += BytesOf(*mask);
    }
    return PlacedMask{&mask->Coverage, mask->Rows, {x.Pixel + glyph.Bounds.Left, y.Pixel + glyph.Bounds.Top}};
}

void PaintMask(TBitmap& target, const TRect& visible, const GlyphCache::PlacedMask& mask, Argb colour, int firstRow) {
    const int left = mask.Corner.X;
    const int top = mask.Corner.Y - firstRow;
    const TRect shown{visible.Left, visible.Top - firstRow, visible.Right, visible.Bottom - firstRow};
    const TRect area = Intersection(shown, {left, top, left + mask.Coverage->Width(), top + mask.Coverage->Height()});
    if (IsEmptyHalfOpen(area)) return;
    target.LayRows(area.Top, area.Bottom);
    const MaskRows rows{
        .Coverage = mask.Coverage->ScanLine(area.Top - top).data(),
        .CoverageStride = mask.Coverage->Stride(),
        .Pixels = target.Pixels(area.Top).data(),
        .PixelStride = target.Stride() / sizeof(Argb),
        .Inked = &mask.Rows[area.Top - top],
        .Height = area.Bottom - area.Top,
        .Left = left,
        .VisibleLeft = area.Left,
        .VisibleRight = area.Right,
        .PageWidth = target.Width(),
        .LooksAhead = area.Right + kPixelsAhead <= target.Width(),
    };
    PaintRows(rows, WithAlpha(colour, kOpaque), ShareOf(AlphaOf(colour)));
}

}  // namespace quorio::platform
