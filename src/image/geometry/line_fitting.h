// Fitting a straight line to points of which many may be strays, by random sample consensus.
//
// Least squares lets one far point pull the line away. Here lines through pairs of points are tried instead, and the
// one that has the most points within a pixel of it, its *inliers*, wins; the strays have no say in where it lies.

#pragma once

#include <vector>

#include "image/geometry/abc_line.h"
#include "image/geometry/r_theta_line.h"

namespace quorio {

class TLineFitting {
public:
    virtual ~TLineFitting() = default;

    std::vector<TLineFittingPoint> Points;
    TABCLine BestLine;
    double BestError = 0;

    void AddPoint(int x, int y) { Points.push_back({x, y, true}); }
    void AddPoint(TPoint point) { AddPoint(point.X, point.Y); }

    int CountInliers() const;

    /// Marks the points within `maxDistance` of the line as the inliers, and the others not, and tells how many they
    /// are. For a line that is none it throws as `TABCLine` does, unless there are no points.
    int SetInliers(const TABCLine& line, double maxDistance);

    /// The root mean square of the inliers' distances; `kNoFit` without inliers or without a line.
    double ErrorLine(const TABCLine& line) const;
    static constexpr double kNoFit = 8.5e307;

    /// Finds `BestLine` and `BestError`.
    virtual void Execute() = 0;

    /// `BestLine` in the other form. Throws as `TABCLine` does for a line that is not one.
    TRThetaLine GetFitRThetaLine() const;
};

enum class TRansacSelectionMethod {
    rsm_Random,
    rsm_Every,         ///< Each point in turn, with the one half the list away.
    rsm_Pseudorandom,  ///< The same pairs in every call.
};
using enum TRansacSelectionMethod;

class TRansacLineFitting : public TLineFitting {
public:
    TRansacSelectionMethod SelectionMethod = rsm_Random;

    /// The search ends early on a trial with a smaller error than the first, once the share of inliers is above the
    /// second.
    double RMSE_Max = 0.1;
    double INLIERS_RATIO_Stop = 0.7;

    /// The most trials after the first; below 1, as many as there are points.
    int ITERATIONS_Stop = -1;

    /// Those of `BestLine`, after `Execute`.
    int Inliers = 0;

    /// Whether two of the points differ. `Execute` throws `Exception` "TRansacLineFitting: invalid number of points to
    /// fit!" otherwise, and "Ransac selection method not valid!" for a method that is none of the three.
    bool CanFit() const;

    /// Leaves the points marked as the inliers of `BestLine`. `rsm_Random` draws from a generator of the calling
    /// thread, which goes on from one call to the next, so two calls may find different lines.
    void Execute() override;
};

}  // namespace quorio
