// From colour to grey, and tables that map grey levels.

#pragma once

#include <array>
#include <cstdint>

#include "image/core/color.h"
#include "image/core/dib.h"

namespace quorio {

using TGrayLut = std::array<uint8_t, 256>;

/// The channels that take part in a conversion to grey.
struct ChannelSelection {
    bool Red = true;
    bool Green = true;
    bool Blue = true;
};

/// `ColorToGray` for `count` pixels of a 24-bit row.
void ColorsToGrays(const uint8_t* pixels, uint8_t* grays, int count, TGrayConversionMode mode);

/// The greys of a 24-bit image, as a new 8-bit image. This and `TrueColorToGray256` throw `EQuorvaleException` "This
/// operation requires 24 bit per pixel bitmap !" for another depth.
TDIB GrayCopy(const TDIB& image, TGrayConversionMode mode);

/// Turns a 24-bit image into 8-bit grey. `gcAverage` and `gcWeighed` mix the selected channels only (the weights are
/// not rescaled), and throw `EQuorvaleException` "Unable to convert RGB to Gray without one channel selected !" when
/// there is none. A single selected channel is taken as it is, unless the mode is `gcRedComponent` or compares the
/// channels.
void TrueColorToGray256(TDIB& image, TGrayConversionMode mode, ChannelSelection channels = {});

/// Replaces the colours of a 4-, 8- or 24-bit image by their weighted greys. The depth stays; other depths are left.
void ConvertToGrayScale(TDIB& image);

/// Maps every byte of every row. At 4 bits the table maps each pixel, and its values are limited to 15.
void ApplyLUT(TDIB& image, const TGrayLut& lut);

}  // namespace quorio
