/*
 * Estimates character height by vote: the height of each eligible blob is rounded to whole points
 * and tallied, and the sizes that last took the lead are turned back into pixels. The blobs are
 * the caller's or come from `FindCharacters`.
 */
#include "image/measure/char_size.h"

#include <algorithm>
#include <array>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/rect_relations.h"
#include "image/measure/components.h"
#include "image/measure/resolution.h"

namespace quorio {

int CalcAverageCharSize(const TDIB& image, const TRect& area, const TBlobList* blobs) {
    constexpr int kMinPoints = 6;
    constexpr int kMaxPoints = 72;
    constexpr int kDefaultPoints = 10;
    constexpr int kDashRatio = 4;

    const TBlobList ownBlobs = blobs == nullptr ? FindCharacters(image) : TBlobList{};
    const double pixelsPerPoint = UsableResolution(image, Axis::Vertical) / kPointsPerInch;
    std::array<int, kMaxPoints + 1> counts{};
    int leader = 0;
    int formerLeader = 0;
    int leadingCount = 0;
    for (const TBlobItem& blob : blobs == nullptr ? ownBlobs : *blobs) {
        if (!IsRectEnclosed(blob.Rect, area)) continue;
        // A caller's blob may span more than an `int` counts; that overflows, as the dash test of one over a quarter of
        // that height does. A height of very many points is merely too large.
        const int height = CheckedAdd(CheckedSub(blob.Rect.Bottom, blob.Rect.Top), 1);
        const int width = CheckedAdd(CheckedSub(blob.Rect.Right, blob.Rect.Left), 1);
        // Heights out of range end up at 5 or 73, which the next test rejects before they can
        // index the tally.
        const int points = Round(std::clamp(height / pixelsPerPoint, kMinPoints - 1.0, kMaxPoints + 1.0));
        if (width >= CheckedMul(kDashRatio, height) || points < kMinPoints || points > kMaxPoints) continue;
        // A size that extends its own lead also becomes the former leader, so blob order matters:
        // 10, 12, 12 points leave 12 and 10, and one more 12 leaves 12 twice.
        if (++counts[points] > leadingCount) {
            leadingCount = counts[points];
            formerLeader = std::exchange(leader, points);
        }
    }

    const auto pixelsOf = [&](int points) { return Round(pixelsPerPoint * points); };
    if (leader == 0) return pixelsOf(kDefaultPoints);
    return formerLeader == 0 ? pixelsOf(leader) : (pixelsOf(leader) + pixelsOf(formerLeader)) / 2;
}

TBlobList FindCharacters(const TDIB& image, int minPixels) {
    TBlobList characters;
    // Zero width and height set no limit, so a one-pixel-wide stroke passes on its pixel count
    // alone.
    SegmentBlob(image, ctFull, 0, 0, minPixels, characters);
    return characters;
}

}  // namespace quorio
