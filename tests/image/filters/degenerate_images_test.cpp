// Windows, borders and averages are where an operation reads past a tiny image or divides by an empty count.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "image/core/whole_image.h"
#include "image/filters/arithmetic.h"
#include "image/filters/crimmins.h"
#include "image/filters/despeckle.h"
#include "image/filters/elements.h"
#include "image/filters/flat_field.h"
#include "image/filters/form_removal.h"
#include "image/filters/ghosts.h"
#include "image/filters/grey_cleanup.h"
#include "image/filters/haar_wavelet.h"
#include "image/filters/hough.h"
#include "image/filters/linear.h"
#include "image/filters/median.h"
#include "image/filters/merge.h"
#include "image/filters/morphology.h"
#include "image/filters/polynomial_filter.h"
#include "image/filters/punch_holes.h"
#include "image/filters/salt_and_pepper.h"
#include "image/filters/thinning.h"
#include "image/filters/watershed.h"
#include "image/measure/focus.h"
#include "image/measure/integral_image.h"
#include "image/measure/local_area.h"
#include "image/measure/sobel.h"
#include "image/tone/contrast.h"
#include "image/tone/dither.h"
#include "image/tone/dropout.h"
#include "image/tone/edge_threshold.h"
#include "image/tone/local_threshold.h"
#include "image/tone/tiled_threshold.h"
#include "image/tone/tracked_threshold.h"
#include "support/images.h"

