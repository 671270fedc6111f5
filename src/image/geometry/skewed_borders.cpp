/*
 * Measures how far one side of a sheet leans from the image's own axes. Each public function goes
 * through `FitEdge`, which copies a strip starting where the solid black ends, reduces it to two
 * tones, closes specks if asked, trims the ends and fits a line to the depths of the black runs.
 * The source image is never changed. Left and right edges give steep lines, whose angle is then
 * taken from the vertical; top and bottom use the fitted angle as it is.
 */
#include "image/geometry/skewed_borders.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/conversion.h"
#include "image/core/drawing.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/filters/morphology.h"
#include "image/geometry/borders.h"
#include "image/geometry/line_fitting.h"
#include "image/geometry/shift.h"
#include "image/measure/components.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

// A line counts as solid border when it is about 99.5 percent black, so the first line that the
// tilted edge cuts into noticeably ends it.
constexpr double kSolidBorderWhitePercent = 0.5;
constexpr int kSpeckThickening = 2;

int FindSolidBorder(const TDIB& image, Side side) {
    return FindBlackBorder(image, side, kSolidBorderWhitePercent, 0);
}

/// From the last solid black line inward, and short of the corners. It begins no deeper than the middle.
TRect StripAlong(const TDIB& image, Side side, double maxAngle) {
    const Axis axis = AxisOf(side);
    const int lines = LineCount(image, axis);
    const int length = LineLength(image, axis);
    const int inside = FindSolidBorder(image, side);
    const double sine = std::sin(DegToRad(maxAngle));

    const int margin = Round(sine * (side == Side::Bottom ? lines : lines - inside));
    // One line more than a tilted line travels, but for the top strip, which starts in the border's last line.
    const int reach = Round(sine * length) - (side == Side::Top ? 1 : 0);
    const int first = IsFar(side) ? std::max(std::min(inside + 1, lines - 1), lines / 2) - reach
                                  : std::max(std::min(inside, lines / 2) - 1, 0);
    return ClipToImage(image, SeenAlong(axis, {margin, first, length - 1 - margin, first + reach}));
}

void Binarise(TDIB& strip) {
    if (strip.PixelFormat() == pf1bit) return;
    if (strip.PixelFormat() != pf8bit) {
        SetPixelFormat(strip, pf24bit);
        TrueColorToGray256(strip, gcLuminanceSaturated);
    }
    AutoThreshold(strip, tmOtsuSafe);
}

/// White that touches the outer side is not a speck: the border is missing there.
void FillWhiteSpecks(TDIB& strip, Side side, int maxPixels) {
    Thick(strip, kSpeckThickening);
    TBlobList blobs;
    SegmentBlob(strip, ctStrong, 0, 0, 0, blobs, strip.GetWhiteValue());
    blobs.RemoveIf([&](const TBlobItem& blob) {
        return blob.Wheight > maxPixels || EdgeOf(blob.Rect, side) == LineAtDepth(strip, side, 0);
    });
    FillRectList(strip, blobs, strip.GetBlackValue());
}

/// Cuts the neighbouring borders off the strip's ends, but no more than a third each.
void TrimEnds(TDIB& strip, Axis axis) {
    // The middle third survives whatever the border search returns: of 900 positions, at least 300
    // to 600 are kept. Cropping moves the origin, so the reported intercept counts from the
    // trimmed strip's corner and not from the image's.
    const int length = LineLength(strip, axis);
    const int first = std::min(FindSolidBorder(strip, StartOf(axis)), length / 3);
    const int last = std::max(FindSolidBorder(strip, EndOf(axis)), 2 * length / 3);
    Crop(strip, SeenAlong(axis, {first, 0, last, LineCount(strip, axis) - 1}));
}

/// y = Slope x + Intercept in the strip; all zeros for an edge that is not tilted.
struct EdgeFit {
    double Slope = 0;
    double Intercept = 0;

    // Rows count downward, so an edge that rises to the right has a negative slope; the minus sign
    // makes -0.0875 come out as about +5 degrees.
    double Angle() const { return Slope == 0 ? 0 : -RadToDeg(std::atan(Slope)); }
};

