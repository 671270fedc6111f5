/*
 * Computes where the corners of an image go in a box. The steps depend on their order: the turn is
 * decided first and swaps the size, scaling then works on the turned size, and alignment shares
 * out the room that is left.
 */
#include "pdf/canvas/image_fitting.h"

#include <algorithm>
#include <utility>

namespace quorio::pdf {
namespace {

/// The three alignments of an axis put none, half or all of the spare room first.
template <class Alignment>
double OffsetOf(Alignment alignment, double spareRoom) {
    // Relies on the enumerators' order, 0 to 2: with 100 to spare, the offsets are 0, 50 and 100.
    // Spare room is negative for an image larger than the box, which then overhangs it.
    return static_cast<int>(alignment) * spareRoom / 2;
}

}  // namespace

ImageCorners FitImageToBox(double width, double height, const BoxF& box, const DEZORoredezImageAlign& alignment) {
    using enum DEZORoredezRotateAspect;
    // Negative only when one is landscape and the other portrait; a square gives 0 and is not
    // turned.
    const bool orientationsDiffer = (width - height) * (box.Width() - box.Height()) < 0;
    const DEZORoredezRotateAspect turn = orientationsDiffer ? alignment.RotateMatchAspec : raNone;
    if (turn != raNone) std::swap(width, height);

    // One side too long makes an image large, but both must be shorter to make it small. An image
    // that matches the box on one side and is shorter on the other is neither.
    const bool isLarge = width > box.Width() || height > box.Height();
    const bool isSmall = width < box.Width() && height < box.Height();
    if ((isLarge && alignment.ShrinkLargeImages) || (isSmall && alignment.ExpandSmallImages)) {
        // The smaller ratio keeps both sides inside: 800 by 600 in a box of 400 by 400 takes 0.5
        // and becomes 400 by 300.
        const double scale = std::min(box.Width() / width, box.Height() / height);
        width *= scale;
        height *= scale;
    }

    const bool staysSmall = isSmall && !alignment.ExpandSmallImages;
    const auto horizontal = staysSmall ? alignment.SmallHorizontalAlignment : alignment.HorizontalAlignment;
    const auto vertical = staysSmall ? alignment.SmallVerticalAlignment : alignment.VerticalAlignment;
    const double left = box.Left + OffsetOf(horizontal, box.Width() - width);
    const double top = box.Top + OffsetOf(vertical, box.Height() - height);
    const double right = left + width;
    const double bottom = top + height;
    // The corners are those of the image, not of the box: turned clockwise, its first row runs
    // down the right side; anticlockwise, it runs up the left side.
    if (turn == raClockwise) return {{right, top}, {right, bottom}, {left, top}};
    if (turn == raAntiClockwise) return {{left, bottom}, {left, top}, {right, bottom}};
    return ImageCorners::OfRectangle(left, top, width, height);
}

}  // namespace quorio::pdf
