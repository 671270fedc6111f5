// How far one pixel value lasts along a row or a column, at any depth.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The distance from (x, y) to the first sample, taken every `increment` pixels, that differs from it or lies outside
/// the image. With an increment of 1 or -1 that is the length of the run; with 0 it is 0.
/// Throws `EQuorvaleException` "Invalid rect !" for a start outside the image.
int CountHSimilarPixels(const TDIB& image, int x, int y, int xIncrement);
int CountVSimilarPixels(const TDIB& image, int x, int y, int yIncrement);

}  // namespace quorio