EdgeFit FitRunEnds(const TDIB& strip, Side side, std::optional<double> minPointsPercentage) {
    const int length = LineLength(strip, AxisOf(side));
    TRansacLineFitting fitting;
    fitting.SelectionMethod = rsm_Every;
    for (int position = 0; position < length; ++position)
        fitting.AddPoint(PointAtDepth(strip, side, position, BlackRunFrom(strip, side, position)));
    fitting.Execute();

    // A level line has no tilt and an upright one has no finite slope. Both return zeros, which
    // the callers turn into an angle of 0.
    if (!fitting.BestLine.IsOblique()) return {};
    // The percentage is taken of the trimmed length, and the count must exceed it: at 30 percent
    // of 800 positions, 240 points are refused and 241 accepted.
    if (minPointsPercentage && fitting.Inliers <= Round(length * *minPointsPercentage / 100)) return {};
    EdgeFit fit;
    fitting.BestLine.GetSlopeAndIntercept(fit.Slope, fit.Intercept);
    return fit;
}

/// Nothing when there is no room for a strip.
std::optional<EdgeFit> FitEdge(const TDIB& image, Side side, double maxAngle, bool hasWhiteNoise,
                               std::optional<double> minPointsPercentage) {
    const TRect area = StripAlong(image, side, maxAngle);
    // The rectangle includes its last row and column, so a strip only one pixel thick is refused
    // as well.
    if (area.Left >= area.Right || area.Top >= area.Bottom) return std::nullopt;
    TDIB strip = GetSubImage(image, area);
    Binarise(strip);
    if (hasWhiteNoise) {
        // The resolutions may differ, so each axis is converted by itself; 200 dpi both ways
        // allows 62 pixels.
        const double squareMillimetre =
            (image.XResolution() / kMillimetresPerInch) * (image.YResolution() / kMillimetresPerInch);
        FillWhiteSpecks(strip, side, Round(squareMillimetre));
    }
    TrimEnds(strip, AxisOf(side));
    return FitRunEnds(strip, side, minPointsPercentage);
}

// A slope of -11.43 has an angle of 85 degrees and becomes -5, a sheet turned clockwise. The test
// for 0 is needed because a missing or untilted line would otherwise be reported as 90 degrees.
double AngleFromVertical(const std::optional<EdgeFit>& fit) {
    const double angle = fit.value_or(EdgeFit{}).Angle();
    return angle == 0 ? 0 : std::copysign(kRightAngle - std::abs(angle), -angle);
}

double ReportedAngle(const std::optional<EdgeFit>& fit, double* slope, double* intercept) {
    // Without a strip the two outputs keep the caller's values, so a caller that reads them must
    // set them beforehand.
    if (!fit) return 0;
    if (slope != nullptr) *slope = fit->Slope;
    if (intercept != nullptr) *intercept = fit->Intercept;
    return fit->Angle();
}

}  // namespace

double FindSkewBlackBorderLeft(const TDIB& image, double maxAngle, bool hasWhiteNoise) {
    return AngleFromVertical(FitEdge(image, Side::Left, maxAngle, hasWhiteNoise, std::nullopt));
}

double FindSkewBlackBorderRight(const TDIB& image, double maxAngle, bool hasWhiteNoise) {
    return AngleFromVertical(FitEdge(image, Side::Right, maxAngle, hasWhiteNoise, std::nullopt));
}

double FindSkewBlackBorderTop(const TDIB& image, double maxAngle, bool hasWhiteNoise, double* foundSlope,
                              double* foundIntercept, double minPointsPercentage) {
    const auto fit = FitEdge(image, Side::Top, maxAngle, hasWhiteNoise, minPointsPercentage);
    return ReportedAngle(fit, foundSlope, foundIntercept);
}

double FindSkewBlackBorderBottom(const TDIB& image, double maxAngle, bool hasWhiteNoise, double* foundSlope,
                                 double* foundIntercept, double minPointsPercentage) {
    const auto fit = FitEdge(image, Side::Bottom, maxAngle, hasWhiteNoise, minPointsPercentage);
    return ReportedAngle(fit, foundSlope, foundIntercept);
}

}  // namespace quorio
