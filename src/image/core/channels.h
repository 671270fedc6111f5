// Taking a 24-bit image apart into channel images, and putting one together from them.
//
// A channel image is 8-bit grey with the size and resolution of its source; hue, saturation and luminosity run from
// 0 to 255 in it. Every `image` here must have 24 bits, and a channel image that is handed in must cover it: otherwise
// they throw `EQuorvaleException` "This operation requires 24 bit per pixel bitmap !", or "This operation requires
// same size bitmaps !", before they change anything.

#pragma once

#include "image/core/dib.h"

namespace quorio {

TDIB GetRedChannel(const TDIB& image);
TDIB GetGreenChannel(const TDIB& image);
TDIB GetBlueChannel(const TDIB& image);

/// Writes into three 8-bit images that the caller has prepared, and throws "This operation requires 8 bit per pixel
/// bitmap !" for another depth.
void GetRGBChannels(const TDIB& image, TDIB& red, TDIB& green, TDIB& blue);

/// The hue and saturation of a grey pixel are 0.
TDIB GetHue(const TDIB& image);
TDIB GetHueByte(const TDIB& image);
TDIB GetLuminosity(const TDIB& image);

/// Of every `xStep`th column in every `yStep`th row, at the resolution that this leaves.
TDIB GetSaturation(const TDIB& image, int xStep = 1, int yStep = 1);

/// Replaces the three images.
void GetHSLChannels(const TDIB& image, TDIB& hue, TDIB& saturation, TDIB& luminosity);

/// Gives all channels of a pixel the level of the brightest.
void Desaturate(TDIB& image);

/// Gives every pixel full saturation; greys have the hue of red.
void Saturate(TDIB& image);

/// Takes the luminosity of each pixel from an 8-bit image; another depth throws as for `GetRGBChannels`.
void SetLuminosity(TDIB& image, const TDIB& luminosity);

// The three channel images of the following have one depth, or they throw `EQuorvaleException` "R, G and B channels
// havent same bit depth !" ("R, G and RG ..." for the scanner without blue). 4-bit values are stretched to 0 .. 255.

void SetRGBChannels(TDIB& image, const TDIB& red, const TDIB& green, const TDIB& blue);

/// As large as the part that all three cover, with the resolution of `red`.
TDIB NewColorImageFromChannels(const TDIB& red, const TDIB& green, const TDIB& blue);

/// The same for a scanner that has no blue light: blue is estimated from a scan under red and green light together.
TDIB NewColorImageFromPR2Channels(const TDIB& red, const TDIB& green, const TDIB& redGreen);

}  // namespace quorio
