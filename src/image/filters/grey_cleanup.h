// Cleaning grey and colour scans in place: of grain, of the back of the sheet, and of the blocks of JPEG.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Paints each region of an 8-bit image whose greys lie within the tolerance in its mean, and a pixel that joins none
/// in the grey of its most similar diagonal neighbour. A negative tolerance is found automatically. Gives the pixel
/// count. Another depth throws `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !", and an image
/// without pixels `EIntOverflow`.
int RemoveGrayNoise(TDIB& image, int tolerance);

/// Ink that shows through has the paper's hue and is only a little darker. Such pixels take the paper's lightness, if
/// they fall short of it by at most `threshold` 255ths. An 8- or 24-bit image without pixels throws `EIntOverflow`.
void RemoveBleedThrough(TDIB& image, int threshold);

/// Softens the steps between the 8 x 8 blocks of an 8- or 24-bit image. Another depth stays.
void RemoveJPEGArtifacts(TDIB& image);

}  // namespace quorio
