/*
 * Compares the format, depth or size of images, or a rectangle with an image's bounds, and throws
 * when they do not suit. The checks only read their arguments, and the combined ones are built
 * from the simpler ones.
 */
#include "image/core/requirements.h"

#include <string>

#include "base/errors.h"

namespace quorio {

void ThrowRequiresFormat(TPixelFormat format) {
    throw EQuorvaleException("This operation requires " + std::to_string(BitsPerPixel(format)) +
                             " bit per pixel bitmap !");
}

void RequireFormat(const TDIB& image, TPixelFormat format) {
    if (image.PixelFormat() != format) ThrowRequiresFormat(format);
}

void RequirePixels(const TDIB& image) {
    if (image.IsEmpty()) throw EIntOverflow();
}

void ThrowUnsupportedDepth() {
    throw EQuorvaleException("Unsupported bit depth...");
}

bool IsMonoGrayOrColor(const TDIB& image) {
    const TPixelFormat format = image.PixelFormat();
    return format == pf1bit || format == pf8bit || format == pf24bit;
}

void RequireMonoGrayOrColor(const TDIB& image) {
    if (!IsMonoGrayOrColor(image)) ThrowUnsupportedDepth();
}

void RequireSameSize(const TDIB& a, const TDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        throw EQuorvaleException("This operation requires same size bitmaps !");
    }
}

void RequireSameDepth(const TDIB& a, const TDIB& b) {
    if (a.StorageBits() != b.StorageBits()) {
        throw EQuorvaleException("This operation requires same bit per pixel bitmap !");
    }
}

void RequireSameDepthAndRoom(const TDIB& image, const TDIB& other) {
    RequireSameDepth(image, other);
    // `RequireSameSize` is reached only when `other` is too small in some direction, so the sizes
    // differ and it throws. A larger `other` passes.
    if (other.Width() < image.Width() || other.Height() < image.Height()) RequireSameSize(image, other);
}

void RequireInside(const TDIB& image, const TRect& rect) {
    // A rectangle lies inside exactly when clipping leaves it unchanged.
    if (!IsEmptyInclusive(rect) && ClipToImage(image, rect) != rect) throw EQuorvaleException("Invalid rect !");
}

TRect ClipToImage(const TDIB& image, const TRect& rect) {
    // Both edges are included, so the last column is the width less 1. In an image of 100 x 50,
    // {90, 40, 120, 60} becomes {90, 40, 99, 49}.
    return Intersection(rect, {0, 0, image.Width() - 1, image.Height() - 1});
}

}  // namespace quorio
