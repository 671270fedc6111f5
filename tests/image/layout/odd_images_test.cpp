/*
 * Runs the layout operations on degenerate images with extreme arguments, to show that each either
 * finishes or raises an Exception. The table holds one small function per case, and the test
 * applies each to images of every listed format at three resolutions. Results are not examined:
 * only the way a call ends matters, and that each operation succeeds at least once.
 */
#include "image/layout/binding.h"
#include "image/layout/box_grid.h"
#include "image/layout/char_cells.h"
#include "image/layout/char_field.h"
#include "image/layout/clusters.h"
#include "image/layout/codelines.h"
#include "image/layout/combs.h"
#include "image/layout/highlights.h"
#include "image/layout/line_removal.h"
#include "image/layout/page_regions.h"
#include "image/layout/pieces.h"
#include "image/layout/smear.h"
#include "image/layout/text_lines.h"
#include "image/layout/voronoi.h"
#include "image/layout/xy_cut.h"
#include "image/measure/char_size.h"
#include "sheets.h"

namespace quorio::testing {
namespace {

using Operation = void (*)(TDIB&, TBlobList&);

// Reaches past all four edges of the images made here, the largest being 104 by 104. It serves
// both as a region argument and as the ink that blackens a whole sheet.
constexpr TRect kBeyond{-5, -5, 500, 500};
constexpr LineRepairs kRepairs{true, true};

// The lambdas capture nothing, which is what lets them convert to plain function pointers. The
// page is passed by non-const reference because many operations change it. Zero, negative and
// default arguments are deliberate, so keep them odd when adding an entry.
constexpr Operation kOperations[] = {
    [](TDIB& page, TBlobList& list) { FindUniqueGrayHLines(page, 0, 0, list); },
    [](TDIB& page, TBlobList&) { RemoveLines(page, {}, {}, kRepairs); },
    [](TDIB& page, TBlobList&) { RemoveHLines(page, {}, kRepairs); },
    [](TDIB& page, TBlobList&) { RemoveVLines(page, {}, kRepairs); },
    [](TDIB& page, TBlobList& list) {
        TRectBoxList boxes;
        TBlobList vertical;
        FindFormRectsAndLines(page, {}, boxes, list, vertical);
    },
    [](TDIB& page, TBlobList&) { ChangeColorInRects(page, kBeyond, kBlack, 9, kWhite); },
    [](TDIB& page, TBlobList& list) { FindHighLightedRects(page, kBlack, 9, list); },
    [](TDIB& page, TBlobList& list) { FindInvertedTextRects(page, 0, 0, list); },
    [](TDIB& page, TBlobList& list) { FindTextLines(page, list, 0, 0, 99); },
    [](TDIB& page, TBlobList& list) { SplitParagraphInLines(page, kBeyond, nullptr, list, 0, 99); },
    [](TDIB& page, TBlobList&) { RemoveCharRects(page, {}, 3, true); },
    [](TDIB& page, TBlobList&) { RemoveCharSeparators(page, {}, 3); },
    [](TDIB& page, TBlobList&) { RemoveDistCharSeparators(page, {}, 3, 0); },
    [](TDIB& page, TBlobList& list) { RemoveCharBoxesNew(page, {}, &list); },
    [](TDIB& page, TBlobList& list) { RemoveCharBoxesNew(page, {.Cells = 3}, &list); },
    [](TDIB& page, TBlobList& list) {
        IpotizzaCaselle(page, {2, 3, 5, -2, 1}, {2, 0, 4, -3, 1}, &list);
    },
    [](TDIB& page, TBlobList& list) { RemoveDistCharRects(page, 0, 0, true, &list); },
    [](TDIB& page, TBlobList&) { ClusterizeBlob(page, FindCharacters(page), 1); },
    [](TDIB& page, TBlobList&) { Smear(page, 9); },
    [](TDIB& page, TBlobList&) { Smear1BitVert(page, 9); },
    [](TDIB& page, TBlobList&) { Voronoi(page, 3, -1); },
    [](TDIB& page, TBlobList& list) {
        // The two finders take their lists in opposite order: texts then pictures in the first,
        // pictures then texts in the second. The second also runs on the page and lists as the
        // first left them, and not at all if the first raises.
        TBlobList pictures;
        FindImageAndTextRects(page, list, pictures);
        FindImageAndTextRectsOld(page, 0, 12, pictures, list);
    },
    [](TDIB& page, TBlobList&) { FindCodeline2(page, page.ImageRect(), 5, false); },
    [](TDIB& page, TBlobList&) { FindCodelineEx(page, page.ImageRect(), 5, 5, true); },
    [](TDIB& page, TBlobList& list) { FindCodelines(page, page.ImageRect(), 5, -99, 2, true, list); },
    [](TDIB& page, TBlobList& list) { XYCut(page, {.DeleteLines = true}, list); },
    [](TDIB& page, TBlobList&) { FindBindingByValleys(page, kBeyond, -5); },
    [](TDIB& page, TBlobList&) { FindBindingByText(page, kBeyond); },
    [](TDIB& page, TBlobList&) { FindBindingByLine(page, kBeyond); },
    [](TDIB& page, TBlobList&) { FindBindingByLineOld(page, kBeyond); },
    [](TDIB& page, TBlobList& list) { FindMultipleImagesOverBlackBackgroundUsingProjections(page, list, -1, -1, -1); },
    [](TDIB& page, TBlobList& list) { FindMultipleImagesOverBlackBackgroundUsingBlobs(page, list, 0, 0); },
};

// Gives six images: one without pixels, a blank and a black sheet in each of two sizes, and one of
// noise.
std::vector<TDIB> OddImages(TPixelFormat format, int dpi) {
    std::vector<TDIB> images;
    images.emplace_back();
    for (const int size : {1, 104}) {
        images.push_back(Sheet(size, size, {}, format));
        images.push_back(Sheet(size, size, {kBeyond}, format));
    }
    // At one bit per pixel, 45 columns leave the last byte of a row partly used.
    images.push_back(RandomImage(45, 41, format));
    for (TDIB& image : images) {
        // Sheet sets 300 dpi, so the resolution has to be overwritten afterwards. An image without
        // pixels is passed over.
        if (!image.IsEmpty()) image.SetPelsPerMeter(DpiToPelsPerMeter(dpi), DpiToPelsPerMeter(dpi));
    }
    return images;
}

// Anything but one of our own exceptions, a hang or a sanitizer's report included, fails this.
TEST(Layout, WorksOrRaisesOnOddImages) {
    for (const Operation operation : kOperations) {
        int worked = 0;
        for (const TPixelFormat format : kAllFormats) {
            for (const int dpi : {0, 3, 300}) {
                // The images are made anew for each operation, so what one does to a page cannot
                // reach the next.
                for (TDIB& image : OddImages(format, dpi)) {
                    try {
                        TBlobList list;
                        operation(image, list);
                        // Reached only when the operation returns, as an exception jumps past it.
                        ++worked;
                    } catch (const Exception&) {  // NOLINT(bugprone-empty-catch): refusing is as good as working
                    }
                }
            }
        }
        // Refusals are swallowed above, so without this an operation that raised on every image
        // would pass.
        EXPECT_GT(worked, 0);
    }
}

}  // namespace
}  // namespace quorio::testing
