// Black and white for shaded, stained or unevenly lit pages: each pixel is compared with the window around it.
//
// A window of plain paper has no ink to compare with, and would be split into noise. So most of these decide locally
// only where there is contrast, and leave the rest to a global level, `GlobalLevel(image, brightness)`. The contrast
// that is needed is 255 - `contrast`; -2 takes it from Otsu's level of the differences between neighbours, and any
// other negative value from a knee. All first make the image 8-bit grey, as `MakeGrey` does and with what it throws,
// and leave it so when they throw after that.

#pragma once

#include "image/tone/binary_output.h"

namespace quorio {

/// The `contrast` that takes the needed contrast from Otsu's level.
inline constexpr int kContrastByOtsu = -2;

/// Against the local mean. `sharpen` applies `FixOutOfFocus` once the means are taken. A 1-bit image stays as it is.
void DynamicThresholdAverage(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output = {},
                             bool sharpen = false);

/// Likewise, but a pixel without contrast takes its level from the nearest ones with contrast in its row and column.
void DynamicThresholdAverageNew(TDIB& image, int areaW, int areaH, int contrast, int brightness,
                                BinaryOutput output = {}, bool sharpen = false);

/// Against the middle of the local extremes. Throws `EQuorvaleException` "Bad AreaW or AreaH value" for a window that
/// is empty or larger than the image.
void DynamicThresholdMinMax(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output = {});
inline constexpr auto& DynamicThresholdMinMaxNew = DynamicThresholdMinMax;

/// Ink is what lies more than `contrast` below the local means of all eight neighbours. Here `contrast`, and the
/// `brightness` that splits the outermost pixels, are levels themselves; negative ones are found automatically.
void AdaptiveThreshold(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output = {});

/// Likewise, with a contrast that follows the local mean and extremes, and always to 1 bit. Wherever the mean lies
/// exactly between the extremes the window grows and all is measured anew, which is slow on flat pages.
void AdaptiveThresholdAuto(TDIB& image, int areaW, int areaH, uint8_t loVal = 0, uint8_t hiVal = 255);

/// Ink is what is darker than the local means a stroke's width away, on all four sides or all four diagonals, by a
/// contrast that `alfa` scales. A `strokeWidth` below 1 is estimated.
void StrokeThreshold(TDIB& image, int strokeWidth, double alfa, BinaryOutput output = {});

/// Against the local mean less a share of the standard deviation, which falls as `contrast` rises. Near that level the
/// global one decides. The two differ only in how they round.
void AdvancedThresholdStdDev(TDIB& image, int areaW, int areaH, int contrast, int brightness, BinaryOutput output = {});
void AdvancedThresholdVariance(TDIB& image, int areaW, int areaH, int contrast, int brightness,
                               BinaryOutput output = {});

}  // namespace quorio
