// Where the weight of an image lies.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The centre of gravity of the ink: of the black pixels at 1 bit, and at 8 and 24 bits of all pixels, weighing from 1
/// for white to 256 for black. The middle of the image for other depths and for a 1-bit image without ink.
TPoint CalcCentroid(const TDIB& image);

/// The sum of x^xOrder * y^yOrder * pixel value. The powers have single precision; one that is not finite throws
/// `EMathError` "Floating point overflow", and a negative order `EZeroDivide`.
long double CalcGeometricMoment(const TDIB& image, int xOrder, int yOrder);

}  // namespace quorio
