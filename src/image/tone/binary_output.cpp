/*
 * Provides the steps around a local threshold: bringing the image to 8-bit grey, choosing a global
 * level, and splitting or packing the result.
 */
#include "image/tone/binary_output.h"

#include <algorithm>

#include "image/core/conversion.h"
#include "image/core/gray.h"
#include "image/core/requirements.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/threshold.h"

namespace quorio {

void BinaryOutput::Finish(TDIB& image) const {
    if (Convert1Bit) Gray256ToMono(image);
}

void BinaryOutput::SplitAt(TDIB& image, int level) const {
    Threshold(image, static_cast<uint8_t>(level), Convert1Bit, LoVal, HiVal);
}

void MakeGrey(TDIB& image) {
    RequirePixels(image);
    if (image.PixelFormat() == pf8bit) return;
    SetPixelFormat(image, pf8bit);
    ConvertToGrayScale(image);
}

int GlobalLevel(const TDIB& image, int brightness) {
    // A brightness of 55 gives level 200; values above 255 are cut, so the level stays at 0 or
    // more.
    return brightness < 0 ? OtsuThreshold(CalcHisto(image)) : 255 - std::min(brightness, 255);
}

}  // namespace quorio
