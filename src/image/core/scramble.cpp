/*
 * Swaps strips of rows in pairs. The pairs follow from the key, the height and the strip size, not
 * from the pixels, and no strip is in two pairs, so a second run undoes the first.
 */
#include "image/core/scramble.h"

#include <algorithm>
#include <vector>

#include "base/numbers.h"
#include "image/core/pseudo_random.h"

namespace quorio {

void Encrypt(TDIB& image, int key, int stripSize) {
    // Only whole strips move: 103 rows in strips of 10 leave the last 3 in place.
    const int strips = std::max(CheckedDiv(image.Height(), stripSize), 0);
    TPseudoRandomGenerator random(key);
    std::vector<bool> used(strips);
    for (int strip = 0, pairsLeft = strips / 2; pairsLeft > 0; ++strip) {
        if (used[strip]) continue;
        used[strip] = true;
        // Already marked as used, so the loop below draws at least once. All earlier strips are
        // taken too.
        int partner = strip;
        while (used[partner]) partner = strip + random.GetRandom(strips - strip);
        used[partner] = true;
        --pairsLeft;
        for (int i = 0; i < stripSize; ++i) {
            uint8_t* row = image.Row(strip * stripSize + i);
            std::swap_ranges(row, row + image.BytesPerLine(), image.Row(partner * stripSize + i));
        }
    }
}

}  // namespace quorio
