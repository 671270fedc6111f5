// Writing the chart of a colour histogram's bins. It is here because the file's name chooses its format, PDF included.

#pragma once

#include <string>

#include "exchange/image_files.h"
#include "image/core/hsv_histogram.h"

namespace quorio {

/// Throws as `SaveToFile`, and an `EMathError` for bins whose colours cannot be told: a histogram whose sizes are
/// still 0 (`values` filled by hand, before `CalcHSVqBinCount`).
inline void SaveHSVqPalette(const THSVqHisto& histo, const std::string& fileName) {
    SaveToFile(HSVqPaletteChart(histo), fileName);
}

}  // namespace quorio
