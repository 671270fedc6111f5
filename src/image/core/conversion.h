// Changing an image's depth in place, under its own handle.
//
// `SetPixelFormat` chains the single steps below, and `TrueColorToGray256` of image/core/gray.h. Each step throws
// `EQuorvaleException` "This operation requires N bit per pixel bitmap !" unless the image has the depth N that it
// starts from. A step builds its result beside the image, so one that fails leaves it as it was. The steps marked "by
// value" do not look at the colour table: they take it to run from black to white, so a 1-bit image whose 0 is white
// comes out as its negative.

#pragma once

#include "image/core/dib.h"
#include "image/core/gray.h"

namespace quorio {

/// Colour reaches fewer bits by way of weighted grey. 15 and 32 bits cannot be asked for. A 16-bit image becomes only
/// an 8-bit one, a 32-bit image not a 16-bit one, and a 15-bit image no other: these stay as they are, and only
/// 15 to 8 bits throws ("This operation requires 8 bit per pixel bitmap !"). Asking for another depth throws
/// `EQuorvaleException` "Function not available :-(". A chain that runs out of memory leaves the image at the depth
/// that it had reached.
void SetPixelFormat(TDIB& image, TPixelFormat format);

void TrueColor32ToTrueColor(TDIB& image);
void TrueColorToTwoByte(TDIB& image);

/// Keeps the low byte of each word.
void TwoByteToGray256(TDIB& image);

// Through the colour table.

void Gray256ToTrueColor(TDIB& image);
void Gray256ToTwoByte(TDIB& image);
void Gray16ToTrueColor(TDIB& image);
void Gray16ToGray256(TDIB& image);

// By value.

/// White from 128 on.
void Gray256ToMono(TDIB& image);

/// White for every value but 0.
void Gray16ToMono(TDIB& image);

void Gray256ToGray16(TDIB& image);
void MonoToGray256(TDIB& image);
void MonoToGray16(TDIB& image);

/// Makes the image 24-bit and tints its greys: green is raised by `depth`, red by twice that. A 15- or 16-bit image,
/// which `SetPixelFormat` cannot make 24-bit, stays as it is.
void ConvertToSepia(TDIB& image, uint8_t depth);

}  // namespace quorio
