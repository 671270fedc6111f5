// The turns, shears and warps on images that hold next to nothing. The sanitizers are the main judge here.

#include <gtest/gtest.h>

#include <functional>

#include "base/errors.h"
#include "image/core/whole_image.h"
#include "image/geometry/deskew.h"
#include "image/geometry/page_edges.h"
#include "image/geometry/perspective.h"
#include "image/geometry/resampling.h"
#include "image/geometry/skew.h"
#include "image/geometry/slant.h"
#include "image/geometry/warp.h"
#include "support/images.h"

namespace quorio {
namespace {

// All four corners lie outside even the largest image used below, 64 by 40, so the warps get no
// corner that they could read directly.
constexpr Quadrilateral kBeyond{{-5, 3}, {50, -9}, {70, 60}, {4, 45}};

// Both tests run this one list. Each entry works on the image in place, and what it returns is
// dropped: what counts is that it ends normally or raises Exception. Any other kind of exception
// escapes the tests' handlers and fails them.
const std::function<void(TDIB&)> kOperations[] = {
    [](TDIB& image) { AutoDeskew(image, 90, 0, 0, kSkipBlackBorders, -1, true); },
    [](TDIB& image) { DetectSkewNew(image, 90, {}, 5); },
    [](TDIB& image) { CorrectSkew(image, 80, -80, -1, true, true); },
    [](TDIB& image) { CorrectSkew(image, -80, 0, 1, false, true); },
    [](TDIB& image) { Rotate(image, 33, true, 0); },
    [](TDIB& image) { MultiplyResolution(image, 2); },
    [](TDIB& image) {
        // The target is the image itself, so the source has to be a separate copy. The rectangle
        // also starts 3 columns before the image.
        ScaleAndCenterTo(Duplicate(image), {-3, 0, 99, 2}, image);
    },
    [](TDIB& image) { Affine(image, -0.5, 1, 0, -0.5, 0, 1, ipBilinear, 0); },
    [](TDIB& image) { Affine(image, 0, 1, 0, 0, 0, 1, ipCubic, 0); },
    [](TDIB& image) { RotateAffine(image, 10, 0, 0, 0); },
    Shear,
    [](TDIB& image) { CorrectLocalSlant(image, 2); },
    [](TDIB& image) { EvaluateSlant(image, image.ImageRect(), 3); },
    [](TDIB& image) { CountEdgePixelsPercentage(image, image.ImageRect()); },
    [](TDIB& image) { CleanTrapezoid(image, kBeyond, 0); },
    [](TDIB& image) { CropTrapezoid(image, kBeyond, 0); },
    [](TDIB& image) { CorrectPerspectiveAndCrop(image, {}); },
    [](TDIB& image) { CropPageByEdges(image, 15, 0); },
    [](TDIB& image) { ConvertPhotoToDocument(image, 10, 0, 0, 0, true); },
};

TEST(DegenerateImages, TurnsWorkOrThrow) {
    for (const TPixelFormat format : testing::kAllFormats) {
        for (const TPoint size : {TPoint{1, 1}, TPoint{1, 40}, TPoint{40, 1}, TPoint{64, 40}}) {
            for (const uint8_t pattern : {0x00, 0xFF, 0xC3}) {
                for (const auto& operation : kOperations) {
                    // Made anew for each operation, since the one before may have changed the size
                    // or the pixels.
                    TDIB image(size.X, size.Y, format);
                    FillAll(image, pattern);
                    try {
                        operation(image);
                    } catch (const Exception&) {
                        // An operation that refuses must not have resized the image first. After a
                        // success the size is free to change, so it is checked here alone.
                        EXPECT_EQ(image.Width(), size.X);
                    }
                    // Holds after success and refusal alike: no operation may leave the image in
                    // another format than it came in.
                    EXPECT_EQ(image.PixelFormat(), format);
                }
            }
        }
    }
}

// An object that has never held a bitmap, as a host's failed load leaves one.
TEST(DegenerateImages, AnObjectWithoutABitmapIsTurnedOrRefused) {
    for (const auto& operation : kOperations) {
        TDIB image;
        try {
            operation(image);
        } catch (const Exception&) {
        }
        // Whether the operation returned or raised, it must not have given the empty object a
        // bitmap.
        EXPECT_EQ(image.MemorySize(), 0);
    }
}

}  // namespace
}  // namespace quorio
