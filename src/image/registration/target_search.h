// Finding a printed mark or logo, the *target*, on a page of the same depth and colour table.
//
// `roi` bounds the placements, that is the target's top left corner. Most of them are ruled out at once, because the
// page has too little ink or too little paper there: under `minSimilarityPercent` of the target's. Of equally good
// placements the one nearest to the centre wins, which is also the result when nothing is found. The centre is that of
// a region of the same size in the page's top left corner.
//
// A target without pixels throws `EIntOverflow`, and one of other than 1, 8 or 24 bits `EQuorvaleException`
// "Unsupported bit depth...".

#pragma once

#include "image/core/dib.h"

namespace quorio {

struct TargetMatch {
    TPoint Position;
    double SimilarityPercentage = 0;
};

/// By the share of equal pixels. The target may hang over the page's edge, where its pixels count as different.
TargetMatch FindTargetByPixelMatch(const TDIB& page, const TDIB& target, const TRect& roi, int minSimilarityPercent);

/// By `CorrelationAt`, first at every second placement and then around the best. The target stays clear of the page's
/// last row and column.
TargetMatch FindTargetByCorrelation(const TDIB& page, const TDIB& target, const TRect& roi, int minSimilarityPercent);

}  // namespace quorio
