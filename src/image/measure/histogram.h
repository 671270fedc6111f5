// Histograms of grey levels, which every measure of tone and every automatic threshold starts from.
//
// An area includes its edges and must lie in the image. An area of one pixel, such as `kWholeImage`, stands for the
// whole image; a reversed one counts nothing. An area that reaches outside the image throws `EQuorvaleException`
// "Invalid rect !", and the whole of an image without pixels `EIntOverflow`.

#pragma once

#include <array>
#include <cstdint>

#include "base/numbers.h"
#include "image/core/color.h"
#include "image/core/dib.h"

namespace quorio {

/// For each level, the number of pixels that have it.
using THistoValues = std::array<int64_t, 256>;

inline constexpr TRect kWholeImage{};

/// Some pixels and the sum of their levels, from which a class of them, such as the ink or the paper, has its mean.
struct LevelSum {
    int64_t Count = 0;
    int64_t Sum = 0;

    void Add(int level, int64_t pixels) {
        Count += pixels;
        Sum += level * pixels;
    }

    /// Throws `EInvalidOp` for no pixels.
    double Mean() const { return CheckedRatio(static_cast<double>(Sum), static_cast<double>(Count)); }
    double MeanOrZero() const { return Count == 0 ? 0 : Mean(); }
    int RoundedMeanOr(int fallback) const {
        return Count > 0 ? static_cast<int>(RoundedQuotient(Sum, Count)) : fallback;
    }
};

/// The greys that the pixels show: through the colour table, or by `mode` at 24 bits. All zeros for 15, 16 and 32 bits.
THistoValues CalcHisto(const TDIB& image, const TRect& area = kWholeImage, TGrayConversionMode mode = gcWeighed);

/// Counts each pixel at the blue of its table entry. All zeros for an image without a colour table.
THistoValues CalcHistoOnPalette(const TDIB& image, const TRect& area);

/// Counts the indices themselves, or the greys by `mode` at 24 bits. All zeros for 15, 16 and 32 bits.
THistoValues CalcHistoOnPixels(const TDIB& image, const TRect& area, TGrayConversionMode mode = gcWeighed);

struct HSLHistos {
    THistoValues Hue{};
    THistoValues Saturation{};
    THistoValues Luminosity{};
};

HSLHistos CalcHSLHisto(const TDIB& image);

/// The lowest and the highest level with more than `limit` pixels. When there is none, both keep their values.
void FindHistoBounds(const THistoValues& histo, int limit, int& first, int& last);

/// Clears the image and draws a bar in row i for level i, the longest across the whole width. Throws an `EMathError`,
/// before anything changes, for an empty histogram.
void DrawHistoNormalized(TDIB& image, const THistoValues& histo);

}  // namespace quorio
