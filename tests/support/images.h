// Small images for tests: drawn as text, or filled with repeatable noise.

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "image/core/dib.h"

namespace quorio::testing {

inline constexpr TPixelFormat kAllFormats[] = {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit};

using Picture = std::vector<std::string>;

/// Black where the rows have '#', white elsewhere; 300 dpi.
TDIB ImageOf(const Picture& rows, TPixelFormat format = pf1bit);

/// '#' where the image has its black value, '.' elsewhere.
Picture PictureOf(const TDIB& image);

/// An image of 300 dpi whose pixel values are `valueAt(x, y)`.
TDIB ImageOf(int width, int height, TPixelFormat format, const std::function<int(int, int)>& valueAt);

/// An image one pixel high whose pixel values are `values`, left to right.
TDIB RowOf(const std::vector<int>& values, TPixelFormat format = pf8bit);

/// Random bytes, in the padding too, so that code which reads the padding is caught.
TDIB RandomImage(int width, int height, TPixelFormat format, unsigned seed = 1);

/// The pixel values, row by row; two of these compare and print well.
std::vector<std::vector<int>> ValuesOf(const TDIB& image);

/// Where the first bit set after the last pixel of a row is, as a saved file or a checksum of the rows would see it, or
/// empty when there is none.
std::string SetBitAfterTheRows(const TDIB& image);

}  // namespace quorio::testing
