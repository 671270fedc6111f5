// Groups blobs that look alike, which tells how many shapes a page has and how often each occurs.

#pragma once

#include <vector>

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// The figures are those of the cluster's first blob.
struct TClusterInfo {
    int W = 0;
    int H = 0;

    /// The set bits in the top, bottom, left and right half of its box. The middle row and column count as top and
    /// left.
    int PT = 0;
    int PB = 0;
    int PL = 0;
    int PR = 0;

    int Count = 0;

    bool operator==(const TClusterInfo&) const = default;
};

/// A blob of a 1-bit image joins the first cluster from whose figures its own all differ by less than the share
/// `tolerance` (0.1 for a tenth), or else opens a new one. Another depth throws `EQuorvaleException` "This operation
/// requires 1 bit per pixel bitmap !", unless there are no blobs.
std::vector<TClusterInfo> ClusterizeBlob(const TDIB& image, const TBlobList& blobs, float tolerance);

}  // namespace quorio
