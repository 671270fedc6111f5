// Until a line is handed out, everything here is seen along its axis: x runs along the line and y across it.

#include "image/layout/line_detector.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/bit_plane.h"
#include "image/core/drawing.h"

namespace quorio {
namespace {

constexpr int kNoChain = -1;

/// The figures of a chain of segments, kept up to date as it grows.
struct Shape {
    TPoint Start;
    TPoint End;
    TRect Box;
    // Includes the bridged gaps; 0 means that nothing has been added yet.
    int64_t Pixels = 0;

    void Add(const TSegment& segment) {
        const TRect rect = segment.Rect(Axis::Horizontal);
        // The first segment becomes the box, so both comparisons below hold and set Start and End.
        // They must see the box before this segment widens it; on a tie the segment added last
        // wins.
        if (Pixels == 0) Box = rect;
        if (rect.Left <= Box.Left) Start = {rect.Left, rect.Top};
        if (rect.Right >= Box.Right) End = {rect.Right, rect.Top};
        Box = BoundingRect(Box, rect);
        Pixels += segment.Length();
    }

    int Length() const { return Round(std::hypot(End.X - Start.X + 1, End.Y - Start.Y + 1)); }
    // 300 pixels over a length of 100 give 3. The floor of 1 matters because IsLine divides by the
    // result.
    int Thickness() const { return std::max(Narrow<int>(RoundedQuotient(Pixels, Length())), 1); }

    double Degrees() const {
        // A single column has no slope, and the quotient would divide by zero. Rows count
        // downwards, so a line that falls to the right has a positive angle.
        if (Start.X == End.X) return 0;
        return std::atan(static_cast<double>(Start.Y - End.Y) / (Start.X - End.X)) / kRadiansPerDegree;
    }
};

struct Chain {
    Shape Figures;
    std::vector<size_t> Members;  ///< empty once another chain has absorbed it
};

/// The shortest run that a line of the greatest skew still has in each row.
int ShortestRun(const LineDetectorSettings& settings) {
    // The rows that a line of MinLen crosses at the greatest skew; its pixels are shared out among
    // them. With MinLen 100, MaxSkew 2 and MaxDisconnectivity 10 the rise is about 3.49 and the
    // shortest run 90 / 3.49, about 26.
    const double rise = std::sin(settings.MaxSkew * kRadiansPerDegree) * settings.MinLen;
    // Without a skew or a least length, runs of one pixel count. The result is at least 1 on each
    // path, because it serves as a divisor later.
    if (rise == 0) return 1;
    return std::max(RoundSaturated((static_cast<double>(settings.MinLen) - settings.MaxDisconnectivity) / rise), 1);
}

constexpr bool Within(int value, int least, int most) {
    return (least == 0 || value >= least) && (most == 0 || value <= most);
}

class Detection {
public:
    Detection(Axis axis, const LineDetectorSettings& settings)
        : FAxis(axis), FSettings(settings), FShortestRun(ShortestRun(settings)) {}

