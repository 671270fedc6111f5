// Ruled lines as rectangles.
//
// A *run* is a stretch of ink in one row or column that may be interrupted: by `maxBreaks` pixels, or by one in 64 when
// that is more. Runs that lie on top of each other are stacked into one *unique line*, whose rectangle is as thick as
// the line plus its drift; `minRatio`, its length over that thickness, therefore also bounds the skew.
//
// All finders append to the caller's list and give its new count. The unique-line finders treat what the list already
// holds as lines of their own: they may grow, and those that then fall short of the ratio are dropped. Unless said
// otherwise the image must have 1 bit, and another depth throws `EQuorvaleException` "This operation requires 1 bit per
// pixel bitmap !".

#pragma once

#include "image/core/axis.h"
#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

int FindHLines(const TDIB& image, int minLen, int maxBreaks, TBlobList& runs);
int FindVLines(const TDIB& image, int minLen, int maxBreaks, TBlobList& runs);

/// For 4 and 8 bits; ink is the values from `minColor` to `maxColor`. Another depth throws "This operation requires 4
/// bit per pixel bitmap !".
int FindGrayHLines(const TDIB& image, int minLen, int maxBreaks, TBlobList& runs, int minColor, int maxColor);

struct LineSearch {
    int MinLen = 0;
    int MaxBreaks = 0;
    double MinRatio = 0;
};

int FindUniqueLines(const TDIB& image, Axis axis, const LineSearch& search, TBlobList& lines);
int FindUniqueHLines(const TDIB& image, const LineSearch& search, TBlobList& lines);
int FindUniqueVLines(const TDIB& image, const LineSearch& search, TBlobList& lines);

/// For 4 and 8 bits, with that text for another; ink is the values up to 128, and any ratio will do.
int FindUniqueGrayHLines(const TDIB& image, int minLen, int maxBreaks, TBlobList& lines);

}  // namespace quorio
