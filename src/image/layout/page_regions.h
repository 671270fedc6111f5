// Tells the text of a 1-bit page from its pictures.
//
// On a page that is reduced far enough, a paragraph or a picture melts into one component. Such a region is text when
// it can be cut into strips of one line each; a region that is neither is looked at again, in pieces, on a finer
// reduction.
//
// The two finders throw `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !" for another depth.

#pragma once

#include <functional>

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

/// Whether the ink is as dense as print and has two typical gaps: between letters and between words. For 1, 8 and 24
/// bits: another depth throws `EQuorvaleException` "Unsupported bit depth...", and an image without pixels
/// `EIntOverflow`.
bool IsTextLine(const TDIB& image, const TRect& rect);

/// Replaces the content of both lists, from top to bottom; once the depth has passed they are cleared, so that a later
/// failure leaves them empty.
/// `report`, if set, is called for each region that is examined, and what it throws is passed on. Nothing is found on
/// a page of 100 pixels or less.
void FindImageAndTextRects(const TDIB& page, TBlobList& textRects, TBlobList& imageRects,
                           const std::function<void(int index)>& report = {});

/// A simpler method: a region is text when hardly any of its components is higher than `maxCharHeight` points.
/// Appends to both lists and gives the count of `textRects`. `minCharHeight` has no effect.
int FindImageAndTextRectsOld(const TDIB& page, int minCharHeight, int maxCharHeight, TBlobList& imageRects,
                             TBlobList& textRects);

/// Has no effect, and callers may count on that.
inline int FindDitheredRects(const TDIB& /*page*/, int /*minHSize*/, int /*minVSize*/, TBlobList& /*areas*/) {
    return 0;
}

}  // namespace quorio
