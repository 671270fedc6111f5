#include "image/geometry/resampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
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

/// Whether rows can be copied from the source in runs: the turn is within 60 degrees of upright, so that along a row
/// the source's x grows by 0 or 1 and its y changes by at most 1 from one pixel to the next. The margin kept from a
/// full step, and from no turn at all, is far wider than the rounding of any of the sums on an image of such a size.
bool TurnsByRuns(double cosine, int largestSide) {
    constexpr int kLargest = 1 << 24;
    constexpr double kMargin = 1e-6;
    return cosine >= 0.5 && cosine <= 1 - kMargin && largestSide < kLargest;
}

/// One of the source's coordinates along a row of the turned image: the whole pixel nearest to
/// (x - center) * factor + shift + origin, summed in this order.
struct Coordinate {
    int At(int x) const { return RoundUnchecked(static_cast<double>(x - center) * factor + shift + origin); }

    double factor;
    double shift;
    double origin;
    int center;
};

/// A function of x along a row that never falls, and rises by at most 1 from one x to the next: `rise` times x plus
/// `sign` times the coordinate. A straight line is near it: `offset` at the centre, and one more every `run`.
struct Level {
    int At(int x) const { return rise * x + sign * coordinate.At(x); }
    /// Where the line reaches `target` less a half, which is where the function takes it.
    double Guess(int target) const { return coordinate.center + (target - 0.5 - offset) * run; }

    Coordinate coordinate;
    int rise;
    int sign;
    double offset;
    double run;
};

/// The first x of [first, last] at which the level reaches `target`, or last + 1 if it never does. The guess is
/// nearly always right, which two sums confirm; else the search walks from there.
int FirstReaching(const Level& level, int target, int first, int last) {
    // Truncating and adding 1 rounds up all but whole numbers; [first - 1, last] goes to [first, last + 1].
    int x = static_cast<int>(std::clamp(level.Guess(target), first - 1.0, static_cast<double>(last))) + 1;
    while (x <= last && level.At(x) < target) ++x;
    while (x > first && level.At(x - 1) >= target) --x;
    return x;
}

constexpr int kUnsure = -1;

/// Where the level reaches each of the `count` values from `lowest` on, within [first, last] (see `FirstReaching`); or
/// `kUnsure` where the guess fails. Tells whether none does. All is done without a branch, four values at a time.
QUORIO_FAST_LOOP bool GuessReaching(const Level& level, int lowest, int count, int first, int last,
                                    int* __restrict at) {
    int unsure = 0;
    for (int i = 0; i < count; ++i) {
        const int target = lowest + i;
        const int x =
            static_cast<int>(std::min(std::max(level.Guess(target), first - 1.0), static_cast<double>(last))) + 1;
        const bool reached = (x > last) | (level.At(std::min(x, last)) >= target);
        const bool notBefore = (x == first) | (level.At(std::max(x - 1, first)) < target);
        const bool sure = reached & notBefore;
        at[i] = sure ? x : kUnsure;
        unsure += static_cast<int>(!sure);
    }
    return unsure == 0;
}

/// The places of [first, last] where the level rises, from its value at `first - 1` to that at `last`, in `at`; then
/// `last + 1`. The level must rise by at most 1 from one x to the next.
void FindRises(const Level& level, int first, int last, std::vector<int>& at) {
    const int lowest = level.At(first - 1) + 1;
    const int count = level.At(last) - lowest + 1;
    if (!GuessReaching(level, lowest, count, first, last, at.data())) {
        for (int i = 0; i < count; ++i) {
            if (at[i] == kUnsure) at[i] = FirstReaching(level, lowest + i, first, last);
        }
    }
    at[count] = last + 1;
}

