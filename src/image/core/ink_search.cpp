/*
 * Scans an image for pixels of a given value. The four Find functions share one generic index
 * search and differ only in the end it starts from and the test it applies. Black and white are
 * the values that the image itself reports, so the same comparison works at each depth.
 */
#include "image/core/ink_search.h"

#include "image/core/pixel_view.h"

namespace quorio {
namespace {

enum class From { Start, End };

template <class Test>
int FirstWhere(int count, From from, Test passes) {
    for (int i = 0; i < count; ++i) {
        // With a count of 5, `From::End` tries 4, 3, 2, 1, 0, so the result is a true column or
        // row number whichever end the search began at. A count of 0 gives -1.
        const int index = from == From::Start ? i : count - 1 - i;
        if (passes(index)) return index;
    }
    return -1;
}

int FindBlackPixel(const TDIB& image, int y, From from) {
    if (!image.Contains(0, y)) return -1;
    const int black = image.GetBlackValue();
    return VisitPixels(image, [&](auto pixels) {
        return FirstWhere(pixels.Width(), from, [&](int x) { return pixels.Get(x, y) == black; });
    });
}

int FindInkedRow(const TDIB& image, From from) {
    const int white = image.GetWhiteValue();
    return VisitPixels(image, [&](auto pixels) {
        return FirstWhere(pixels.Height(), from, [&](int y) {
            // The row scan stops at its first pixel that is not white, so a colour or grey counts
            // as ink here, unlike in `FindBlackPixel`.
            return FirstWhere(pixels.Width(), From::Start, [&](int x) { return pixels.Get(x, y) != white; }) >= 0;
        });
    });
}

}  // namespace

int CountBlackPixelsLine(const TDIB& image, int x, int y, int dx, int dy) {
    if (dx == 0 && dy == 0) return 0;
    const int black = image.GetBlackValue();
    int count = 0;
    while (image.Contains(x, y) && image.GetPixelValue(x, y) == black) {
        ++count;
        // Ends the run when a large step would carry a coordinate past the range of an `int`,
        // which would otherwise be undefined behaviour.
        if (__builtin_add_overflow(x, dx, &x) || __builtin_add_overflow(y, dy, &y)) break;
    }
    return count;
}

int FindBlackLeftPixel(const TDIB& image, int y) {
    return FindBlackPixel(image, y, From::Start);
}

int FindBlackRightPixel(const TDIB& image, int y) {
    return FindBlackPixel(image, y, From::End);
}

int FindBlackTopLine(const TDIB& image) {
    return FindInkedRow(image, From::Start);
}

int FindBlackBottomLine(const TDIB& image) {
    return FindInkedRow(image, From::End);
}

}  // namespace quorio
