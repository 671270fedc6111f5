/*
 * Copies the frame of one plane to another and applies a mask of flips, by words for whole rows
 * and by pixels for the side columns.
 */
#include "image/filters/bit_neighbours.h"

#include <algorithm>

namespace quorio {

void CopyBorder(const BitPlane& source, BitPlane& target) {
    // A plane one row high names row 0 twice, which merely repeats the copy.
    for (const int y : {0, source.Height() - 1})
        std::copy(source.Row(y).begin(), source.Row(y).end(), target.Row(y).begin());
    for (int y = 0; y < source.Height(); ++y) {
        for (const int x : {0, source.Width() - 1}) source.Get(x, y) ? target.Set(x, y) : target.Clear(x, y);
    }
}

int FlipPixels(BitPlane& plane, const BitPlane& flips) {
    int count = 0;
    for (int y = 0; y < plane.Height(); ++y) {
        count += flips.Count(y, 0, plane.Width() - 1);
        for (int i = 0; i < plane.WordsPerRow(); ++i) plane.Row(y)[i] ^= flips.Row(y)[i];
    }
    return count;
}

}  // namespace quorio