    TLineList Run(const BitPlane& ink) {
        size_t previousRow = 0;
        for (int y = 0; y < ink.Height(); ++y) {
            // The index of the row's first segment. After a row without segments it equals
            // previousRow, so LinkRows finds no upper segments and a blank row interrupts the
            // linking.
            const size_t row = FSegments.size();
            CollectSegments(ink, y);
            LinkRows(previousRow, row);
            previousRow = row;
        }
        for (size_t segment = 0; segment < FSegments.size(); ++segment) {
            if (FChainOf[segment] == kNoChain) StartChain(segment);
        }
        // A joined chain has a larger box and new ends, which may reach chains it missed before.
        // Each pass that joins empties at least one chain, so the loop ends. The last pass may
        // still empty chains by its filter, hence the test below.
        while (JoinAndFilter()) {
        }

        TLineList lines;
        for (const Chain& chain : FChains) {
            if (!chain.Members.empty()) lines.push_back(LineOf(chain));
        }
        return lines;
    }

private:
    void CollectSegments(const BitPlane& ink, int y) {
        ink.ForEachRun(y, [&](int left, int right) {
            // The last column is cut off. A run that lies in it alone gets length 0 and is
            // rejected below, since the shortest run is at least 1.
            right = std::min(right, ink.Width() - 2);
            if (!Within(right - left + 1, FShortestRun, FSettings.MaxLen)) return;

            TSegment* last = FSegments.empty() ? nullptr : &FSegments.back();
            // The step goes from end to start: parts that end at 10 and start at 13 have two
            // pixels between them and need a MaxDisconnectivity of 3. MaxLen was applied to the
            // run, not to the bridged whole.
            if (last != nullptr && last->Position == y && left - last->TheEnd <= FSettings.MaxDisconnectivity) {
                last->Bridged += left - last->TheEnd;
                last->TheEnd = right;
            } else {
                FSegments.push_back({y, left, right});
            }
        });
        FChainOf.resize(FSegments.size(), kNoChain);
    }

    // ---- Linking the segments of neighbouring rows

    int64_t LinkReach() const { return int64_t{FSettings.MaxDisconnectivity} + 1; }

    bool AreLinked(const TSegment& upper, const TSegment& lower) const {
        const auto holds = [](const TSegment& segment, int x, int64_t before, int64_t after) {
            return x >= segment.TheStart - before && x <= segment.TheEnd + after;
        };
        if (FAxis == Axis::Vertical) {
            const int gap = std::max(FSettings.MaxDisconnectivity, 0);
            // Only the ends of the lower segment count here. With a gap of 2 and 10..20 above, it
            // must start within 10..22 or end within 8..20.
            return holds(upper, lower.TheStart, 0, gap) || holds(upper, lower.TheEnd, gap, 0);
        }
        const int64_t reach = LinkReach();
        // Testing both segments covers either one lying inside the other. With no gap allowed the
        // reach is 1, so 0..10 and 11..20 are linked at their corners.
        return holds(upper, lower.TheStart, reach, reach) || holds(upper, lower.TheEnd, reach, reach) ||
               holds(lower, upper.TheStart, reach, reach) || holds(lower, upper.TheEnd, reach, reach);
    }

    /// The two rows begin at these segments, and the lower one is the last so far.
    void LinkRows(size_t upperRow, size_t lowerRow) {
        const int64_t reach = std::max<int64_t>(LinkReach(), 0);
        // Both rows run from left to right. What ends too far left of one upper segment also does
        // so for the next ones, so this index never moves back.
        size_t first = lowerRow;
        for (size_t upper = upperRow; upper < lowerRow; ++upper) {
            const TSegment& above = FSegments[upper];
            while (first < FSegments.size() && FSegments[first].TheEnd < above.TheStart - reach) ++first;
            for (size_t lower = first; lower < FSegments.size(); ++lower) {
                if (AreLinked(above, FSegments[lower])) {
                    Link(upper, lower);
                } else if (FSegments[lower].TheStart > above.TheEnd) {
                    break;
                }
            }
        }
    }

    void Link(size_t upper, size_t lower) {
        // A chain of fewer segments than these has no direction to defend yet.
        constexpr size_t kSettledFromBelow = 3;
        constexpr size_t kSettledFromAbove = 5;

        const int upperChain = FChainOf[upper];
        const int lowerChain = FChainOf[lower];
        if (upperChain == kNoChain && lowerChain == kNoChain) {
            Append(StartChain(upper), lower);
        } else if (upperChain == kNoChain) {
            Offer(lowerChain, upper, kSettledFromBelow);
        } else if (lowerChain == kNoChain) {
            Offer(upperChain, lower, kSettledFromAbove);
        } else if (upperChain != lowerChain && AreParallel(upperChain, lowerChain)) {
            // The lower chain takes over the upper one's members. Chains that are not parallel
            // stay apart here but may still meet in JoinAndFilter.
            Absorb(lowerChain, upperChain);
        }
    }

