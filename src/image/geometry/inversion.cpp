/*
 * Counts black over the whole image rectangle and inverts the page in place only above half, so
 * exactly 50 % stays.
 */
#include "image/geometry/inversion.h"

#include "image/core/whole_image.h"
#include "image/tone/counters.h"

namespace quorio {

bool DetectInversion(const TDIB& page) {
    constexpr double kHalfInPercent = 50;
    return CountBlackPixelsPercentage(page, page.ImageRect()) > kHalfInPercent;
}

bool AutoInvert(TDIB& page) {
    const bool isNegative = DetectInversion(page);
    if (isNegative) Invert(page);
    return isNegative;
}

}  // namespace quorio
