#include "image/geometry/resampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/bit_runs.h"
#include "image/core/drawing.h"
#include "image/core/requirements.h"
#include "image/core/scale.h"
#include "image/geometry/sampling.h"
#include "image/geometry/shift.h"

namespace quorio {
namespace {

TPoint CenterOf(int width, int height) {
    return {width / 2, height / 2};
}

TRect TurnedBounds(const TDIB& image, double cosine, double sine) {
    const TPoint center = CenterOf(image.Width(), image.Height());
    TRect bounds{center.X, center.Y, center.X, center.Y};
    for (const int dy : {-center.Y, image.Height() - 1 - center.Y}) {
        for (const int dx : {-center.X, image.Width() - 1 - center.X}) {
            const int x = Round(dx * cosine - dy * sine + center.X);
            const int y = Round(dx * sine + dy * cosine + center.Y);
            bounds = BoundingRect(bounds, {x, y, x, y});
        }
    }
    return bounds;
}

/// Gives every second pixel of every second row, from `start` on, the mean of four neighbours: the one at `reach`, and
/// those that quarter turns lead to.
template <int Bits>
void FillFromNeighbours(PixelView<Bits> pixels, TPoint start, TPoint reach) {
    for (int y = start.Y; y < pixels.Height() - 2; y += 2) {
        for (int x = start.X; x < pixels.Width() - 2; x += 2) {
            const std::array around{pixels.Get(x + reach.X, y + reach.Y), pixels.Get(x - reach.Y, y + reach.X),
                                    pixels.Get(x - reach.X, y - reach.Y), pixels.Get(x + reach.Y, y - reach.X)};
            pixels.Set(x, y, MixChannels<Bits>([&](auto channelOf, int) {
                           int sum = 0;
                           for (const int value : around) sum += channelOf(value);
                           return RoundedQuotient(sum, std::ssize(around));
                       }));
        }
    }
}

/// An empty box stands for its top left pixel.
template <int Bits>
int MeanOfBox(PixelView<Bits, const uint8_t> pixels, const TRect& box) {
    if (IsEmptyInclusive(box)) return pixels.Get(box.Left, box.Top);
    return MixChannels<Bits>([&](auto channelOf, int) {
        int64_t sum = 0;
        for (int y = box.Top; y <= box.Bottom; ++y) {
            for (int x = box.Left; x <= box.Right; ++x) sum += channelOf(pixels.Get(x, y));
        }
        return RoundedQuotient(sum, int64_t{InclusiveWidth(box)} * InclusiveHeight(box));
    });
}

/// Where the pixels of a turned image come from: the source's pixel nearest to each one's point turned back.
struct Turn {
    /// The source's whole pixels along one row of the target. Both coordinates are monotonic in x.
    struct RowSource {
        int X(int x) const { return RoundUnchecked(turn->cosines[x] + across + turn->from.X); }
        int Y(int x) const { return RoundUnchecked(turn->sines[x] + down + turn->from.Y); }
        TPoint SourceOf(int x) const { return {X(x), Y(x)}; }

        const Turn* turn;
        double across;
        double down;
    };

    RowSource Row(int y) const {
        const double dy = y - to.Y;
        return {this, dy * sine, dy * cosine};
    }

    double cosine;
    double sine;
    TPoint from;
    TPoint to;
    const double* cosines;  // of each column's distance from the centre
    const double* sines;    // the same, negated
};

/// Whether rows can be copied from the source in runs: the turn is within 60 degrees of upright, so that along a row
/// the source's x grows by 0 or 1 and its y changes by at most 1 from one pixel to the next. The margin kept from a
/// full step, and from no turn at all, is far wider than the rounding of any of the sums on an image of such a size.
bool TurnsByRuns(const Turn& turn, const TDIB& image, int width, int height) {
    constexpr int kLargest = 1 << 24;
    constexpr double kMargin = 1e-6;
    return turn.cosine >= 0.5 && turn.cosine <= 1 - kMargin &&
           std::max({width, height, image.Width(), image.Height()}) < kLargest;
}

/// The first x of [first, last] at which the non-decreasing `f` reaches `target`, or last + 1 if it never does.
/// `guess` is where a straight line near f reaches it. Such a guess is nearly always right, which two calls confirm
/// without a branch that could go either way; else the search walks from there.
template <class Function>
int FirstReaching(Function f, int target, double guess, int first, int last) {
    // Truncating rounds up once 1 is added, for all but whole numbers; [first, last + 1] is reached from [first - 1,
    // last].
    int x = static_cast<int>(std::clamp(guess, first - 1.0, static_cast<double>(last))) + 1;
    const bool reached = x > last || f(std::min(x, last)) >= target;
    const bool notBefore = x == first || f(std::max(x - 1, first)) < target;
    if (reached && notBefore) [[likely]]
        return x;
    while (x <= last && f(x) < target) ++x;
    while (x > first && f(x - 1) >= target) --x;
    return x;
}

/// A straight line near a function of x that rises with x: where it reaches `target` less a half.
struct Slope {
    double Guess(int target) const { return center + (target - 0.5 - offset) * run; }

