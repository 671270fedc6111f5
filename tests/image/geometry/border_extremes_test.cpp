// The searches from the edge inward on images that have no inside. The sanitizers are the stricter judge here.

#include <gtest/gtest.h>

#include <functional>

#include "image/core/whole_image.h"
#include "image/geometry/auto_crop.h"
#include "image/geometry/border_cleaning.h"
#include "image/geometry/border_corners.h"
#include "image/geometry/borders.h"
#include "image/geometry/cheque.h"
#include "image/geometry/inversion.h"
#include "image/geometry/line_borders.h"
#include "image/geometry/orientation.h"
#include "image/geometry/skewed_borders.h"
#include "image/geometry/soft_border.h"
#include "support/images.h"

namespace quorio::testing {
namespace {

// Gives 35 images of one format: for each of five sizes a black and a blank one at each of three
// resolutions, then a random one. The reference that emplace_back returns is used up before the
// next call, which may move the vector's storage.
std::vector<TDIB> ExtremeImages(TPixelFormat format) {
    std::vector<TDIB> images;
    for (const TPoint size : {TPoint{1, 1}, TPoint{1, 40}, TPoint{40, 1}, TPoint{2, 2}, TPoint{70, 50}}) {
        for (const int dpi : {0, 6, 300}) {
            BlackAll(images.emplace_back(size.X, size.Y, format, dpi, dpi));
            BlankAll(images.emplace_back(size.X, size.Y, format, dpi, dpi));
        }
        images.push_back(RandomImage(size.X, size.Y, format));
    }
    return images;
}

TEST(BorderExtremes, EveryOperationWorksOrRaises) {
    // Starts 5 pixels before the origin and ends far past the largest image, 70 by 50, so an
    // operation that took the rectangle as it stands would leave the pixels.
    constexpr TRect kBeyond{-5, -5, 500, 500};
    // Shared by reference with the operations that need somewhere to write. The values carry over
    // from call to call and are not checked.
    double angle = 0;
    ChequeDamage damage;
    const std::function<void(TDIB&)> operations[] = {
        [](TDIB& image) { FindBlackBorderSoft(image); },
        [](TDIB& image) { AutoCrop(image, 1, -1); },
        [](TDIB& image) { AutoSize(image, 1, 0.01F, "A6 A4", 10); },
        [](TDIB& image) { AutoInvert(image); },
        [](TDIB& image) { FindBorderChange(image, 10, 9, true); },
        [](TDIB& image) { FindLineBorderRight(image, 0.5, 0), FindLineBorderTop(image, 0.02, 0); },
        [](TDIB& image) { AutoCleanBorders(image, 9, -1), BorderIsBlack(image); },
        [&](TDIB& image) {
            // The second rectangle has its corners swapped: left is greater than right, and top
            // greater than bottom.
            CleanBorders(image, kBeyond), CleanBorders(image, {500, 500, -5, -5});
        },
        [&](TDIB& image) { DetectSkewUsingBlackBorders(image, 60, 80, angle, angle); },
        [&](TDIB& image) { FindBlackBorderPoints(image, 100, 90, kBeyond), FindSkewedBlackBorder(image, 1, aHigh); },
        [&](TDIB& image) { FindSkewBlackBorderRight8bit(image, 100, kBeyond, 90); },
        [](TDIB& image) { FindSkewBlackBorderLeft(image, 10, true), FindSkewBlackBorderRight(image, 80, false); },
        [&](TDIB& image) { FindSkewBlackBorderBottom(image, 10, true, &angle, &angle, 0); },
        [&](TDIB& image) { Check21(image, damage); },
        [](TDIB& image) { AutoOrient(image); },
        [](TDIB& image) { DetectOrientationHandwritten(image, false), DetectOrientationOld(image, 20, 20); },
    };
    for (const TPixelFormat format : kAllFormats) {
        for (const TDIB& model : ExtremeImages(format)) {
            for (const auto& operation : operations) {
                // An operation may change its image, so each gets a copy of its own and the model
                // stays fit for the next.
                TDIB image = Duplicate(model);
                try {
                    operation(image);
                } catch (const Exception& error) {
                    // Raising is accepted for the other formats and for images without a
                    // resolution. An 8 bit image with a positive resolution must go through. The
                    // resolution is read from the copy after the operation has run.
                    const bool isUsual = format == pf8bit && image.XResolution() > 0;
                    EXPECT_FALSE(isUsual) << "operation " << &operation - operations << ": " << error.what();
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorio::testing
