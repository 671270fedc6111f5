// Skew found by votes: the lower edges of dark runs vote for the lines through them, and the strongest lines tell the
// angle (DetectSkewNew, declared in skew.h).

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/requirements.h"
#include "image/geometry/dark_pixels.h"
#include "image/geometry/skew.h"

namespace quorio {
namespace {

constexpr double kDefaultAccuracy = 0.1;
constexpr double kFinestAccuracy = 0.01;
constexpr size_t kLinesAveraged = 20;

struct VotedLine {
    int Votes;
    int Distance;
    double Angle;
};

/// More votes, and among equal votes the smaller distance and then the smaller angle: the order of a walk over an
/// accumulator whose cells run by distance and, within one distance, by angle.
bool IsStronger(const VotedLine& a, const VotedLine& b) {
    return std::tie(b.Votes, a.Distance, a.Angle) < std::tie(a.Votes, b.Distance, b.Angle);
}

BitPlane DarkPixels(const TDIB& page, const TRect& area) {
    if (page.PixelFormat() == pf1bit) return BitPlane::Ink(page);
    const int mean = MeanGray(page, area);
    const bool isNegative = page.PixelFormat() == pf8bit && page.GetBlackValue() != 0;
    return isNegative ? PixelsInRange(page, mean + 1, UINT8_MAX) : PixelsInRange(page, 0, mean);
}

/// The dark pixels above a light one, counted from the area's corner. Its last column and two last rows are left out.
PageVector<TPoint> LowerEdges(BitPlane dark, const TRect& area) {
    PageVector<TPoint> points;
    for (int y = area.Top; y < area.Bottom - 1; ++y) {
        for (int i = 0; i < dark.WordsPerRow(); ++i) dark.Row(y)[i] &= ~dark.Row(y + 1)[i];
        for (int x = dark.NextSet(y, area.Left); x < area.Right; x = dark.NextSet(y, x + 1)) {
            points.push_back({x - area.Left, y - area.Top});
        }
    }
    return points;
}

/// The votes for the lines of one angle, by their distance. Taking the angles one by one keeps these in the cache.
std::vector<int> VotesAt(double angle, const PageVector<TPoint>& points, const TRect& area) {
    const int width = HalfOpenWidth(area);
    const double sine = std::sin(DegToRad(angle));
    const double cosine = std::cos(DegToRad(angle));
    std::vector<int> votes(size_t{2} * width + HalfOpenHeight(area) + 1);
    for (const TPoint point : points) ++votes[static_cast<int64_t>(point.Y * cosine - point.X * sine + width)];
    return votes;
}

void KeepIfStrong(std::vector<VotedLine>& strongest, const VotedLine& line) {
    if (strongest.size() == kLinesAveraged) {
        if (!IsStronger(line, strongest.back())) return;
        strongest.pop_back();
    }
    strongest.insert(std::upper_bound(strongest.begin(), strongest.end(), line, IsStronger), line);
}

}  // namespace

double DetectSkewNew(const TDIB& page, int maxAngle, const TRect& detectionArea, double accuracyAngle) {
    if (maxAngle < 0 || maxAngle > kRightAngle) throw ERangeError("The skew angle must lie between 0 and 90 degrees");
    TRect area = Intersection(detectionArea, page.ImageRect());
    if (IsEmptyHalfOpen(area)) area = page.ImageRect();
    if (!IsMonoGrayOrColor(page)) return 0;
    const double accuracy = accuracyAngle <= 0 ? kDefaultAccuracy : std::max(accuracyAngle, kFinestAccuracy);
    const int angles = Round(2 * maxAngle / accuracy);

    const PageVector<TPoint> points = LowerEdges(DarkPixels(page, area), area);
    std::vector<VotedLine> strongest;
    for (int i = 0; i < angles; ++i) {
        const double angle = -maxAngle + i * accuracy;
        const std::vector<int> votes = VotesAt(angle, points, area);
        for (int distance = 0; distance < std::ssize(votes); ++distance) {
            if (votes[distance] > 0) KeepIfStrong(strongest, {votes[distance], distance, angle});
        }
    }
    double sum = 0;
    for (const VotedLine& line : strongest) sum += line.Angle;
    return strongest.empty() ? 0 : -sum / static_cast<double>(strongest.size());
}

}  // namespace quorio
