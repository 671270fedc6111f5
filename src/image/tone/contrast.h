// Changing contrast, brightness and colour balance in place, mostly by a table for `ApplyLUT`, which treats every
// channel alike. The `Calc` functions give the tables themselves. What measures an image's histogram throws
// `EIntOverflow` for an image without pixels.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include "image/core/dib.h"
#include "image/core/gray.h"

namespace quorio {

/// Stretches the levels that hold more than `maxPixelsToDelete` pixels over the whole range. A negative limit is a
/// square centimetre; one that no level passes is halved until one does.
TGrayLut CalcStretchContrastLUT(const TDIB& image, int maxPixelsToDelete);
void StretchContrast(TDIB& image, int maxPixelsToDelete);

/// The first cuts both ends of the range; the second, for `preserveGrays`, spreads the levels from the middle grey.
TGrayLut CalcContrastLUT1(double percentage);
TGrayLut CalcContrastLUT2(double percentage);
void ChangeContrast(TDIB& image, double percentage, bool preserveGrays);

/// In proportion: black stays black.
TGrayLut CalcBrightnessLUT(double percentage);
TGrayLut CalcBrightnessLUTOnLUT(const TGrayLut& lut, double percentage);
void ChangeBrigthness(TDIB& image, double percentage);

/// Above 1 lightens. Throws `EZeroDivide` for 0.
TGrayLut CalcGammaLUT(double gamma);
void ChangeGamma(TDIB& image, double gamma);

/// Makes all levels about equally frequent. Throws `EQuorvaleException` "This operation require different bit per
/// pixel bitmap !" for 15, 16 and 32 bits, and `EIntOverflow` for an image without pixels.
TGrayLut CalcEqualizeContrastLUT(const TDIB& image);
void EqualizeContrast(TDIB& image);

/// Entry i of the colour table becomes the grey `lut[i]`.
void ApplyLUTOnPalette(TDIB& image, const TGrayLut& lut);

/// Stretches the greys, or the lightness of a colour image, until this percentage of the pixels is black and as many
/// white. Only 8- and 24-bit images change; for the second, which stretches each channel, only 24-bit ones.
void AutoContrast(TDIB& image, double extremePercentile);
void AutoContrastMultiChannel(TDIB& image, double extremePercentile);

// These two work on each channel of an 8- or 24-bit image, and throw `EQuorvaleException` "This operation require
// different bit per pixel bitmap !" for another depth.

/// Goes halfway between stretching the channel and centring it.
void AutoWhiteBalance(TDIB& image);

/// Gives each pixel a level by how much lighter it is than others, the near ones counting most: all others for
/// `method` 0 (which suits only tiny images), a window of a fifth of the width for 1, else its row, column and
/// diagonals. Throws `EZeroDivide` for a `slope` too small to make 255 levels of difference count.
void AutoColorEqualization(TDIB& image, int method, double slope);

}  // namespace quorio
