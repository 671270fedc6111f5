// The tone of an image in one number: brightness, variance, contrast by several definitions, and focus.
//
// The measures that start from `CalcHisto` see no pixels in 15-, 16- and 32-bit images. A measure that would divide by
// zero throws an `EMathError`: `EZeroDivide`, or `EInvalidOp` for 0 / 0. An area that reaches outside the image throws
// `EQuorvaleException` "Invalid rect !". An image without pixels throws `EIntOverflow`, except that
// `CalcContrastCMSLOnImage` then gives 0.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/dib.h"
#include "image/measure/delta_histogram.h"

namespace quorio {

/// The mean grey level, and the variance of the levels.
double CalcBrightness(const TDIB& image);
double CalcVariance(const TDIB& image);

/// The sample variance of the pixel values between two ends, which are limited to the image. It takes two pixels, or
/// throws `EInvalidOp`; an image without pixels throws `EIntOverflow`, and a line that it has not "Invalid rect !".
double CalcRowVariance(const TDIB& image, int y, int xStart, int xEnd);
double CalcColVariance(const TDIB& image, int x, int yStart, int yEnd);

/// The mean of the differences between neighbours that exceed `delta`; 0 when there are fewer than `minPixels`.
/// Negative values stand for the middle of the differences that occur, and for a thousandth of the image. For an 8-bit
/// image, or a 24-bit one with `ctStrong`; another throws `EQuorvaleException` "This operation requires 8 bit per pixel
/// bitmap !".
double CalcContrast(const TDIB& image, TConnectionType connection, int delta, int minPixels);

/// The mean Sobel magnitude of the strong edges of an 8-bit image, from 0 to 1. Another depth throws
/// `EQuorvaleException` "Sobel requires 8 bits per pixel !".
double CalcContrastByEdges(const TDIB& image);

/// The distance between the mean greys of paper and ink, from 0 to 1. They are told apart by a 1-bit image of the same
/// size or, when that is null, by Otsu's threshold. A mask of another depth throws `EQuorvaleException` "This
/// operation requires 1 bit per pixel bitmap !", and a smaller one "Invalid rect !".
double CalcContrastByThreshold(const TDIB& image, const TDIB* thresholded);

/// The mean square of each pixel's summed differences to its four neighbours inside the area. For grey images: the
/// steps between the larger values of other depths may pass the range of an `int`, which throws `EIntOverflow`.
double CalcContrastCMSLOnArea(const TDIB& image, const TRect& area);

/// The largest such value among tiles of `areaPercent` of each side that overlap by half. The tiles of least and most
/// contrast are reported where asked (null asks for none); a flat image has none of most contrast, and that report
/// then stays as it was.
double CalcContrastCMSLOnImage(const TDIB& image, double areaPercent, TRect* minContrastedArea = nullptr,
                               TRect* maxContrastedArea = nullptr);

/// Both in percent.
struct CheckTone {
    double Brightness;  ///< the mean of the lightest four fifths of the pixels
    double Contrast;    ///< its distance to the mean of the darkest fifth
};

CheckTone CalcContrastAndBrightnessOnChecks(const TDIB& image);

/// The largest step between neighbours in an 8-bit image, in percent of the span from its darkest to its lightest.
/// Throws `EQuorvaleException` "This operation requires 8 bits images !", a text of its own, for another depth, and
/// `EIntOverflow` for an image less than 2 pixels wide or high.
double CalcFocus(const TDIB& image);

}  // namespace quorio
