// How well the components of a page read as lines of text from left to right; the measure under `DetectOrientation`.
//
// Components of a letter's size are walked in reading order, and each joins the line before it if it follows closely.
// The lines then vote on being upside down: by sharing their right edge more often than their left, by ink that lies
// low and to the right in the text area, and by small marks that sit low in them.

#pragma once

#include <utility>

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

struct TextReading {
    double JoinedPercent;  ///< of the letters, those that continue a line
    double MeanGap;        ///< before those letters; infinite when there are none
    bool IsUpsideDown;
};

/// The page as it lies, and turned clockwise by a right angle.
std::pair<TextReading, TextReading> ReadBothWays(const TDIB& page, TBlobList components);

}  // namespace quorio
