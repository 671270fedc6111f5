// Mirror images and turns by right angles, in place and at every depth. No pixel value changes.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Exchanges top and bottom.
void FlipVertical(TDIB& image);

/// Exchanges left and right, at 15, 16 and 32 bits too: a mirror that left such an image as it was would be a wrong
/// picture reported as done.
void FlipHorizontal(TDIB& image);

/// Clockwise. A quarter turn also exchanges the two resolutions, in whole dots per inch.
void Rotate90(TDIB& image);
void Rotate180(TDIB& image);
void Rotate270(TDIB& image);

}  // namespace quorio
