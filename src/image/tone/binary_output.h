// What the local thresholds share: how they begin, how they decide pixel by pixel, and how they end.

#pragma once

#include <cstdint>

#include "base/fast_loop.h"
#include "image/core/dib.h"

namespace quorio {

struct BinaryOutput {
    bool Convert1Bit = true;  ///< end as a 1-bit image, white where the byte is 128 or more
    uint8_t LoVal = 0;        ///< the byte for ink
    uint8_t HiVal = 255;      ///< the byte for paper

    /// Without a branch, so that loops around it vectorise.
    uint8_t For(bool isInk) const { return static_cast<uint8_t>(HiVal + isInk * (LoVal - HiVal)); }

    /// For an image in which every pixel is decided.
    void Finish(TDIB& image) const;

    /// Splits the whole image at a level, which decides the pixels that are still grey, and finishes.
    void SplitAt(TDIB& image, int level) const;
    void SplitBetweenValues(TDIB& image) const { SplitAt(image, (LoVal + HiVal) / 2); }
};

/// An image of another depth becomes 8-bit grey. Throws `EQuorvaleException` "This operation requires 8 bit per pixel
/// bitmap !" for 15 bits, which cannot, and `EIntOverflow` for an image without pixels; either leaves it as it was.
void MakeGrey(TDIB& image);

/// 255 - `brightness`, so that a higher one gives a lighter page; Otsu's level for a negative one, which throws
/// `EIntOverflow` for an image without pixels.
int GlobalLevel(const TDIB& image, int brightness);

template <class Rule, class... Bytes>
QUORIO_FAST_LOOP void RemapRow(uint8_t* __restrict row, int width, Rule rule, const Bytes*... mapRows) {
    for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(rule(row[x], mapRows[x]...));
}

/// Gives each byte of an 8-bit image the value `rule(byte, byte of each map...)`. The rule must not throw.
template <class Rule, class... Maps>
void Remap(TDIB& image, Rule rule, const Maps&... maps) {
    for (int y = 0; y < image.Height(); ++y) RemapRow(image.Row(y), image.Width(), rule, maps.Row(y)...);
}

}  // namespace quorio
