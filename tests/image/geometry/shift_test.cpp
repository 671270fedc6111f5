/*
 * Applies shifts and crops to one three-by-three picture at four pixel depths and compares each
 * result with a drawn expectation, in which # is ink.
 */
#include "image/geometry/shift.h"

#include <gtest/gtest.h>

#include "support/images.h"

namespace quorio {
namespace {

using testing::Picture;

template <class Change>
void ExpectAfter(Change change, const Picture& expected) {
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf24bit}) {
        TDIB image = testing::ImageOf({"#..", "##.", "..#"}, format);
        change(image);
        EXPECT_EQ(testing::PictureOf(image), expected);
    }
}

TEST(Shift, FillsWhatIsVacated) {
    ExpectAfter([](TDIB& image) { ShiftVertical(image, 1, 0); }, {"###", "#..", "##."});
    ExpectAfter([](TDIB& image) { ShiftVertical(image, -2, 255); }, {"..#", "...", "..."});
    // INT32_MIN cannot be negated in 32 bits; a shift this far vacates the whole picture.
    ExpectAfter([](TDIB& image) { ShiftVertical(image, INT32_MIN, 0); }, {"###", "###", "###"});
    ExpectAfter([](TDIB& image) { ShiftHorizontal(image, -1, 255); }, {"...", "#..", ".#."});
}

TEST(Crop, TakesAnyRectangle) {
    // Left 9 is clipped to 2 and the sides trade places, which leaves columns 1 to 2.
    ExpectAfter([](TDIB& image) { Crop(image, {9, 2, 1, 1}); }, {"#.", ".#"});
    ExpectAfter([](TDIB& image) { Crop(image, {5, 5, 9, 9}); }, {"#"});
}

}  // namespace
}  // namespace quorio
