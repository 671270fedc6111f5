#include "image/measure/char_size.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorio {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// A caller's blobs may have any rectangle; those that span more than an `int` counts are neither characters nor a
// fault. At 72 dots per inch a point is a pixel, so a blob 20 high is 20 and the default is 10.
TEST(CharSize, BlobsOfAnyExtentAreWeighedOrLeftOut) {
    const TDIB image(1, 1, pf1bit, 72, 72);
    const TRect everywhere{kMin, kMin, kMax, kMax};
    const struct {
        TRect Blob;
        int Size;
    } kCases[] = {
        {{0, 0, 9, 19}, 20},           // a character
        {{0, 0, 79, 19}, 10},          // a dash
        {{kMin, 0, kMax, 19}, 10},     // a dash wider than an `int` counts
        {{0, kMin, 9, kMax}, 10},      // far too high
        {{0, 0, 9, kMax - 1}, 10},     // too high, and its height only just an `int`
        {{0, -10, 9, kMax - 11}, 10},  // the same, lower down
    };
    for (const auto& c : kCases) {
        TBlobList blobs;
        blobs.AddRect(c.Blob);
        EXPECT_EQ(CalcAverageCharSize(image, everywhere, &blobs), c.Size)
            << c.Blob.Left << "," << c.Blob.Top << "," << c.Blob.Right << "," << c.Blob.Bottom;
    }
}

}  // namespace
}  // namespace quorio