    /// Only horizontal lines are particular, because text stands on them.
    bool AreParallel(int a, int b) const {
        constexpr double kMaxDegrees = 1;
        return FAxis == Axis::Vertical ||
               std::abs(FChains[a].Figures.Degrees() - FChains[b].Figures.Degrees()) <= kMaxDegrees;
    }

    void Offer(int chain, size_t segment, size_t settledSize) {
        // Vertical lines and young chains take the segment untested. One that would bend or
        // thicken a settled chain starts its own, so the segment has a chain either way.
        if (FAxis == Axis::Vertical || FChains[chain].Members.size() < settledSize ||
            KeepsItsShape(FChains[chain].Figures, FSegments[segment])) {
            Append(chain, segment);
        } else {
            StartChain(segment);
        }
    }

    static bool KeepsItsShape(const Shape& before, const TSegment& segment) {
        constexpr double kMaxTurnDegrees = 10;
        constexpr int64_t kMaxThickening = 3;
        // Tried on a copy, which leaves the chain untouched. A chain 2 thick may become at most 6
        // thick.
        Shape after = before;
        after.Add(segment);
        return std::abs(after.Degrees() - before.Degrees()) < kMaxTurnDegrees &&
               kMaxThickening * before.Thickness() >= after.Thickness();
    }

    int StartChain(size_t segment) {
        const int chain = Narrow<int>(FChains.size());
        FChains.emplace_back();
        Append(chain, segment);
        return chain;
    }

    void Append(int chain, size_t segment) {
        FChains[chain].Members.push_back(segment);
        FChains[chain].Figures.Add(FSegments[segment]);
        FChainOf[segment] = chain;
    }

    void Absorb(int chain, int other) {
        // The two chains must differ, or the pixels would be counted twice. The emptied one keeps
        // its place, so the numbers in FChainOf stay valid. Going backwards adds the other chain's
        // first member last, which lets it win ties for Start and End.
        const std::vector<size_t> members = std::exchange(FChains[other].Members, {});
        for (auto member = members.rbegin(); member != members.rend(); ++member) Append(chain, *member);
    }

    // ---- Joining the pieces of broken lines

    bool Continues(TPoint end, TPoint start) const {
        const int gap = start.X - end.X;
        // About one row of drift is allowed per shortest run: with a run of 26, a gap of 20 allows
        // rint(0.77) = 1 row.
        return gap <= FSettings.MaxDisconnectivity &&
               std::abs(start.Y - end.Y) <= std::rint(static_cast<double>(gap) / FShortestRun);
    }

    bool BelongTogether(const Shape& a, const Shape& b) const {
        const TRect grown{a.Box.Left, a.Box.Top - 1, a.Box.Right, a.Box.Bottom + 1};
        return Continues(a.End, b.Start) || Continues(b.End, a.Start) || !IsEmptyInclusive(Intersection(grown, b.Box));
    }

    bool IsLine(const Shape& shape) const {
        return static_cast<double>(shape.Length()) / shape.Thickness() >= FSettings.MinRatio &&
               Within(shape.Thickness(), FSettings.MinThickness, FSettings.MaxThickness) &&
               Within(shape.Length(), FSettings.MinLen, FSettings.MaxLen);
    }