    double center;
    double offset;  // at the centre
    double run;     // of x for each step of the function
};

template <int Bits>
void CopyRun(PixelRow<Bits> target, int x, PixelRow<Bits, const uint8_t> source, int sourceX, int count,
             size_t rowBytes) {
    if constexpr (Bits < 8) {
        CopyBits(target.Data, size_t{Bits} * x, source.Data, size_t{Bits} * sourceX, size_t{Bits} * count);
    } else {
        // Runs are short, so whole blocks are copied where both rows have room; the bytes written after the run
        // belong to pixels to its right, which are written later.
        constexpr size_t kBlock = 16;
        constexpr size_t kBytes = Bits / 8;
        const size_t at = kBytes * x;
        const size_t sourceAt = kBytes * sourceX;
        const size_t bytes = kBytes * count;
        if (std::max(at, sourceAt) + bytes + kBlock - 1 <= rowBytes) {
            for (size_t i = 0; i < bytes; i += kBlock)
                std::memcpy(target.Data + at + i, source.Data + sourceAt + i, kBlock);
        } else {
            std::memcpy(target.Data + at, source.Data + sourceAt, bytes);
        }
    }
}

/// Sets the pixels [first, end) of the row.
template <int Bits>
void FillRun(PixelRow<Bits> row, int first, int end, int value) {
    if constexpr (Bits <= 8) {
        const int bits = Bits == 1 ? value != 0 : value;
        FillBits(row.Data, size_t{Bits} * first, size_t{Bits} * (end - first), BytePattern(bits, Bits));
    } else {
        for (int x = first; x < end; ++x) row.Set(x, value);
    }
}

/// Makes the target's rows as runs of pixels that lie side by side in one row of the source. Along a row, the source's
/// y changes and its x stays put at a few places, which are found from a straight line and checked by the exact sums
/// of `Turn`, so that every pixel comes from where the sums of its own say.
template <int Bits>
void TurnByRuns(const Turn& turn, PixelView<Bits, const uint8_t> source, PixelView<Bits> target, int background) {
    const int width = target.Width();
    const int last = width - 1;
    const size_t rowBytes = std::min(size_t{Bits} * source.Width(), size_t{Bits} * width) / 8;
    // Where the source's y moves on by a pixel along the row, and where its x stays put; each ends with a stop.
    std::vector<int> yMoves(width + 1), xStays(width + 1);
    // Down the source: the source's y when the turn is clockwise, and its negation else, so that it never falls.
    const int down = turn.sine > 0 ? -1 : 1;
    const double perX = 1 / turn.cosine;
    const double perY = 1 / std::abs(turn.sine);
    const double perStay = 1 / (1 - turn.cosine);
    const auto center = static_cast<double>(turn.to.X);
    for (int y = 0; y < target.Height(); ++y) {
        const Turn::RowSource from = turn.Row(y);
        const auto sourceX = [&](int x) { return from.X(x); };
        const auto sourceY = [&](int x) { return down * from.Y(x); };
        const auto stays = [&](int x) { return x - from.X(x); };
        const Slope alongX{center, from.across + turn.from.X, perX};
        const Slope alongY{center, down * (from.down + turn.from.Y), perY};
        const Slope staying{center, turn.to.X - from.across - turn.from.X, perStay};

        // The row's pixels that lie on the source are those between four edges.
        const int lowY = down > 0 ? 0 : 1 - source.Height();
        const int begin = std::max(FirstReaching(sourceX, 0, alongX.Guess(0), 0, last),
                                   FirstReaching(sourceY, lowY, alongY.Guess(lowY), 0, last));
        const int end =
            std::min(FirstReaching(sourceX, source.Width(), alongX.Guess(source.Width()), 0, last),
                     FirstReaching(sourceY, lowY + source.Height(), alongY.Guess(lowY + source.Height()), 0, last));
        const auto row = target.Row(y);
        if (begin >= end) {
            FillRun(row, 0, width, background);
            continue;
        }

        int moves = 0;
        for (int level = sourceY(begin) + 1; level <= sourceY(end - 1); ++level) {
            yMoves[moves++] = FirstReaching(sourceY, level, alongY.Guess(level), begin + 1, end - 1);
        }
        yMoves[moves] = end;
        int staysPut = 0;
        for (int level = stays(begin) + 1; level <= stays(end - 1); ++level) {
            xStays[staysPut++] = FirstReaching(stays, level, staying.Guess(level), begin + 1, end - 1);
        }
        xStays[staysPut] = end;

        FillRun(row, 0, begin, background);
        int sx = from.X(begin);
        int sy = from.Y(begin);
        for (int x = begin, move = 0, stay = 0; x < end;) {
            const int next = std::min(yMoves[move], xStays[stay]);
            CopyRun(row, x, source.Row(sy), sx, next - x, rowBytes);
            __builtin_prefetch(source.Row(sy).Data + (static_cast<size_t>(next - x + sx) * Bits / 8 + 64));
            sx += next - x;
            if (next == xStays[stay]) {
                --sx;
                ++stay;
            }
            if (next == yMoves[move]) {
                sy += down;
                ++move;
            }
            x = next;
        }
        FillRun(row, end, width, background);
    }
}

}  // namespace

void Rotate(TDIB& image, double degrees, bool canResize, int background) {
    RequirePixels(image);
    const double cosine = std::cos(DegToRad(degrees));
    const double sine = std::sin(DegToRad(degrees));
    const TRect turned = TurnedBounds(image, cosine, sine);
    const int width = canResize ? InclusiveWidth(turned) : image.Width();
    const int height = canResize ? InclusiveHeight(turned) : image.Height();

    const TPoint from = CenterOf(image.Width(), image.Height());
    const TPoint to = CenterOf(width, height);
    // The products of each column are the same in every row, so they are worked out once.
    std::vector<double> columnCosines(width), columnSines(width);
    for (int x = 0; x < width; ++x) {
        const double dx = x - to.X;
        columnCosines[x] = dx * cosine;
        columnSines[x] = -dx * sine;
    }
    const Turn turn{cosine, sine, from, to, columnCosines.data(), columnSines.data()};
    if (TurnsByRuns(turn, image, width, height)) {
        TDIB target = NewLikeForWriting(image, width, height);
        VisitDepth(image.StorageBits(), [&](auto bits) {
            TurnByRuns(turn, PixelsOf<bits()>(std::as_const(image)), PixelsOf<bits()>(target), background);
        });
        image.ReplaceContent(std::move(target));
        return;
    }
    image.ReplaceContent(
        MapPixels(image, width, height, background, [=](int x, int y) { return turn.Row(y).SourceOf(x); }));
}

void MultiplyResolution(TDIB& image, int /*multiplier*/) {
    TDIB doubled = Duplicate(image);
    AddBorder(doubled, 1, image.GetWhiteValue());
    Scale(doubled, CheckedMul(doubled.Width(), 2), CheckedMul(doubled.Height(), 2), /*interpolate=*/false);
    VisitPixels(doubled, [](auto pixels) {
        FillFromNeighbours(pixels, {1, 1}, {1, 1});
        FillFromNeighbours(pixels, {1, 2}, {1, 0});
        FillFromNeighbours(pixels, {2, 1}, {1, 0});
    });
    Crop(doubled, {2, 2, doubled.Width() - 3, doubled.Height() - 3});
    image.ReplaceContent(std::move(doubled));
}

void ScaleAndCenterTo(const TDIB& image, const TRect& sourceRect, TDIB& target) {
    RequirePixels(target);
    BlankAll(target);
    const TRect area = ClipToImage(image, sourceRect);
    if (IsEmptyInclusive(area)) return;
    const double scale =
        std::max(1.0 * InclusiveWidth(area) / target.Width(), 1.0 * InclusiveHeight(area) / target.Height());
    const int width = Round(InclusiveWidth(area) / scale);
    const int height = Round(InclusiveHeight(area) / scale);
    const TPoint origin{(target.Width() - width) / 2, (target.Height() - height) / 2};

    VisitPixels(image, [&](auto pixels) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const TRect box{area.Left + Trunc(scale * x), area.Top + Trunc(scale * y),
                                area.Left + Trunc(scale * (x + 1)) - 1, area.Top + Trunc(scale * (y + 1)) - 1};
                target.SetPixelValue(origin.X + x, origin.Y + y, MeanOfBox(pixels, Intersection(box, area)));
            }
        }
    });
}

}  // namespace quorio
