/*
 * `Execute` draws a line through two differing points per trial, marks the points near it, and
 * keeps the line with the most inliers, or the smaller error on a tie. The three selection methods
 * differ only in how they pick the pair. The inlier flags in `Points` are shared working state:
 * `SetInliers` rewrites them and `ErrorLine` reads them, so the marking has to come first.
 */
#include "image/geometry/line_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/numbers.h"
#include "image/core/pseudo_random.h"

namespace quorio {
namespace {

constexpr double kInlierDistance = 0.9;

TPseudoRandomGenerator& RunningGenerator() {
    // One generator for each thread needs no lock, and its sequence continues from call to call.
    thread_local TPseudoRandomGenerator generator;
    return generator;
}

/// The line through the point `first` and the next one that `nextIndex` offers at another place.
template <class NextIndex>
TABCLine LineFrom(const std::vector<TLineFittingPoint>& points, size_t first, NextIndex nextIndex) {
    const TPoint start = points[first];
    TPoint end = start;
    while (end == start) end = points[nextIndex()];
    TABCLine line;
    line.SetFrom2Points(start, end);
    return line;
}

TABCLine DrawnLine(const std::vector<TLineFittingPoint>& points, TPseudoRandomGenerator& generator) {
    const auto draw = [&] { return generator.GetRandom(static_cast<int>(points.size())); };
    return LineFrom(points, draw(), draw);
}

TABCLine LineInTurn(const std::vector<TLineFittingPoint>& points, size_t trial) {
    // The partner index wraps around the list, so it visits every point if need be. With 6 points,
    // trial 1 pairs point 1 with point 4, then tries 5, 0 and so on while they coincide.
    size_t partner = trial + points.size() / 2;
    return LineFrom(points, trial % points.size(), [&] { return partner++ % points.size(); });
}

}  // namespace

int TLineFitting::CountInliers() const {
    return static_cast<int>(std::count_if(Points.begin(), Points.end(), [](auto point) { return point.inlier; }));
}

int TLineFitting::SetInliers(const TABCLine& line, double maxDistance) {
    for (TLineFittingPoint& point : Points) point.inlier = line.DistanceHortogonalFromPoint(point) <= maxDistance;
    return CountInliers();
}

double TLineFitting::ErrorLine(const TABCLine& line) const {
    const int count = CountInliers();
    // Without inliers the mean below would divide by zero.
    if (count == 0 || line.LineType() == ltIndeterminated) return kNoFit;
    double sum = 0;
    for (const TLineFittingPoint& point : Points) {
        const double distance = point.inlier ? line.DistanceHortogonalFromPoint(point) : 0;
        sum += distance * distance;
    }
    return std::sqrt(sum / count);
}

TRThetaLine TLineFitting::GetFitRThetaLine() const {
    // A vertical line has no slope or intercept, so it is described by its offset alone.
    if (BestLine.B == 0) return {.n = BestLine.GetHorzOrVertOffset(), .v = TRThetaLine::kVertical};
    TRThetaLine line{.v = TRThetaLine::kSloped};
    BestLine.GetSlopeAndIntercept(line.m, line.n);
    return line;
}

bool TRansacLineFitting::CanFit() const {
    // If no two neighbours differ, all points are equal, so one pass suffices. Empty lists and
    // single points fail as well.
    return std::adjacent_find(Points.begin(), Points.end(), [](TPoint a, TPoint b) { return a != b; }) != Points.end();
}

void TRansacLineFitting::Execute() {
    if (!CanFit()) throw Exception("TRansacLineFitting: invalid number of points to fit!");
    TPseudoRandomGenerator freshGenerator;
    const auto lineOfTrial = [&](size_t trial) {
        switch (SelectionMethod) {
            case rsm_Random: return DrawnLine(Points, RunningGenerator());
            case rsm_Pseudorandom: return DrawnLine(Points, freshGenerator);
            case rsm_Every: return LineInTurn(Points, trial);
        }
        throw Exception("Ransac selection method not valid!");
    };
    size_t lastTrial = ITERATIONS_Stop < 1 ? Points.size() : ITERATIONS_Stop;
    if (SelectionMethod == rsm_Every && Points.size() == 2) lastTrial = 1;

    int bestCount = 0;
    BestError = std::numeric_limits<double>::max();
    // The bound is inclusive: 10 points without a set limit give up to 11 trials.
    for (size_t trial = 0; trial <= lastTrial; ++trial) {
        const TABCLine line = lineOfTrial(trial);
        const int count = SetInliers(line, kInlierDistance);
        const double error = ErrorLine(line);
        if (count > bestCount || (count == bestCount && error < BestError)) {
            bestCount = count;
            BestLine = line;
            BestError = error;
        }
        // The error is this trial's but the share is the best so far, so the trial that ends the
        // search need not be the winner. 8 inliers of 10 exceed 0.7, while 7 do not.
        if (error < RMSE_Max && bestCount / static_cast<double>(Points.size()) > INLIERS_RATIO_Stop) break;
    }
    // The flags still describe the last trial, so they are set again for the winning line.
    Inliers = SetInliers(BestLine, kInlierDistance);
}

}  // namespace quorio