    /// Each chain, from the last, absorbs the earlier ones that belong to it. Tells whether any did.
    bool JoinAndFilter() {
        // This renumbers the chains and makes FChainOf stale, which is harmless once linking is
        // over.
        std::erase_if(FChains, [](const Chain& chain) { return chain.Members.empty(); });
        const int count = static_cast<int>(FChains.size());

        // Chains were started row by row, so whole groups of them lie too far away to be looked at.
        constexpr int kGroupSize = 32;
        std::vector<TRect> groups;
        // The group boxes are taken once. Each turn below looks only at lower numbers, so a chain
        // that has grown is not looked up again, and a group box can be too large but not too
        // small.
        for (int i = 0; i < count; ++i) {
            if (i % kGroupSize == 0) groups.push_back(FChains[i].Figures.Box);
            groups.back() = BoundingRect(groups.back(), FChains[i].Figures.Box);
        }
        // At least as many rows as BelongTogether can span, so a skipped group holds no match.
        const int64_t reach = int64_t{std::max(FSettings.MaxDisconnectivity, 0)} / FShortestRun + 1;

        bool joined = false;
        for (int i = count - 1; i >= 0; --i) {
            if (FChains[i].Members.empty()) continue;
            const Shape& shape = FChains[i].Figures;
            for (int other = i - 1; other >= 0; --other) {
                const TRect& group = groups[other / kGroupSize];
                if (group.Top > shape.Box.Bottom + reach || group.Bottom < shape.Box.Top - reach) {
                    // Goes to the group's first chain, and the loop's step then leaves the group:
                    // from 70 to 64, then 63.
                    other -= other % kGroupSize;
                } else if (!FChains[other].Members.empty() && BelongTogether(shape, FChains[other].Figures)) {
                    Absorb(i, other);
                    joined = true;
                }
            }
            // Judged only after absorbing, because the pieces of a broken line may each be too
            // short. What fails is gone for the later passes too.
            if (!IsLine(shape)) FChains[i].Members.clear();
        }
        return joined;
    }

    TLine LineOf(const Chain& chain) const {
        const Shape& shape = chain.Figures;
        TLine line{.Orientation = FAxis,
                   .Start = PointOn(FAxis, shape.Start.Y, shape.Start.X),
                   .End = PointOn(FAxis, shape.End.Y, shape.End.X),
                   .BoundBox = SeenAlong(FAxis, shape.Box),
                   .Length = shape.Length(),
                   .AverageThickness = shape.Thickness()};
        for (const size_t member : chain.Members) line.Segments.push_back(FSegments[member]);
        return line;
    }

    Axis FAxis;
    LineDetectorSettings FSettings;
    int FShortestRun;
    std::vector<TSegment> FSegments;
    std::vector<int> FChainOf;  ///< for each segment; of use only while linking
    std::vector<Chain> FChains;
};

}  // namespace

std::vector<TPoint> TLine::GetStartStopPoints() const {
    const TRect box = SeenAlong(Orientation, BoundBox);
    std::vector<TPoint> extents(InclusiveWidth(box), {-1, -1});
    for (const TSegment& segment : Segments) {
        for (int position = segment.TheStart; position <= segment.TheEnd; ++position) {
            TPoint& extent = extents[position - box.Left];
            // The minimum needs a special case because -1 lies below every row; the maximum does
            // not. Segments in rows 5 and 7 give (5, 7), and bridged gaps count as covered.
            extent.X = extent.X < 0 ? segment.Position : std::min(extent.X, segment.Position);
            extent.Y = std::max(extent.Y, segment.Position);
        }
    }
    return extents;
}

TLineList DetectLines(const TDIB& image, Axis axis, const LineDetectorSettings& settings) {
    if (image.IsEmpty()) return {};
    // Run adds to the members of its Detection, so each call needs a fresh one.
    return Detection(axis, settings).Run(BitPlane::Ink(image, axis));
}

void FillSegments(TDIB& image, const TLine& line, int color) {
    for (const TSegment& segment : line.Segments) FillRect(image, segment.Rect(line.Orientation), color);
}

void TLineDetector::Execute(const TDIB& image) {
    HorzLines = DetectLines(image, Axis::Horizontal, Settings);
    VertLines = DetectLines(image, Axis::Vertical, Settings);
}

void TLineDetector::Clear() {
    HorzLines.clear();
    VertLines.clear();
}

}  // namespace quorio
