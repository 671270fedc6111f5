// The colours of a page as a whole: its paper, its ink, and what dominates it. An image without pixels throws
// `EIntOverflow`, except for the paper and ink of a 1-bit image, which are its white and black values, and for
// `GetDominantPrimaryColor`, which gives "NONE".

#pragma once

#include <string>

#include "image/core/dib.h"

namespace quorio {

/// A value to paint paper or ink with: the most frequent tone on the light, or dark, side of Otsu's threshold. For a
/// colour image that is the most frequent hue, saturation and lightness, each by itself.
/// The result is a pixel value, except that 8 bits give a grey level and 4 bits a 24-bit value.
int GetBackGroundColor(const TDIB& image);
int GetForegroundColor(const TDIB& image);

/// `GetBackGroundColor`, but at 4 bits the nearest entry of the colour table, so that it can be painted with.
int GetBackGroundValue(const TDIB& image);

/// `GetBackGroundColor` as a colour.
RGBQUAD GetBackGroundRGB(const TDIB& image);

/// "RED", "GREEN", "BLUE", "CYAN", "MAGENTA" or "YELLOW": the one that most pixels lean to by more than `tolerance`
/// levels. "NONE" for a tie, and unless it has more than one pixel for every 10,000 uncoloured ones.
std::string GetDominantPrimaryColor(const TDIB& image, int tolerance);

/// The mean colour, as a 24-bit pixel value.
int GetDominantRGBColor(const TDIB& image);

}  // namespace quorio