/// Sets the pixels [first, end) of the row.
template <int Bits>
void FillRun(PixelRow<Bits> row, int first, int end, int value) {
    if constexpr (Bits <= 8) {
        const int bits = Bits == 1 ? value != 0 : value;
        FillBits(row.Data, size_t{Bits} * first, size_t{Bits} * (end - first), BytePattern(bits, Bits));
    } else {
        // A few pixels are set one by one, and then the pixels set so far are copied after them, again and again.
        constexpr int kFew = 8;
        constexpr size_t kBytes = Bits / 8;
        int filled = std::min(end, first + kFew);
        for (int x = first; x < filled; ++x) row.Set(x, value);
        while (filled < end) {
            const int count = std::min(filled - first, end - filled);
            std::memcpy(row.Data + kBytes * filled, row.Data + kBytes * first, kBytes * count);
            filled += count;
        }
    }
}

/// Copies `count` pixels of a row from the source. Where there is room, two blocks are copied whatever the length,
/// which is most often enough, so that the loop for longer runs is seldom taken. The bytes written after the run belong
/// to pixels to its right, which are written later.
inline void CopyShortRun(uint8_t* to, const uint8_t* from, ptrdiff_t bytes, ptrdiff_t room) {
    constexpr ptrdiff_t kBlock = 16;
    if (room >= std::max(bytes, kBlock) + kBlock) [[likely]] {
        std::memcpy(to, from, kBlock);
        std::memcpy(to + kBlock, from + kBlock, kBlock);
        for (ptrdiff_t i = 2 * kBlock; i < bytes; i += kBlock) std::memcpy(to + i, from + i, kBlock);
    } else {
        std::memcpy(to, from, bytes);
    }
}

/// Copies one row's pixels [first, end) from the source, the first from (sourceX, sourceY) on. At each of `yMoves`
/// the source's y moves on by `down`, and at each of `xStays` its x stays put; both end with `end`.
template <int Bits>
void CopyRuns(PixelRow<Bits> row, int first, int end, PixelView<Bits, const uint8_t> source, int sourceX, int sourceY,
              int down, const int* yMoves, const int* xStays) {
    if constexpr (Bits < 8) {
        for (int x = first; x < end; ++yMoves) {
            // Seldom does the source's x stay put within a run, which is then copied in two.
            const int next = std::min(*yMoves, *xStays);
            CopyBits(row.Data, size_t{Bits} * x, source.Row(sourceY).Data, size_t{Bits} * sourceX,
                     size_t{Bits} * (next - x));
            sourceX += next - x;
            if (next == *xStays) {
                --sourceX;
                ++xStays;
            }
            if (next == *yMoves)
                sourceY += down;
            else
                --yMoves;
            x = next;
        }
    } else {
        constexpr ptrdiff_t kBytes = Bits / 8;
        constexpr ptrdiff_t kLine = 64;
        const ptrdiff_t rowStep = source.Height() > 1 ? source.Row(1).Data - source.Row(0).Data : 0;
        // Reading past a row of the source reads the row stored after it, all but at the end of the memory.
        const uint8_t* const sourceEnd =
            std::max(source.Row(0).Data, source.Row(source.Height() - 1).Data) + kBytes * source.Width();
        uint8_t* const rowEnd = row.Data + kBytes * end;
        uint8_t* to = row.Data + kBytes * first;
        const uint8_t* from = source.Row(sourceY).Data + kBytes * sourceX;
        for (int x = first;; ++yMoves) {
            const int next = *yMoves;
            // Seldom does the source's x stay put within a run, which is then copied in two.
            for (; *xStays < next; ++xStays) {
                const ptrdiff_t bytes = kBytes * (*xStays - x);
                CopyShortRun(to, from, bytes, std::min(rowEnd - to, sourceEnd - from));
                to += bytes;
                from += bytes - kBytes;
                x = *xStays;
            }
            const ptrdiff_t bytes = kBytes * (next - x);
            // The rows below take the pixels after these from the same row of the source, soon enough that the memory
            // would make them wait, but too few at a time for the processor to foresee it.
            __builtin_prefetch(from + kLine);
            CopyShortRun(to, from, bytes, std::min(rowEnd - to, sourceEnd - from));
            if (next == end) return;
            to += bytes;
            from += bytes + down * rowStep;
            if (*xStays == next) {
                from -= kBytes;
                ++xStays;
            }
            x = next;
        }
    }
}

