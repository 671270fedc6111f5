// Local thresholds that hold on to a level for the whole page, for documents too degraded to trust a window alone.
// All first make the image 8-bit grey, as `MakeGrey` does and with what it throws.

#pragma once

#include "image/tone/binary_output.h"

namespace quorio {

/// The level is `contribute` (0 to 1) parts local mean, or local mid-range, and for the rest the middle of the two
/// thresholds. A threshold of -1 is placed so that this middle is Otsu's level.
void BackTrackThresholdAverage(TDIB& image, int areaW, int areaH, int minThreshold, int maxThreshold, double contribute,
                               BinaryOutput output = {});
void BackTrackThresholdMinMax(TDIB& image, int areaW, int areaH, int minThreshold, int maxThreshold, double contribute,
                              BinaryOutput output = {});

/// Follows the level between ink and paper down, up, right and left across the page, and blends the four. A
/// `brightness` above 128 lightens the result; a negative one stands for Otsu's level.
void BackAndForeTrackThreshold(TDIB& image, int areaW, int areaH, int brightness, BinaryOutput output = {});

/// These decide locally only where the mean gradient is at least `contrast`; -2 takes Otsu's level of the gradients,
/// and another negative value thresholds them locally. Elsewhere `GlobalLevel(image, brightness)` decides, which they
/// return; `ATPTracked` blends it with the local mean.
int ATPMinMax(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output = {});
int ATPAverage(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output = {});
int ATPTracked(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output = {});

/// In each window, moves the page's own `FBCThreshold`, which it returns, until it lies midway between the means of
/// the values on its two sides.
int ThresholdFBC(TDIB& image, int areaW, int areaH, BinaryOutput output = {});

}  // namespace quorio