namespace quorio {
namespace {

// One row of the table: the source text of a call, used to label failures, and the call itself.
// Run changes `image` in place, while the other two parameters are const inputs for operations
// that combine images.
struct Operation {
    std::string Text;
    /// `twin` is a copy of the image, and `grey` an 8-bit image of its size.
    std::function<void(TDIB& image, const TDIB& twin, const TDIB& grey)> Run;
};

// Turns one expression into an Operation. The stringized argument becomes Text, so the label can't
// drift from the code that runs, and the same tokens become the body of Run. The lambda captures
// nothing, so an entry may name just `image`, `twin`, `grey` and things visible at namespace
// scope. The cast to void drops a result of whatever type; it binds to a single call, so an entry
// should be one call and not a longer expression with operators. Many entries use `image` alone,
// which is why the other two are marked as possibly unused.
#define OPERATION(...)                                                             \
    {                                                                              \
#__VA_ARGS__, [](TDIB & image, [[maybe_unused]] const TDIB& twin,          \
                         [[maybe_unused]] const TDIB& grey) { (void)__VA_ARGS__; } \
    }

// A new operation is covered by adding a row here. Its arguments must be ones that the operation
// accepts for at least one format and image, or the test fails. Windows of 5 by 5 are larger than
// four of the six images in at least one direction, so the window hangs over the border at each
// pixel there. Some rows push the arguments themselves, such as the angles -400 and 999, or repeat
// a call with null for an optional image. Arguments that use image.Width() are evaluated on each
// run, so they follow the current image.
const std::vector<Operation> kOperations{
    OPERATION(DynamicThresholdAverage(image, 5, 5, 20, 128)),
    OPERATION(DynamicThresholdAverageNew(image, 5, 5, 20, 128)),
    OPERATION(DynamicThresholdMinMax(image, 5, 5, 20, 128)),
    OPERATION(AdaptiveThreshold(image, 5, 5, 20, 128)),
    OPERATION(AdaptiveThresholdAuto(image, 5, 5)),
    OPERATION(StrokeThreshold(image, 3, 0.5)),
    OPERATION(AdvancedThresholdStdDev(image, 5, 5, 20, 128)),
    OPERATION(AdvancedThresholdVariance(image, 5, 5, 20, 128)),
    OPERATION(EdgeThreshold(image, 5, 5, 10, 4)),
    OPERATION(ThresholdSpreadingError(image, 128, 3)),
    OPERATION(BackTrackThresholdAverage(image, 5, 5, 30, 220, 0.5)),
    OPERATION(BackTrackThresholdMinMax(image, 5, 5, 30, 220, 0.5)),
    OPERATION(BackAndForeTrackThreshold(image, 5, 5, 128)),
    OPERATION(ATPMinMax(image, 5, 5, 20, 128)),
    OPERATION(ATPAverage(image, 5, 5, 20, 128)),
    OPERATION(ATPTracked(image, 5, 5, 20, 128)),
    OPERATION(ThresholdFBC(image, 5, 5)),
    OPERATION(DitherBayer(image)),
    OPERATION(DitherErrorDiffusion(image)),
    OPERATION(DitherErrorDiffusion2(image)),
    OPERATION(ReduceGrayLevels(image, 4)),
    OPERATION(StretchContrast(image, 2)),
    OPERATION(EqualizeContrast(image)),
    OPERATION(AutoContrast(image, 1)),
    OPERATION(AutoContrastMultiChannel(image, 1)),
    OPERATION(AutoWhiteBalance(image)),
    OPERATION(AutoColorEqualization(image, 0, 5)),
    OPERATION(DropColoredInk(image)),
    OPERATION(AddOr(image, twin)),
    OPERATION(AddDiv(image, twin, 255)),
    OPERATION(AddDiv2(image, twin, twin)),
    OPERATION(AddMix(image, twin, 30, 70)),
    OPERATION(MulConst(image, 1.5)),
    OPERATION(AddMul(image, twin, 255)),
    OPERATION(AddAvg(image, twin, 9)),
    OPERATION(AddMax(image, grey)),
    OPERATION(AddConst(image, -9)),
    OPERATION(DespeckleCrimmins(image, 2)),
    OPERATION(Despeckle(image, 3, 3)),
    OPERATION(AutoDespeckle(image)),
    OPERATION(DespeckleUsingZones(image, 3, 3, 2, 8)),
    OPERATION(DespeckleSmart(image, 3, 3, true)),
    OPERATION(CalcNoise(image, 3, 3)),
    OPERATION(AddSpeckle(image, 5, 1, false)),
    OPERATION(RemoveSmallElements(image, 3, 3, 0, Erase::Pixels)),
    OPERATION(RemoveLargeElements(image, 3, 3, Erase::BoundBox)),
    OPERATION(RemoveLightElements(image, 3, Erase::Pixels)),
    OPERATION(RemoveDarkElements(image, 3, Erase::BoundBox)),
    OPERATION(RemoveIntrusions(image, 20)),
    OPERATION(RemoveWires(image, true, true)),
    OPERATION(RemoveBackground(image)),
    OPERATION(UnsharpMasking(image, twin, 2, 1)),
    OPERATION(UnsharpMaskingNonLinear(image, 20, 230)),
    OPERATION(FlatFielding(image, &twin, &twin, 255)),
    OPERATION(FlatFielding(image, &twin, nullptr, -1)),
    OPERATION(FlatFielding(image, nullptr, nullptr, -1)),
    OPERATION(FixOutOfFocus(image, 5, 5)),
    OPERATION(ExpandEdge(image, 2, true, 8)),
    OPERATION(Activity(image)),
    OPERATION(MyFilter(image)),
    OPERATION(RemoveForm(image, twin, 1, 1)),
    OPERATION(GraySimilarity(image, twin)),
    OPERATION(RemoveGhost(image, grey, 20)),
    OPERATION(RemoveGhostPixels(image, grey, 20)),
    OPERATION(RemoveGhost2(image, grey, 20)),
    OPERATION(RemoveGrayNoise(image, 10)),
    OPERATION(RemoveBleedThrough(image, 20)),
    OPERATION(RemoveJPEGArtifacts(image)),
    OPERATION(HaarWavelet(image, 2)),
    OPERATION(HaarWaveletInverse(image, 2)),
    OPERATION(HoughtTransform(image, 0, 180)),
    OPERATION(HoughtTransform(image, -400, 999)),
    OPERATION(HoughtTransformCircle(image, 1, 3, {0, 0, image.Width() - 1, image.Height() - 1})),
    OPERATION(GetIntegralImage(image)),
    OPERATION(GetRunningSum(image)),
    OPERATION(GetRunningSum2(image)),
    OPERATION(MeanFilter(image, 5, 5)),
    OPERATION(MeanFilter8Bit(image, 5, 5)),
    OPERATION(MeanFilter24Bit(image, 5, 5)),
    OPERATION(HighPass8Bit(image, 5, 5, 128)),
    OPERATION(Convolve(image, {4, 2, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}}, 36, 1, true)),
    OPERATION(HighPass(image, 5, 5, 128)),
    OPERATION(Sharpen(image, 5, 5)),
    OPERATION(GaussianBlur(image, 3)),
    OPERATION(GaussianHighPass(image, 3, 128)),
    OPERATION(GaussianSharpen(image, 3)),
    OPERATION(Demean(image)),
    OPERATION(GetMinMaxArea(image, 5, 5)),
    OPERATION(GetMedArea(image, 5, 5)),
    OPERATION(RunningMinArea(image, 5, 5)),
    OPERATION(MedianFilter(image, 5, 5, 0)),
    OPERATION(MedianFilterSelective(image, 5, 5, 0)),
    OPERATION(MedianFilterSelective8bit(image, 4, 4, -9)),
    OPERATION(MedianFilter24bit(image, 4, 0, 0)),
    OPERATION(MajorityFilter(image, 5, 5)),
    OPERATION(Merge(image, twin, -1, 1)),
    OPERATION(MergeTransparent(image, twin, 1, -1, 0)),
    OPERATION(Watermark(image, twin, nullptr, 1, 0, 0.5)),
    OPERATION(Erode(image)),
    OPERATION(Dilate(image)),
    OPERATION(DilateAscent(image)),
    OPERATION(ErodeAscent(image)),
    OPERATION(Thick(image, 2)),
    OPERATION(Outline(image, false)),
    OPERATION(Smooth(image, 2, false)),
    OPERATION(Darkize(image)),
    OPERATION(ReduceDark(image, 2, 2)),
    OPERATION(PolyFilter(image, 5, 5, 2)),
    OPERATION(RemovePunchHoles(image, kPunchLeft | kPunchTop | kPunchRight | kPunchBottom, kAnyDisc, 25, 4, 8, 10)),
    OPERATION(RemovePunchHolesOld(image, kPunchLeft | kPunchTop | kPunchRight | kPunchBottom, kTwoHoles80mm, 25, 6)),
    OPERATION(RemoveSalt(image)),
    OPERATION(RemovePepper(image)),
    OPERATION(RemoveSaltAndPepper(image, 1)),
    OPERATION(RemoveEdgeDots(image, 2, 0)),
    OPERATION(Sobel(twin, &image, nullptr, nullptr)),
    OPERATION(Thin(image, true)),
    OPERATION(ThinCHR(image, nullptr)),
    OPERATION([&] {
        // The second argument has to point at a live image, so this entry needs a local variable
        // and wraps the call in a lambda that is invoked at once. It hands over a
        // default-constructed TDIB, where the row before passes null.
        TDIB labels;
        ThinCHR(image, &labels);
    }()),
    OPERATION(Watershed(image)),
};

