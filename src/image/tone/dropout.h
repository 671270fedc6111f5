// Colour dropout: making the coloured print of a form vanish, so that only what was written on it is left.
// These change 24-bit images in place, and leave others as they are.

#pragma once

#include <cstdint>

#include "image/core/color.h"
#include "image/core/dib.h"
#include "image/core/gray.h"

namespace quorio {

/// Adds to each channel, up to 255.
void AddColor(TDIB& image, RGBQUAD color);

/// Replaces the colours whose hue, saturation and luminosity each lie from `first` to `last`.
void DropColors(TDIB& image, const THSL& first, const THSL& last, const THSL& replacement);

/// Where each selected channel exceeds each other one by more than 255 - `sensitivity`, the pixel takes the grey of
/// the paper around it.
void DropColoredInkChannel(TDIB& image, ChannelSelection ink, uint8_t sensitivity);

/// Makes each colour the grey of its brightest channel, so that only black ink stays dark. This also changes the colour
/// table of an 8-bit image.
void DropColoredInk(TDIB& image);

}  // namespace quorio
