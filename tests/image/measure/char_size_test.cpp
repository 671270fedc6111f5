#include "image/measure/char_size.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/errors.h"

namespace quorio {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// A caller's blobs may have any rectangle: those too high for a character are left out, and those that an `int`
// cannot measure overflow. At 72 dots per inch a point is a pixel, so a blob 20 high is 20 and the default is 10.
TEST(CharSize, BlobsOfAnyExtentAreWeighedLeftOutOrOverflow) {
    const TDIB image(1, 1, pf1bit, 72, 72);
    const TRect everywhere{kMin, kMin, kMax, kMax};
    constexpr int kOverflows = -1;
    const struct {
        TRect Blob;
        int Size;
    } kCases[] = {
        {{0, 0, 9, 19}, 20},                      // a character
        {{0, 0, 79, 19}, 10},                     // a dash
        {{0, 0, 9, kMax / 4 - 1}, 10},            // too high, and four times its height still an `int`
        {{0, 10, 9, kMax / 4 + 10}, kOverflows},  // four times its height is not
        {{0, 0, 9, kMax - 1}, kOverflows},        // its height only just an `int`
        {{0, -10, 9, kMax - 11}, kOverflows},     // the same, lower down
        {{kMin, 0, kMax, 19}, kOverflows},        // wider than an `int` counts
        {{0, kMin, 9, kMax}, kOverflows},         // higher than an `int` counts
    };
    for (const auto& c : kCases) {
        TBlobList blobs;
        blobs.AddRect(c.Blob);
        if (c.Size == kOverflows) {
            EXPECT_THROW(CalcAverageCharSize(image, everywhere, &blobs), EIntOverflow)
                << c.Blob.Left << "," << c.Blob.Top << "," << c.Blob.Right << "," << c.Blob.Bottom;
        } else {
            EXPECT_EQ(CalcAverageCharSize(image, everywhere, &blobs), c.Size)
                << c.Blob.Left << "," << c.Blob.Top << "," << c.Blob.Right << "," << c.Blob.Bottom;
        }
    }
}

}  // namespace
}  // namespace quorio
