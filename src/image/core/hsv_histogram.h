// A histogram of colours, in bins of hue, saturation and value, and pictures of its fullest bins.
// The caller does the counting: `++histo.values[RGBToBinIndex(histo, color)]`. A bin's colour is its upper corner.
//
// The widths and sizes are the caller's, and every step with them is checked arithmetic: a width of 0 or NaN, a
// histogram whose sizes are still 0 (before `CalcHSVqBinCount`), and a bin beyond the reach of an `int` throw an
// `EMathError` (base/numbers.h). Bin numbers and indices are not checked against `values`.

#pragma once

#include <span>
#include <vector>

#include "image/core/color_spaces.h"
#include "image/core/dib.h"

namespace quorio {

/// A bin, by its number along each axis.
struct THSVq {
    int Hue = 0;
    int Saturation = 0;
    int Value = 0;

    bool operator==(const THSVq&) const = default;
};

struct THSVqHisto {
    std::vector<int> values;  ///< one count for each bin
    double hQ = 12;           ///< the widths of a bin
    double sQ = 0.125;
    double vQ = 0.125;
    int sizeH = 0;  ///< the bins along each axis
    int sizeS = 0;
    int sizeV = 0;
    int nBins = 0;  ///< the caller's own
};

/// The default widths, and a count of 0 for each bin.
void InitHSVqHisto(THSVqHisto& histo);

/// Derives the three sizes from the widths, and gives the number of bins. `values` stays as it is.
int CalcHSVqBinCount(THSVqHisto& histo);

/// These two always use the default widths.
THSVq RGBToHSVq(RGBQUAD color);
int RGBToBinIndex(const THSVqHisto& histo, RGBQUAD color);

THSVq HSVToHSVq(const THSVqHisto& histo, const THSV& color);
THSVq BinIndexToHSVq(const THSVqHisto& histo, int index);
THSV HSVqToHSV(const THSVqHisto& histo, const THSVq& bin);
RGBQUAD BinIndexToRGB(const THSVqHisto& histo, int index);

/// For two greys the squared difference of their value bins, else the CIE94 difference of their colours.
double HSVqDistance(const THSVqHisto& histo, const THSVq& first, const THSVq& second);
double BinDistance(const THSVqHisto& histo, int first, int second);
double HSVToBinDistance(const THSVqHisto& histo, const THSV& color, int index);

/// Up to `count` bins, the fullest first. Of bins with equal counts only the first is given.
std::vector<int> GetDominantBins(const THSVqHisto& histo, int count);

/// Squares in rows across `area`, from `position` on, which is left at the next free place. One that does not fit the
/// image is skipped. A place beyond what an `int` counts throws `EIntOverflow`, and the squares before it stay drawn.
void DrawColorSwatches(TDIB& image, TPoint& position, std::span<const RGBQUAD> colors, const TRect& area, int gap,
                       int size);
void DrawHSVSwatches(TDIB& image, TPoint& position, std::span<const THSV> colors, const TRect& area, int gap, int size);

/// As many of the dominant colours as the area holds, which may reach beyond the image. Throws `EIntOverflow`, drawing
/// nothing, for an area whose sides or whose number of pixels an `int` cannot count, and as the swatches do.
void DrawDominantColors(const THSVqHisto& histo, TDIB& image, const TRect& area);

/// A copy of the image, as `CopyImageIntoRect` makes it (and throws), with the dominant colours in a strip on its
/// right.
TDIB AppendDominantColors(const THSVqHisto& histo, const TDIB& image, const TDIB* mask);

/// A chart of the colours of all bins, a hundred to a row.
TDIB HSVqPaletteChart(const THSVqHisto& histo);

/// A white image of the area's size (right and bottom edges not counted) with as much of the source as fits, except
/// where a mask is given and is not 0; a null mask copies everything. Throws `EQuorvaleException` "Invalid rect !" for
/// a mask that is smaller than what is copied, as the image's constructor for a reversed area, and `EIntOverflow` for
/// one wider or higher than an `int` counts.
TDIB CopyImageIntoRect(const TDIB& source, const TDIB* mask, const TRect& area);

}  // namespace quorio
