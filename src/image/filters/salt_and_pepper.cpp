/*
 * Flips stray dots in a 1-bit image. A shared routine lets a rule mark pixels by their neighbours,
 * clears the marks on the border, and flips the rest together and counts them. The rule sees the
 * plane before any flip, so one change cannot set off another.
 */
#include "image/filters/salt_and_pepper.h"

#include <algorithm>

#include "image/core/requirements.h"
#include "image/filters/bit_neighbours.h"

namespace quorio {
namespace {

/// `flips` sees the pixels of `value` as set.
template <class Rule>
int FlipInnerPixels(TDIB& image, int value, Rule flips) {
    RequireFormat(image, pf1bit);
    if (image.IsEmpty() || (value != 0 && value != 1)) return 0;
    BitPlane plane = BitPlane::Matching(image, value);
    BitPlane changes = MapNeighbourhoods(plane, flips);
    CopyBorder(BitPlane(plane.Width(), plane.Height()), changes);
    const int count = FlipPixels(plane, changes);
    plane.StoreInto(image, value);
    return count;
}

}  // namespace

void RemoveSalt(TDIB& image) {
    RemoveEdgeDots(image, 1, image.GetWhiteValue());
}

void RemovePepper(TDIB& image) {
    RemoveEdgeDots(image, 1, image.GetBlackValue());
}

int RemoveSaltAndPepper(TDIB& image, int minLowConnections) {
    // This rule does not mask with `Centre`, so pixels of both values can flip. A
    // `minLowConnections` above 4 counts as 4.
    return FlipInnerPixels(image, 1, [tooMany = std::min(minLowConnections, 4) + 1](const BitNeighbours& around) {
        return ~around.SidesAgree(1) & ~around.CornersAgree(tooMany);
    });
}

int RemoveEdgeDots(TDIB& image, int minStrongConnections, int valueToRemove) {
    return FlipInnerPixels(image, valueToRemove, [&](const BitNeighbours& around) {
        return around.Centre & ~around.SidesAgree(minStrongConnections);
    });
}

}  // namespace quorio
