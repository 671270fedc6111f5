// The column profile of a tilted band; see image/tone/profiles.h.

#include <cmath>
#include <numbers>
#include <optional>

#include "image/tone/counters.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

// A line with a direction; both ends belong to it.
struct Segment {
    TPoint From;
    TPoint To;
};

TRect BoxOf(const Segment& segment) {
    return Ordered({segment.From.X, segment.From.Y, segment.To.X, segment.To.Y});
}

TPointD Between(TPoint from, TPoint to) {
    // The factor 1.0 moves the subtraction into `double`, where ends that lie far apart cannot
    // overflow an `int`.
    return {1.0 * to.X - from.X, 1.0 * to.Y - from.Y};
}

double Cross(TPointD a, TPointD b) {
    return a.X * b.Y - a.Y * b.X;
}

/// Where a line meets a horizontal or vertical edge; an end of the edge when it runs along it.
std::optional<TPoint> Crossing(const Segment& line, const Segment& edge) {
    if (IsEmptyInclusive(Intersection(BoxOf(line), BoxOf(edge)))) return std::nullopt;
    const TPointD along = Between(line.From, line.To);
    const TPointD alongEdge = Between(edge.From, edge.To);
    const TPointD toEdge = Between(line.From, edge.From);
    const double denominator = Cross(along, alongEdge);
    // The edge is upright or level, so a parallel line whose box meets the edge's box runs along
    // it.
    if (denominator == 0) return ContainsInclusive(BoxOf(line), edge.From) ? edge.From : edge.To;

    // Both are fractions of the way from `From` to `To`, and a crossing needs both within 0 to 1.
    // For a line from (0, -5) to (10, 5) and an edge from (0, 0) to (20, 0) they are 0.5 and 0.25,
    // which gives the point (5, 0).
    const double onLine = Cross(toEdge, alongEdge) / denominator;
    const double onEdge = Cross(toEdge, along) / denominator;
    if (onLine < 0 || onLine > 1 || onEdge < 0 || onEdge > 1) return std::nullopt;
    return TPoint{Round(line.From.X + onLine * along.X), Round(line.From.Y + onLine * along.Y)};
}

/// The part of the line that lies in the rectangle. Throws when there is none.
Segment ForceLineInRect(const Segment& line, const TRect& rect) {
    const bool startsInside = ContainsInclusive(rect, line.From);
    if (startsInside && ContainsInclusive(rect, line.To)) return line;

    const auto top = Crossing(line, {{rect.Left, rect.Top}, {rect.Right, rect.Top}});
    const auto bottom = Crossing(line, {{rect.Left, rect.Bottom}, {rect.Right, rect.Bottom}});
    const auto left = Crossing(line, {{rect.Left, rect.Top}, {rect.Left, rect.Bottom}});
    const auto right = Crossing(line, {{rect.Right, rect.Top}, {rect.Right, rect.Bottom}});
    // Opposite sides come first. A diagonal through two corners hits all four sides, and a pair
    // such as left and top would shrink it to a single point. The result runs in the order of the
    // pair, which may be against the line, so `TopOfBand` turns it round where needed.
    for (const auto& [from, to] :
         {std::pair{top, bottom}, {left, right}, {left, top}, {top, right}, {left, bottom}, {bottom, right}}) {
        if (from && to) return {*from, *to};
    }
    // With a single hit, one end of the line is taken to lie inside, and that end is kept.
    for (const auto& hit : {top, bottom, left, right}) {
        if (hit) return startsInside ? Segment{line.From, *hit} : Segment{*hit, line.To};
    }
    throw EQuorvaleException("ForceLineInRect logical error!!! 0000");
}

/// The top edge of the tilted rectangle inside the image, from left to right.
Segment TopOfBand(const TDIB& image, const TRect& rect, int angle) {
    const double sine = std::sin(angle * std::numbers::pi / 180);
    const double middle = std::trunc((1.0 * rect.Left + rect.Right) / 2);
    // Tilts about the middle column, which keeps the height `rect.Top`. With columns 0 to 100, top
    // 50 and 5 degrees, the ends are at rows 46 and 54.
    const auto pointAt = [&](int x) { return TPoint{x, Round(sine * (x - middle) + rect.Top)}; };
    const Segment top = ForceLineInRect({pointAt(rect.Left), pointAt(rect.Right)}, image.ImageRect());
    return top.To.X < top.From.X ? Segment{top.To, top.From} : top;
}

}  // namespace

std::vector<int> CreateYHist1BitRotated(const TDIB& image, int color, const TRect& rect, int angle) {
    if (angle == 0) return CreateYHist1Bit(image, color, rect);
    const auto [from, to] = TopOfBand(image, rect, angle);
    // `TopOfBand` orders the ends from left to right, so the divisor is at least 1.
    const double slope = (to.Y + 1.0 - from.Y) / (to.X + 1.0 - from.X);
    const int lastRow = image.Height() - 1;
    const auto isRow = [lastRow](int y) { return y >= 0 && y <= lastRow; };

    // One entry for each column of the rectangle; those the band does not reach in the image stay
    // 0. A reversed rectangle gives an empty profile.
    std::vector<int> profile(std::max(CheckedAdd(CheckedSub(rect.Right, rect.Left), 1), 0));
    for (int x = std::max(from.X, rect.Left); x <= std::min(to.X, rect.Right); ++x) {
        const int top = Round((1.0 * x - from.X) * slope + from.Y);
        const int bottom = CheckedAdd(top, CheckedSub(rect.Bottom, rect.Top));
        if (bottom < top || (!isRow(top) && !isRow(bottom))) continue;
        const int first = std::max(top, 0);
        // Counts just the rows inside the image: a band from row -3 to row 10 is read from row 0
        // for 11 rows, if the image is that high.
        profile[x - rect.Left] =
            CountVPixelSegment1Bit(image, x, first, std::min(bottom, lastRow) - first + 1, static_cast<uint8_t>(color));
    }
    return profile;
}

}  // namespace quorio
