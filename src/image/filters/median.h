// Filters that pick one of a window's own values, which removes specks and leaves edges sharp. All work in place and
// are meant for small windows. An even size is raised by one, and the medians repeat the image's edges.
//
// The operations that name a depth throw `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !", or
// "... 24 bit ...", for any other; the first two leave one that is not 8 or 24 bits as it is. A window of more pixels
// than an `int` holds throws `EIntOverflow`, and so does an 8- or 24-bit image without pixels. The selective filters
// and `MajorityFilter` throw "DIB Duplicate error !" for an image without a bitmap at all.

#pragma once

#include "image/core/dib.h"

namespace quorio {

void MedianFilter(TDIB& image, int width, int height, int bias);
void MedianFilterSelective(TDIB& image, int width, int height, int bias);

/// `bias` picks a value that many ranks lighter than the median, at most half the window's width.
void MedianFilter8bit(TDIB& image, int width, int height, int bias);

/// Never mixes ink with paper: it looks only at the pixels of the centre's own class, and only where they make up more
/// than 85% of the window.
void MedianFilterSelective8bit(TDIB& image, int width, int height, int bias);

/// The colour of the window that is nearest to all the others. An even height stays, with its extra row above. A
/// `bias` that takes the rank below the first, less than minus half the window's pixels, makes the image white.
void MedianFilter24bit(TDIB& image, int width, int height, int bias);

/// Whitens the pixels whose window is mostly white; it never darkens one. A size of 0 or less is 3.
void MajorityFilter(TDIB& image, int width, int height);

}  // namespace quorio
