// Removing unwanted marks from a page: whole connected elements chosen by size or weight, and lines one pixel wide.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// What is painted white for an element that is removed.
enum class Erase { Pixels, BoundBox };

// Each of these four looks at the caller's list of elements, in an image of any depth. Without a list it finds the
// 8-connected black elements itself, which needs a 1-bit image: another throws `EQuorvaleException` "This operation
// requires 1 bit per pixel bitmap !". The list is only read. To erase the pixels of an element of the list that has no
// points throws "No point in the blob list to draw!", when the elements before it are already erased.

/// Elements that are at most this wide and high. `color` is that of the elements to find; -1 is black.
void RemoveSmallElements(TDIB& image, int widthLimit, int heightLimit, int color, Erase erase,
                         const TBlobList* elements = nullptr);

/// Elements that are both wider and higher than this.
void RemoveLargeElements(TDIB& image, int widthLimit, int heightLimit, Erase erase,
                         const TBlobList* elements = nullptr);

/// Elements of at most, or at least, this many pixels.
void RemoveLightElements(TDIB& image, int weightLimit, Erase erase, const TBlobList* elements = nullptr);
void RemoveDarkElements(TDIB& image, int weightLimit, Erase erase, const TBlobList* elements = nullptr);

/// For a 1-bit field cut from a form: clears the boxes of the strokes that reach in from the lines above and below,
/// which touch that edge and lie mostly within the given share of the height (at most 49). Gives their pixel count.
/// Throws as the finders above for another depth, `EIntOverflow` for an image without pixels, and `EInvalidOp` for a
/// share that is not a number.
int RemoveIntrusions(TDIB& image, double maxPenetrationPercent);

// A wire is a pixel between two others: above and below it for a horizontal wire, beside it for a vertical one.
// These work at any depth, and give the number of changes. An image without a bitmap at all throws `EQuorvaleException`
// "DIB Duplicate error !".

/// Whitens what lies between two white pixels, or blackens what lies between two black ones.
int RemoveBlackWires(TDIB& image, bool horizontal, bool vertical);
int RemoveWhiteWires(TDIB& image, bool horizontal, bool vertical);

/// A pixel that differs from both takes the value of the upper or left one.
int RemoveWires(TDIB& image, bool horizontal, bool vertical);

/// Lifts the light background of an 8-bit image to white. A lifted pixel hands its darkness to its neighbours, so the
/// grey ends up on the marks nearby. Throws `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !"
/// for another depth, and `EIntOverflow` for an image without pixels.
void RemoveBackground(TDIB& image);

}  // namespace quorio
