// What an operation asks of its images before it touches a pixel.
//
// Each check throws `EQuorvaleException` with the text given beside it, and only `RequirePixels` throws another kind.
// An operation that calls them before it changes anything leaves its images as they were when one fails.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// "This operation requires N bit per pixel bitmap !"
[[noreturn]] void ThrowRequiresFormat(TPixelFormat format);
void RequireFormat(const TDIB& image, TPixelFormat format);

/// Throws `EIntOverflow` for an image without rows or columns, as `TDIB::ImageRect` does.
void RequirePixels(const TDIB& image);

/// "Unsupported bit depth..."
[[noreturn]] void ThrowUnsupportedDepth();

/// 1, 8 or 24 bits, the depths that the toolbox measures. The second throws "Unsupported bit depth..." for any other.
bool IsMonoGrayOrColor(const TDIB& image);
void RequireMonoGrayOrColor(const TDIB& image);

/// "This operation requires same size bitmaps !"
void RequireSameSize(const TDIB& a, const TDIB& b);

/// "This operation requires same bit per pixel bitmap !"
void RequireSameDepth(const TDIB& a, const TDIB& b);

/// The same two texts, unless `other` has the image's depth (by the bits that a pixel takes) and at least its size.
void RequireSameDepthAndRoom(const TDIB& image, const TDIB& other);

/// "Invalid rect !" when the rectangle holds a pixel that the image has not. An empty or reversed one passes.
void RequireInside(const TDIB& image, const TRect& rect);

/// The part of the rectangle that lies in the image; it may be empty.
TRect ClipToImage(const TDIB& image, const TRect& rect);

}  // namespace quorio