/// Makes the target's rows as runs of pixels that lie side by side in one row of the source. Along a row, the source's
/// y changes and its x stays put at a few places, which are found from straight lines and checked by the same sums as
/// every other pixel's, so that each pixel comes from where its own sums say.
template <int Bits>
void TurnByRuns(double cosine, double sine, TPoint from, TPoint to, PixelView<Bits, const uint8_t> source,
                PixelView<Bits> target, int background) {
    const int width = target.Width();
    const int last = width - 1;
    // Where the source's y moves on by a pixel along the row, and where its x stays put; each ends with a stop.
    std::vector<int> yMoves(width + 1), xStays(width + 1);
    // Down the source: its y when the turn is clockwise, and else its negation, so that it never falls.
    const int down = sine > 0 ? -1 : 1;
    for (int y = 0; y < target.Height(); ++y) {
        const double dy = y - to.Y;
        const Coordinate sourceX{cosine, dy * sine, static_cast<double>(from.X), to.X};
        const Coordinate sourceY{-sine, dy * cosine, static_cast<double>(from.Y), to.X};
        const Level alongX{sourceX, 0, 1, sourceX.shift + sourceX.origin, 1 / cosine};
        const Level alongY{sourceY, 0, down, down * (sourceY.shift + sourceY.origin), 1 / std::abs(sine)};
        const Level stays{sourceX, 1, -1, to.X - sourceX.shift - sourceX.origin, 1 / (1 - cosine)};

        // The row's pixels that lie on the source are those between four edges.
        const int lowY = down > 0 ? 0 : 1 - source.Height();
        const int begin = std::max(FirstReaching(alongX, 0, 0, last), FirstReaching(alongY, lowY, 0, last));
        const int end = std::min(FirstReaching(alongX, source.Width(), 0, last),
                                 FirstReaching(alongY, lowY + source.Height(), 0, last));
        const auto row = target.Row(y);
        if (begin >= end) {
            FillRun(row, 0, width, background);
            continue;
        }
        FindRises(alongY, begin + 1, end - 1, yMoves);
        FindRises(stays, begin + 1, end - 1, xStays);

        FillRun(row, 0, begin, background);
        CopyRuns(row, begin, end, source, sourceX.At(begin), sourceY.At(begin), down, yMoves.data(), xStays.data());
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
    if (TurnsByRuns(cosine, std::max({width, height, image.Width(), image.Height()}))) {
        TDIB target = NewLikeForWriting(image, width, height);
        VisitDepth(image.StorageBits(), [&](auto bits) {
            TurnByRuns(cosine, sine, from, to, PixelsOf<bits()>(std::as_const(image)), PixelsOf<bits()>(target),
                       background);
        });
        image.ReplaceContent(std::move(target));
        return;
    }
    // The products of each column are the same in every row, so they are worked out once.
    std::vector<double> columnCosines(width), columnSines(width);
    for (int x = 0; x < width; ++x) {
        const double dx = x - to.X;
        columnCosines[x] = dx * cosine;
        columnSines[x] = -dx * sine;
    }
    image.ReplaceContent(MapPixels(image, width, height, background,
                                   [=, cosines = columnCosines.data(), sines = columnSines.data()](int x, int y) {
                                       const double dy = y - to.Y;
                                       return TPoint{RoundUnchecked(cosines[x] + dy * sine + from.X),
                                                     RoundUnchecked(sines[x] + dy * cosine + from.Y)};
                                   }));
}

void MultiplyResolution(TDIB& image, int /*multiplier*/) {
    TDIB doubled = Duplicate(image);
    // The border below would otherwise leave pixels where there were none.
    if (image.IsEmpty()) {
        image.ReplaceContent(NewLike(image, CheckedMul(image.Width(), 2), CheckedMul(image.Height(), 2)));
        return;
    }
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
