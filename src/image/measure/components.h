// Connected components: the one finder of blobs that the whole toolbox uses.
//
// A component grows from a seed, the first of its pixels that the scan meets, by taking in neighbours until none is
// left. The entry points differ in what they scan, whom they take in and which components they keep. All append to the
// caller's list in the order of the seeds, which is column by column unless said otherwise; a blob's points are in
// the order in which they were taken in. Later steps depend on both orders.
//
// A *full* blob has its rectangle, weight, centroid and points, a *box* only its rectangle. A `color` of
// `kBlackValue` stands for the image's black. Where points are not needed, image/measure/run_components.h is faster.
//
// Only the list changes. The points of a full blob may be made when they are first asked for, from a copy of the
// ink that the blob shares with its list; so the blobs never borrow the image, which need not outlive them. An entry
// point that asks for a 1-bit or an 8-bit image throws `EQuorvaleException` "This operation requires N bit per pixel
// bitmap !" for another depth, before it adds anything. A component of 2^31 pixels or more throws `EIntOverflow`.

#pragma once

#include <functional>
#include <limits>
#include <span>

#include "image/core/blob_list.h"
#include "image/core/dib.h"
#include "image/measure/run_components.h"

namespace quorio {

inline constexpr int kBlackValue = -1;

/// The full blobs of a 1-bit image that are at least this wide, high and heavy.
void SegmentBlob(const TDIB& image, TConnectionType connection, int minWidth, int minHeight, int minPixels,
                 TBlobList& blobs, int color = kBlackValue);

inline void SegmentBlobFullConnected(const TDIB& image, int minWidth, int minHeight, int minPixels, TBlobList& blobs,
                                     int color = kBlackValue) {
    SegmentBlob(image, ctFull, minWidth, minHeight, minPixels, blobs, color);
}
inline void SegmentBlobStrongConnected(const TDIB& image, int minWidth, int minHeight, int minPixels, TBlobList& blobs,
                                       int color = kBlackValue) {
    SegmentBlob(image, ctStrong, minWidth, minHeight, minPixels, blobs, color);
}

struct BlobSize {
    int Width = 0;
    int Height = 0;
    int Pixels = 0;
};

/// The 8-connected black full blobs of a 1-bit image that have a pixel in `roi` and a size from `least` to `most`.
/// (0, 0, 0, 0) is the whole image.
void SegmentBlob2(const TDIB& image, BlobSize least, BlobSize most, TBlobList& blobs, const TRect& roi = {});

/// The 8-connected boxes of what a 1-bit image shows inside the rectangle, row by row. They must *exceed* the sizes,
/// and fill more than `minPercent` of their box; a percentage so large that its product with a box's area overflows
/// throws `EIntOverflow`.
void SegmentBlobRect(const TDIB& image, const TRect& rect, int minWidth, int minHeight, int minPixels, int minPercent,
                     TBlobList& blobs, int color = kBlackValue);

/// Parts an area of an image of any depth into 8-connected full blobs of one pixel value, which is their tag.
void SegmentColorBlobs(const TDIB& image, TBlobList& blobs, const TRect& area);

/// The 4-connected full blob around a pixel of a 1-bit image. It grows only within `area`, whose right and bottom
/// edges are outside. Throws `EQuorvaleException` "Invalid rect !" for a seed outside the image.
TBlobItem GetBlobFromPoint(const TDIB& image, int x, int y, const TRect& area);

/// The boxes of the black components of an image of any depth, grown depth first. Growth ends at 10,000 pixels; what
/// is left of a larger component gives further boxes.
void SegmentBlobRecursive(const TDIB& image, TBlobList& blobs, bool fullConnection);

/// A pixel joins a grey region when it differs by less than the tolerance both from the region's mean so far and from
/// the seed or, if the region may drift, from the neighbour that reached it.
struct GrayGrowth {
    int Tolerance = 0;
    bool MayDrift = false;
    int MaxPixels = std::numeric_limits<int>::max();
};

/// Parts an 8-bit image into 8-connected regions of similar grey. `visit(points, mean)` may paint the region; the
/// points are borrowed until it returns.
void ForEachGrayRegion(const TDIB& image, GrayGrowth growth,
                       const std::function<void(std::span<const TPointItem>, int)>& visit);

/// Grows regions of similar grey in an 8-bit image, and paints those of at least `minPixels` in their mean grey.
/// Those that are also wide and high enough are listed without their points, unless `blobs` is null. Throws as
/// image/measure/delta_histogram.h says for an image of fewer than two rows, before it changes anything.
void SegmentBlobFullConnectedGray(TDIB& image, int minWidth, int minHeight, int minPixels, TBlobList* blobs);

/// Has no effect, and callers may count on that.
inline void SegmentBlobGray(const TDIB& /*image*/, int /*threshold*/, TBlobList& /*blobs*/) {}

}  // namespace quorio
