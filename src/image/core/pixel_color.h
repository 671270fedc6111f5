// Single pixels as colours and grey levels, whatever the image's depth. Coordinates are not checked.

#pragma once

#include <cstdint>

#include "image/core/color.h"
#include "image/core/dib.h"

namespace quorio {

/// The colour that a pixel value stands for in this image. Throws `ERangeError` "Invalid palette index N" for a value
/// outside the colour table, which no pixel of the image has.
RGBQUAD ValueToColor(const TDIB& image, int value);

RGBQUAD GetPixelRGB(const TDIB& image, int x, int y);
THSL GetPixelHSL(const TDIB& image, int x, int y);
THSLByte GetPixelHSLByte(const TDIB& image, int x, int y);

/// A colour table is taken to hold greys: the result is then the entry's red, and the mode is not used.
uint8_t GetPixelGray(const TDIB& image, int x, int y, TGrayConversionMode modeIfColor);

/// The same for every pixel, as a new 8-bit image.
TDIB GetPixelGrays(const TDIB& image, TGrayConversionMode modeIfColor);

/// For an 8-bit image: `loVal` when the pixel is below the threshold, else `hiVal`.
int GetPixelThresholded(const TDIB& image, int x, int y, uint8_t threshold, uint8_t loVal, uint8_t hiVal);

/// The index of the entry of the colour table that is nearest to the colour, the first of equals.
int NearestPaletteEntry(const TDIB& image, RGBQUAD color);

/// An image with a colour table takes the nearest entry, the first of equals. 15- and 16-bit images are not changed.
void SetPixelRGB(TDIB& image, int x, int y, RGBQUAD color);
/// Throws as `HSLToRGB`.
void SetPixelHSL(TDIB& image, int x, int y, const THSL& color);
void SetPixelGray(TDIB& image, int x, int y, uint8_t level);

/// Complements the pixel's value: the mirrored index, or the opposite colour.
void InvertPixelValue(TDIB& image, int x, int y);

}  // namespace quorio
