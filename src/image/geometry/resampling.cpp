#include "image/geometry/resampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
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
    image.ReplaceContent(MapPixels(image, width, height, background,
                                   [=, cosines = columnCosines.data(), sines = columnSines.data()](int x, int y) {
                                       const double dy = y - to.Y;
                                       return TPoint{RoundUnchecked(cosines[x] + dy * sine + from.X),
                                                     RoundUnchecked(sines[x] + dy * cosine + from.Y)};
                                   }));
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