// Builds six images in the given format: a single pixel, one row, one column, a 2 by 2 block, and
// two uniform pictures of 33 by 9. The widths 70 and 33 are not multiples of eight (70 = 8 * 8 +
// 6, 33 = 4 * 8 + 1), so at one bit per pixel the last byte of a row is only partly used.
std::vector<TDIB> DegenerateImages(TPixelFormat format) {
    std::vector<TDIB> images;
    images.push_back(testing::RandomImage(1, 1, format));
    images.push_back(testing::RandomImage(70, 1, format));
    images.push_back(testing::RandomImage(1, 70, format));
    images.push_back(testing::RandomImage(2, 2, format));
    // A uniform picture has no contrast: its darkest and lightest values are equal, and one of the
    // two colours has no pixels at all. An average over the missing colour, or a stretch over the
    // range of values, would then divide by zero.
    for (const char mark : {'.', '#'})
        images.push_back(testing::ImageOf(testing::Picture(9, std::string(33, mark)), format));
    return images;
}

// Runs each operation on each image in each format. A run passes if it returns, or if it throws an
// Exception that carries a message. The resulting pixels are not compared with anything; other
// tests have to do that.
TEST(DegenerateImages, AreWorkedOnOrRefusedWithOneOfOurErrors) {
    for (const Operation& operation : kOperations) {
        // The loops share the same few expectations, so without this label a failure would not
        // tell which operation it came from.
        SCOPED_TRACE(operation.Text);
        // Counted per operation over all formats and images together. An operation that takes
        // 8-bit images alone can therefore refuse the other formats and still pass.
        int accepted = 0;
        for (const TPixelFormat format : testing::kAllFormats) {
            for (const TDIB& original : DegenerateImages(format)) {
                // The operation gets its own copy because `original` also serves as `twin`. If
                // both were one object, an operation would read pixels that it had already
                // changed.
                TDIB image = Duplicate(original);
                try {
                    // The grey image is made before Run starts, so it has the size of the
                    // untouched image even if the operation resizes it. It stays at 8 bits
                    // whatever the format of `image` is.
                    operation.Run(image, original, testing::RandomImage(image.Width(), image.Height(), pf8bit));
                    ++accepted;
                } catch (const Exception& error) {
                    // Just Exception and its descendants are caught. Another type leaves the loops
                    // and fails the test, and so does one of these with an empty message.
                    EXPECT_STRNE(error.what(), "");
                }
            }
        }
        // Without this check a row whose arguments are wrong for each image would pass on refusals
        // alone.
        EXPECT_GT(accepted, 0) << "the arguments are always refused, so nothing is tested";
    }
}

}  // namespace
}  // namespace quorio
