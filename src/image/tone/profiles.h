// Profiles: one number for each row or column of a rectangle. Text lines, gaps and borders show in them as hills and
// valleys; image/tone/profile_tools.h finds those.
//
// Mind the names: an **X** profile sums along x and has an entry for each *row*, a **Y** profile one for each *column*.
// Entry 0 is the rectangle's first line. The rectangle must lie in the image, and at 1 bit it must not be reversed:
// otherwise "Invalid rect !", which at 8 and 24 bits is preceded by "Invalid start column" or "Invalid end column"
// ("line" for a Y profile and for both brightness profiles) for a rectangle whose ends lie beyond the image's lines.
// The profiles that are named for a depth throw "Unsupported bit depth..." for narrower pixels. All texts are those of
// `EQuorvaleException`.

#pragma once

#include <vector>

#include "image/core/axis.h"
#include "image/core/dib.h"

namespace quorio {

// ---- For 1, 8 and 24 bits. Other depths give an empty profile.

/// The black pixels; at 8 and 24 bits, those in the half of the levels that holds the black value. An 8-bit profile
/// that is not `thresholded` is the proportional one.
std::vector<int> CreateHistBlack(const TDIB& image, Axis axis, const TRect& rect, bool thresholded);
std::vector<int> CreateXHistBlack(const TDIB& image, const TRect& rect, bool thresholded);
std::vector<int> CreateYHistBlack(const TDIB& image, const TRect& rect, bool thresholded);

/// At 1 bit 255 for each white pixel; else the brightness profile of the depth, where a white pixel counts about 1.
std::vector<int> CreateXHistBrightness(const TDIB& image, const TRect& rect);
std::vector<int> CreateYHistBrightness(const TDIB& image, const TRect& rect);

// ---- 1 bit

/// The set bits, or the clear ones for false and 0.
std::vector<int> CreateXHist1Bit(const TDIB& image, bool onePixels, const TRect& rect);
std::vector<int> CreateYHist1Bit(const TDIB& image, int color, const TRect& rect);

/// The columns of a band as high as the rectangle, tilted about its middle by `angle` degrees (clockwise). The band may
/// leave the image, but its top edge must meet it, or it throws "ForceLineInRect logical error!!! 0000". Then another
/// depth throws "This operation requires 1 bit per pixel bitmap !". An image without pixels throws `EIntOverflow`.
std::vector<int> CreateYHist1BitRotated(const TDIB& image, int color, const TRect& rect, int angle);

// ---- 8 and 24 bits

/// The pixels from `minColor` to `maxColor`. A colour's level is the truncated mean of its channels.
std::vector<int> CreateXHist8bitThresholded(const TDIB& image, int minColor, int maxColor, const TRect& rect);
std::vector<int> CreateYHist8bitThresholded(const TDIB& image, int minColor, int maxColor, const TRect& rect);
std::vector<int> CreateXHist24bitThresholded(const TDIB& image, int minColor, int maxColor, const TRect& rect);
std::vector<int> CreateYHist24bitThresholded(const TDIB& image, int minColor, int maxColor, const TRect& rect);

/// The sum of the bytes or, when `inverted`, of their complements, in whole 255s. The Y profile is always inverted.
std::vector<int> CreateXHist8bitProportional(const TDIB& image, const TRect& rect, bool inverted);
std::vector<int> CreateYHist8bitProportional(const TDIB& image, const TRect& rect);

/// The sum of the levels, divided by 255 for rows and by 256 for columns, and rounded.
std::vector<int> CreateXHist8BitBrightness(const TDIB& image, const TRect& rect);
std::vector<int> CreateYHist8BitBrightness(const TDIB& image, const TRect& rect);
std::vector<int> CreateXHist24BitBrightness(const TDIB& image, const TRect& rect);
std::vector<int> CreateYHist24BitBrightness(const TDIB& image, const TRect& rect);

// ---- Run lengths: entry n is the number of runs of n pixels, up to the length of a whole line

/// The runs of set, or clear, bits. They are cut at the rectangle's edges.
std::vector<int> CreateHorzSizesHist1Bit(const TDIB& image, bool onePixels, const TRect& rect);
std::vector<int> CreateVertSizesHist1Bit(const TDIB& image, bool onePixels, const TRect& rect);

/// The runs of equal bytes along whole rows, or down whole columns. Lines that the image has not are left out.
std::vector<int> CreateYRLHist8bit(const TDIB& image, int startLine, int endLine);
std::vector<int> CreateXRLHist8bit(const TDIB& image, int startColumn, int endColumn);

}  // namespace quorio
