// Counting the pixels of one row or column, or of a run in it. For all lines of an area, image/tone/profiles.h is
// faster.
//
// A run starts at (x, y) and goes to the right (H) or down (V). One of no or negative length counts nothing; any other
// must lie in the image ("Invalid rect !"). The counters that are named for a depth read the stored bits or bytes and
// ask no colour table. They throw "Unsupported bit depth..." when the image's pixels are narrower than that.

#pragma once

#include <cstdint>

#include "image/core/axis.h"
#include "image/core/color.h"
#include "image/core/dib.h"

namespace quorio {

/// The pixels of the black value at 1 bit, those darker than 128 at 8 and 24 bits. Other depths throw.
int CountBlackPixelSegment(const TDIB& image, Axis axis, TPoint start, int length);
int CountHBlackPixelSegment(const TDIB& image, int x, int y, int width);
int CountVBlackPixelSegment(const TDIB& image, int x, int y, int height);

/// The set bits of a whole row or column of a 1-bit image.
int CountHOnePixel1Bit(const TDIB& image, int y);
int CountVOnePixel1Bit(const TDIB& image, int x);

/// The bytes up to and including `threshold` in a whole row of an 8-bit image.
int CountHOnePixel8Bit(const TDIB& image, int y, uint8_t threshold);

/// The clear bits for a `color` of 0, else the set ones. The vertical counter insists on a 1-bit image.
int CountHPixelSegment1Bit(const TDIB& image, int x, int y, int width, uint8_t color);
int CountVPixelSegment1Bit(const TDIB& image, int x, int y, int height, uint8_t color);

/// A range includes both its ends; "under" does not include the threshold.
int CountHPixelSegmentInRange8Bit(const TDIB& image, int x, int y, int width, uint8_t colorStart, uint8_t colorEnd);
int CountVPixelSegmentInRange8Bit(const TDIB& image, int x, int y, int height, uint8_t colorStart, uint8_t colorEnd);
int CountHPixelSegmentUnderThreshold8Bit(const TDIB& image, int x, int y, int width, uint8_t threshold);
int CountVPixelSegmentUnderThreshold8Bit(const TDIB& image, int x, int y, int height, uint8_t threshold);

/// The same for the greys that `mode` gives. An unknown mode counts nothing.
int CountHPixelSegmentInRange24Bit(const TDIB& image, int x, int y, int width, uint8_t colorStart, uint8_t colorEnd,
                                   TGrayConversionMode mode);
int CountVPixelSegmentInRange24Bit(const TDIB& image, int x, int y, int height, uint8_t colorStart, uint8_t colorEnd,
                                   TGrayConversionMode mode);
int CountHPixelSegmentUnderThreshold24Bit(const TDIB& image, int x, int y, int width, uint8_t threshold,
                                          TGrayConversionMode mode);
int CountVPixelSegmentUnderThreshold24Bit(const TDIB& image, int x, int y, int height, uint8_t threshold,
                                          TGrayConversionMode mode);

/// The sum of `CreateXHistBlack(image, rect, true)`, and its share of the rectangle; they throw as that does. For 1, 8
/// and 24 bits, and "Unsupported bit depth..." for another.
int CountBlackPixels(const TDIB& image, const TRect& rect);
double CountBlackPixelsPercentage(const TDIB& image, const TRect& rect);

/// Sets the bits of a run.
void SetHOnePixelSegment(TDIB& image, int x, int y, int width);

/// Fills the rows with a checkerboard of the bytes 255 and 0, which shows up mistakes in a row's length.
void TestPatternBytes(TDIB& image);

}  // namespace quorio
