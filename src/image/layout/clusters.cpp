/*
 * Describes each blob by its size and the ink in the halves of its box, then compares these
 * figures with those of the clusters so far. This is a single pass in list order, and the shapes
 * themselves are not compared pixel by pixel.
 */
#include "image/layout/clusters.h"

#include <algorithm>
#include <numeric>

#include "base/numbers.h"
#include "image/core/requirements.h"
#include "image/tone/line_sums.h"

namespace quorio {
namespace {

/// The set bits in the lines 0 to `middle` of the box, and in the others.
std::pair<int, int> CountHalves(const TDIB& image, Axis axis, const TRect& box, int middle) {
    // Clipping can leave fewer lines than the unclipped box's half, so the split is held within
    // the profile.
    const std::vector<int> lines = CountBitsOfLines(image, axis, box, /*ones=*/true);
    const auto split = lines.begin() + std::clamp<ptrdiff_t>(middle + 1, 0, std::ssize(lines));
    return {std::accumulate(lines.begin(), split, 0), std::accumulate(split, lines.end(), 0)};
}

TClusterInfo Measure(const TDIB& image, const TRect& rect) {
    RequireFormat(image, pf1bit);
    const TRect box = ClipToImage(image, rect);
    // Five rows give a middle of 2, so rows 0 to 2 count as top and the other two as bottom.
    const auto [top, bottom] = CountHalves(image, Axis::Horizontal, box, InclusiveHeight(rect) / 2);
    const auto [left, right] = CountHalves(image, Axis::Vertical, box, InclusiveWidth(rect) / 2);
    return {InclusiveWidth(rect), InclusiveHeight(rect), top, bottom, left, right, 1};
}

bool Fits(const TClusterInfo& shape, const TClusterInfo& cluster, double tolerance) {
    const auto isNear = [&](int TClusterInfo::*figure) {
        // The cluster's figure sets the allowance: at 40 and a tolerance of 0.1 it is 4, so a
        // difference of 3 fits and 4 does not.
        return std::abs(shape.*figure - cluster.*figure) < Round(tolerance * (cluster.*figure));
    };
    return isNear(&TClusterInfo::W) && isNear(&TClusterInfo::H) && isNear(&TClusterInfo::PT) &&
           isNear(&TClusterInfo::PB) && isNear(&TClusterInfo::PL) && isNear(&TClusterInfo::PR);
}

}  // namespace

std::vector<TClusterInfo> ClusterizeBlob(const TDIB& image, const TBlobList& blobs, float tolerance) {
    std::vector<TClusterInfo> clusters;
    for (const TBlobItem& blob : blobs) {
        const TClusterInfo shape = Measure(image, blob.Rect);
        // Takes the first cluster that fits, not the nearest, so the order of the blobs can change
        // the grouping.
        const auto home = std::find_if(clusters.begin(), clusters.end(),
                                       [&](const TClusterInfo& cluster) { return Fits(shape, cluster, tolerance); });
        if (home == clusters.end()) {
            clusters.push_back(shape);
        } else {
            ++home->Count;
        }
    }
    return clusters;
}

}  // namespace quorio
