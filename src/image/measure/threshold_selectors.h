// Choosing one threshold from a histogram of grey levels.
//
// Each selector models a page as two populations, ink and paper, and proposes the level that parts them: levels
// up to and including the result are the dark class. Otsu's is the sound default; the others suit pages on which
// one population is tiny or the histogram has no valley.

#pragma once

#include <cstdint>

#include "image/measure/histogram.h"

namespace quorio {

/// The level with the greatest variance between the two classes, the lowest of equals. `margin` (0 to 1) is the
/// share of the levels at either end that is not considered. 127 when no level parts the pixels, 128 for an empty
/// histogram. A NaN margin throws `EInvalidOp` for a histogram that is not empty.
int OtsuThreshold(const THistoValues& histo, double margin = 0.0);
/// The margin of `tmOtsuSafe`.
inline constexpr double kOtsuSafeMargin = 0.25;

/// Lloyd's minimum-error iteration: the middle of the class means, moved towards the smaller class.
/// 127 for an empty histogram and in place of 0 and 255.
int LloydThreshold(const THistoValues& histo);

/// Ridler and Calvard's iteration towards the middle of the class means. 127 as for `LloydThreshold`.
int RidlerCalvardThreshold(const THistoValues& histo);

/// The mean plus `deviations` standard deviations, truncated and not limited. Throws an `EMathError` for an empty
/// histogram, or a result beyond an `int`.
int SigmaThreshold(const THistoValues& histo, double deviations = 0.0);

/// Iterates towards the middle of the rounded class means, starting between the extreme levels, and reports the
/// means where asked. 127 for an empty histogram.
int FBCThreshold(const THistoValues& histo, uint8_t* lowMean = nullptr, uint8_t* highMean = nullptr);

/// The middle between the extreme levels, which are reported where asked (255 and 0 for an empty histogram).
int MinMaxThreshold(const THistoValues& histo, uint8_t* minLevel = nullptr, uint8_t* maxLevel = nullptr);

/// The knee of a falling histogram: with the highest bin scaled to 256, the point nearest to the origin that no
/// later bin exceeds more than threefold. Throws an `EMathError` for an empty histogram.
int KneeThreshold(const THistoValues& histo);

/// Kittler and Illingworth's minimum error: the level at which two normal distributions fit the classes best, the
/// lowest of equals. 128 when no level leaves both classes with some spread.
int MinimumErrorThreshold(const THistoValues& histo);

}  // namespace quorio
