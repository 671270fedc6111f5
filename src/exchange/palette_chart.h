// Writing the chart of a colour histogram's bins. It is here because the file's name chooses its format, PDF included.

#pragma once

#include <string>

#include "exchange/image_files.h"
#include "image/core/hsv_histogram.h"

namespace quorio {

/// Throws as `SaveToFile`.
inline void SaveHSVqPalette(const THSVqHisto& histo, const std::string& fileName) {
    SaveToFile(HSVqPaletteChart(histo), fileName);
}

}  // namespace quorio
