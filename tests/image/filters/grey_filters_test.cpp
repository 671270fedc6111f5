/*
 * Checks the arithmetic, convolution, blur, sharpening, flat-field and median operations that
 * change an image in place. Many checks send one short row through After, so that a failure shows
 * as a few numbers that can be worked by hand, while the grey median is compared with windows
 * sorted pixel by pixel. Other checks hand an operation something it must refuse, compare the
 * error, and then compare the pixels with the original, because an error raised half way would
 * leave a partly changed image.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "base/errors.h"
#include "image/core/whole_image.h"
#include "image/filters/arithmetic.h"
#include "image/filters/flat_field.h"
#include "image/filters/haar_wavelet.h"
#include "image/filters/linear.h"
#include "image/filters/median.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using ::testing::ElementsAre;
using testing::ImageOf;
using testing::RandomImage;
using testing::RowOf;
using testing::ValuesOf;
using Values = std::vector<int>;

// Builds a one-row image, lets the filter change it in place and returns row 0. Each call starts
// from a new image, so the cases of a table cannot influence one another.
template <class Filter>
Values After(const Values& values, Filter filter, TPixelFormat format = pf8bit) {
    TDIB image = RowOf(values, format);
    filter(image);
    return ValuesOf(image)[0];
}

// Halves in these rows land on the even neighbour: AddDiv turns 100 * 255 / 200 = 127.5 into 128
// and MulConst turns 1.5 into 2, but AddMix turns 0.5 into 0. Results beyond 0 .. 255 stop at the
// nearer end.
TEST(Arithmetic, RoundsAndSaturates) {
    const TDIB other = RowOf({200, 0, 0, 255});
    // The pixels of the two rows cover the special quotients. In AddDiv 0 / 0 gives 0, while 1 / 0
    // gives 255 even with the factor -9. In AddSub the third pixel asks for 1 - 0 + INT32_MAX,
    // which must saturate at 255 and not wrap round in 32 bits.
    const std::pair<std::function<void(TDIB&)>, Values> cases[] = {
        {[&](TDIB& image) { AddDiv(image, other, 255); }, {128, 0, 255, 255}},
        {[&](TDIB& image) { AddDiv(image, other, -9); }, {0, 0, 255, 0}},
        {[&](TDIB& image) { AddMul(image, other, 255); }, {78, 0, 0, 255}},
        {[&](TDIB& image) {
             // The figures fit the quotient scaled by 255 less the third image: 127.5 - 28 gives
             // 100, and 255 - 255 gives 0. The third image is one pixel wider than the page, which
             // is accepted.
             AddDiv2(image, other, RowOf({28, 1, 255, 0, 0}));
         },
         {100, 0, 0, 255}},
        {[&](TDIB& image) { AddSub(image, other, INT32_MAX); }, {255, 255, 255, 255}},
        {[&](TDIB& image) { AddSum(image, other, 50); }, {250, 0, 0, 255}},
        {[&](TDIB& image) { AddAvg(image, other, -255); }, {73, 0, 0, 255}},
        {[&](TDIB& image) { AddMix(image, other, 50, 50); }, {150, 0, 0, 255}},
        {[&](TDIB& image) {
             // A 1-bit operand is accepted here, and its raw values 0 and 1 are compared with the
             // grey levels, so 100 against 1 gives 1.
             AddMin(image, RowOf({1, 1, 0, 1}, pf1bit));
         },
         {1, 0, 0, 1}},
        {[&](TDIB& image) { MulConst(image, 1.5); }, {150, 0, 2, 255}},
        // 100 is 0b01100100 and 200 is 0b11001000.
        {[&](TDIB& image) { AddOr(image, other); }, {236, 0, 1, 255}},
        {[&](TDIB& image) { AddXor(image, other); }, {172, 0, 1, 0}},
        {[&](TDIB& image) { AddAnd(image, other); }, {64, 0, 0, 255}},
    };
    for (const auto& [combine, expected] : cases) EXPECT_EQ(After({100, 0, 1, 255}, combine), expected);
    // The bits of narrower pixels combine just the same.
    EXPECT_EQ(After(
                  {1, 1, 0, 0, 1},
                  [](TDIB& image) {
                      // Five pixels do not fill a byte, so the row ends in the middle of one.
                      AddXor(image, RowOf({1, 0, 1, 0, 1}, pf1bit));
                  },
                  pf1bit),
              (Values{0, 1, 1, 0, 0}));
    EXPECT_EQ(After(
                  {9, 3, 0},
                  [](TDIB& image) {
                      // Two pixels share a byte: 9 ^ 10 = 3, 3 ^ 3 = 0 and 0 ^ 15 = 15, with no
                      // carry from one half of the byte into the other.
                      AddXor(image, RowOf({10, 3, 15}, pf4bit));
                  },
                  pf4bit),
              (Values{3, 0, 15}));
    TDIB image = RowOf({1, 2, 3, 4});
    EXPECT_THROW(AddOr(image, RowOf({1})), EQuorvaleException);
    EXPECT_THROW(AddXor(image, RowOf({1, 2, 3, 4}, pf24bit)), EQuorvaleException);
    // The last argument of AddMul is a divisor, as in 100 * 200 / 255 = 78 above, so zero is
    // refused.
    EXPECT_THROW(AddMul(image, other, 0), EZeroDivide);
}

// Pairs each refused call with its exact message. Where the operand is wrong in both ways, as the
// 9 x 4 colour image given to AddMax, the message is the one about size.
TEST(Arithmetic, RefusesBeforeChangingAnything) {
    constexpr char kDepth[] = "This operation requires same bit per pixel bitmap !";
    constexpr char kSize[] = "This operation requires same size bitmaps !";
    // Each operand differs from the 9 x 5 page in one respect, so the message shows which test
    // refused it. The image named same is valid and lets the test reach the other operand of a
    // call that takes two.
    const TDIB same = RandomImage(9, 5, pf8bit, 2), shorter = RandomImage(9, 4, pf8bit), narrower(8, 5, pf8bit);
    const TDIB colour(9, 5, pf24bit);
    const std::pair<std::function<void(TDIB&)>, std::string> cases[] = {
        {[&](TDIB& image) { AddOr(image, colour); }, kDepth},
        {[&](TDIB& image) { AddMix(image, shorter, 50, 50); }, kSize},
        {[&](TDIB& image) { AddDiv2(image, same, colour); }, kDepth},
        {[&](TDIB& image) { AddDiv2(image, same, narrower); }, kSize},
        {[&](TDIB& image) { AddDiv2(image, narrower, same); }, kSize},
        {[&](TDIB& image) { AddMax(image, TDIB(9, 4, pf24bit)); }, kSize},
        {[&](TDIB& image) { AddMul(image, same, 0); }, "Floating point division by zero"},
        {[&](TDIB& image) { UnsharpMasking(image, colour, 2, 1); }, kDepth},
        {[&](TDIB& image) { UnsharpMaskingNonLinear(image, 40, 40); }, "Floating point division by zero"},
        {[&](TDIB& image) { FlatFielding(image, &same, &shorter, 255); }, kSize},
        {[&](TDIB& image) { FlatFielding(image, &colour, nullptr, -1); }, kDepth},
    };
    const TDIB original = RandomImage(9, 5, pf8bit);
    for (const auto& [operation, error] : cases) {
        TDIB image = Duplicate(original);
        // The operation is a name from the loop's structured binding, so the lambda takes it
        // through a reference of its own.
        EXPECT_EQ(testing::ErrorOf([&, &operation = operation] { operation(image); }), error);
        // A matching message alone would not show that the operation stopped before its first
        // write.
        EXPECT_EQ(ValuesOf(image), ValuesOf(original));
    }
}

// Beyond the border the nearest pixel is repeated, in both directions: the single row also serves
// as the rows above and below it.
TEST(Linear, ConvolutionRepeatsTheEdgesAndIsNotMirrored) {
    const TKernel ones{3, 3, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
    // The first pixel sees the columns 0, 0 and 255, three rows of each, so 3 * 255 / 9 = 85. The
    // second sees 0, 255 and 255 and gets 170.
    EXPECT_THAT(After({0, 255, 255}, [&](TDIB& image) { Convolve(image, ones, 9, 0, false); }),
                ElementsAre(85, 170, 255));
    // A kernel's cells are listed by column, so this one is two wide and one high. It takes the
    // left neighbour less the pixel itself: 5 - 5, 5 - 8 and 8 - 1, halved to 0, -1.5 and 3.5. The
    // last argument drops the sign, hence 0, 2 and 4.
    EXPECT_THAT(After({5, 8, 1},
                      [](TDIB& image) {
                          Convolve(image, {2, 1, {{1}, {-1}}}, 2, 0, true);
                      }),
                ElementsAre(0, 2, 4));
    // A negative width, a second column shorter than the height, and fewer columns than the width:
    // the stated size must agree with the cells before any of them is read.
    for (const TKernel& wrong : {TKernel{-3, 1, {}}, TKernel{2, 2, {{1, 1}, {1}}}, TKernel{2, 1, {{1}}}}) {
        TDIB image = RowOf({1, 2, 3});
        EXPECT_THROW(Convolve(image, wrong, 1, 0, false), ERangeError);
        EXPECT_THAT(ValuesOf(image)[0], ElementsAre(1, 2, 3));
    }
    EXPECT_THROW(After({1}, [&](TDIB& image) { Convolve(image, ones, 0, 0, false); }), EZeroDivide);
}

TEST(Linear, BlursAndSharpens) {
    const Values blurred = After({0, 0, 0, 255, 0, 0, 0}, [](TDIB& image) { GaussianBlur(image, 1); });
    EXPECT_THAT(blurred, ::testing::Pointwise(::testing::DoubleNear(1), {0, 13, 62, 102, 62, 13, 0}));
    // The tolerance of 1 above would also pass a 1 here, so the end of the kernel's reach is
    // checked exactly: three pixels away nothing arrives.
    EXPECT_EQ(blurred[0], 0);
    EXPECT_THAT(After({100, 100, 160}, [](TDIB& image) { Sharpen(image, 1, 1); }), ElementsAre(100, 90, 175));
    // Colour bytes, the spare one of 32 bits too, move away from the middle grey; packed pixels stay as they are.
    const std::tuple<TPixelFormat, Values, Values> kColourCases[] = {
        {pf24bit, {0xC8C8C8, 0x80807E, 0x00FF10}, {0xECECEC, 0x80807E, 0x00FF00}},
        {pf32bit, {0xC8C8C8, 0x80807E, 0x7000FF10}, {0xECECEC, 0x80807E, 0x6900FF00}},
        {pf16bit, {0xC8C8, 0x807E, 0xFF10}, {0xC8C8, 0x807E, 0xFF10}},
        {pf15bit, {0x48C8, 0x007E, 0x7F10}, {0x48C8, 0x007E, 0x7F10}},
    };
    // The figures fit a move by half the distance from 127, cut to a whole number. 0xC8 is 200 and
    // gains 36, giving 236 or 0xEC; 0x70 is 112 and loses 7, giving 0x69; 0x10 loses 55 and stops
    // at 0. 0x7E and 0x80 are too close to move.
    for (const auto& [format, colours, sharpened] : kColourCases) {
        EXPECT_EQ(After(
                      colours, [](TDIB& image) { Sharpen(image, 3, 3); }, format),
                  sharpened)
            << colours[0];
    }
    EXPECT_THAT(After({9, 200}, [](TDIB& image) { GaussianSharpen(image, 0); }), ElementsAre(9, 200));
    for (const TPixelFormat format : {pf1bit, pf4bit, pf32bit}) {
        EXPECT_THAT(After(
                        {1, 0},
                        [format](TDIB& image) {
                            // Sharpen does change 32-bit pixels, as the table above shows, so it
                            // is left out for them; the two Gaussian filters must leave all three
                            // depths alone.
                            if (format != pf32bit) Sharpen(image, 3, 3);
                            GaussianHighPass(image, 2, 127);
                            GaussianSharpen(image, 2);
                        },
                        format),
                    ElementsAre(1, 0));
    }
}

// Each case gives a filter an image of another depth, and the number in the tuple is the depth
// that the message must name.
TEST(GreyFilters, ThoseThatNameADepthRefuseAnotherBeforeAnyChange) {
    const std::tuple<std::function<void(TDIB&)>, TPixelFormat, int> cases[] = {
        {[](TDIB& image) { MeanFilter8Bit(image, 3, 3); }, pf24bit, 8},
        {[](TDIB& image) { MeanFilter24Bit(image, 3, 3); }, pf8bit, 24},
        {[](TDIB& image) { HighPass8Bit(image, 3, 3, 127); }, pf1bit, 8},
        {[](TDIB& image) { Demean(image); }, pf24bit, 8},
        {[](TDIB& image) { MedianFilter8bit(image, 3, 3, 0); }, pf24bit, 8},
        {[](TDIB& image) { MedianFilterSelective8bit(image, 3, 3, 0); }, pf4bit, 8},
        {[](TDIB& image) { MedianFilter24bit(image, 3, 3, 0); }, pf8bit, 24},
        {[](TDIB& image) { HaarWavelet(image, 0); }, pf32bit, 8},
        {[](TDIB& image) { HaarWaveletInverse(image, 0); }, pf1bit, 8},
    };
    for (const auto& [filter, format, depth] : cases) {
        const TDIB original = RandomImage(11, 5, format);
        TDIB image = Duplicate(original);
        EXPECT_EQ(testing::ErrorOf([&, &filter = filter] { filter(image); }),
                  "This operation requires " + std::to_string(depth) + " bit per pixel bitmap !");
        EXPECT_EQ(ValuesOf(image), ValuesOf(original));
    }
    // An object without a bitmap passes for 8 bits, and fails where the transform copies it.
    TDIB none;
    EXPECT_EQ(testing::ErrorOf([&] { HaarWavelet(none, 0); }), "DIB Duplicate error !");
    EXPECT_EQ(testing::ErrorOf([&] { HaarWaveletInverse(none, 0); }), "DIB Duplicate error !");
}

// Rows wider than a block of windows found at once, as wide, and narrower.
TEST(Median, AgreesWithSorting) {
    for (const int sourceWidth : {41, 32, 7}) {
        const int sourceHeight = 9;
        const TDIB source = RandomImage(sourceWidth, sourceHeight, pf8bit);
        // An even width reaches as far as the next odd one, so 4 x 1 takes five pixels, and its
        // bias of 9 is cut to 2, which picks the largest. A negative width counts as a single
        // column. The 17 x 17 window is higher than the page, so it always repeats edge rows.
        for (const auto& [width, height, bias] :
             {std::tuple{3, 3, 0}, {4, 1, 9}, {5, 3, -1}, {-2, 2, 0}, {17, 17, 0}}) {
            TDIB image = Duplicate(source);
            MedianFilter(image, width, height, bias);
            // The bias is limited by the horizontal reach, not by the size of the window. The
            // window holds at least 2 * reachX + 1 values, so size / 2 + shift always stays a
            // valid index.
            const int reachX = std::max(width, 0) / 2, reachY = height / 2, shift = std::clamp(bias, -reachX, reachX);
            EXPECT_EQ(ValuesOf(image), ValuesOf(ImageOf(sourceWidth, sourceHeight, pf8bit,
                                                        [&](int x, int y) {
                                                            Values window;
                                                            for (int dx = -reachX; dx <= reachX; ++dx) {
                                                                for (int dy = -reachY; dy <= reachY; ++dy)
                                                                    window.push_back(source.GetPixelValue(
                                                                        std::clamp(x + dx, 0, sourceWidth - 1),
                                                                        std::clamp(y + dy, 0, sourceHeight - 1)));
                                                            }
                                                            std::sort(window.begin(), window.end());
                                                            return window[window.size() / 2 + shift];
                                                        })))
                << sourceWidth << " wide, window " << width << " x " << height;
        }
    }
}

TEST(Median, SelectiveColourAndMajorityForms) {
    // The selective form replaces 30 by its median 12 and 200 by 210. The pixels 12 and 240, on
    // either side of the large jump, stay, although their plain medians would be 30 and 200.
    EXPECT_THAT(After({10, 30, 12, 240, 200, 210, 255}, [](TDIB& image) { MedianFilterSelective(image, 3, 1, 0); }),
                ElementsAre(10, 12, 12, 240, 210, 210, 255));
    // A colour median leans nowhere, but a bias below every rank whitens all, in both forms.
    const std::vector<int> kWhite(3, 0xFFFFFF), kNearest{0x10, 0x10, 0x20};
    // With 0 rows the window is three pixels with middle rank 1, so a bias of -2 falls below rank
    // 0. With 3 rows it is nine pixels with middle rank 4, so -4 still passes and -5 does not.
    const std::tuple<int, int, std::vector<int>> kColourCases[] = {
        {0, 0, kNearest}, {0, -1, kNearest}, {0, -2, kWhite}, {3, -4, kNearest}, {3, -5, kWhite}, {3, 9, kNearest},
    };
    for (const auto& [rows, offset, colours] : kColourCases) {
        const int height = rows, bias = offset;  // named copies: lambdas cannot capture structured bindings in C++20
        // Both functions must keep the same signature, or this list of function pointers no longer
        // compiles.
        for (const auto filter : {MedianFilter, MedianFilterSelective}) {
            EXPECT_THAT(
                After(
                    {0x000010, 0xFF0000, 0x000020}, [&](TDIB& image) { filter(image, 3, height, bias); }, pf24bit),
                ::testing::ElementsAreArray(colours))
                << height << " rows, bias " << bias;
        }
    }

    TDIB page = ImageOf({".......", ".#.###.", "...###.", "...###.", "......."});
    // Counted over 3 x 3 pixels, a corner of the block has 4 black of 9 and turns white, while the
    // middle of a side has 6 and stays. The lone dot has just itself.
    MajorityFilter(page, 0, 0);
    EXPECT_THAT(testing::PictureOf(page), ElementsAre(".......", "....#..", "...###.", "....#..", "......."));
}

}  // namespace
}  // namespace quorio
