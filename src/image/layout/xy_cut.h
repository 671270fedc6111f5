// Divides a page into paragraphs and columns.
//
// A region is cut along its first white band or ruled line, across the page if possible and else down it, and each
// part is cut again. What cannot be cut any more comes out in reading order. All distances are multiples of the page's
// usual character height.

#pragma once

#include "image/core/blob_list.h"
#include "image/core/dib.h"

namespace quorio {

struct XYCutOptions {
    /// Otherwise a straightened copy is cut, and all rectangles that are reported are those of that copy.
    bool DeskewAlreadyExecuted = false;

    /// Erases the ruled lines from the page itself, but for those that much other ink touches.
    bool DeleteLines = false;

    /// The narrowest white bands that part columns and paragraphs, in character heights.
    double MinInterColumnsCharactersGap = 1;
    double MinInterParagraphCharactersGap = 1;
};

/// Replaces the content of `regions`. The ruled lines are appended to those lists that are given, each as its start
/// (Left, Top) and its end (Right, Bottom); a null list asks for none. For any depth that converts to 1 bit: one of 15
/// or 16 bits throws `EQuorvaleException` "This operation requires 1 bit per pixel bitmap !". A page without pixels
/// throws `EIntOverflow`, or "DIB Duplicate error !" when it has no bitmap at all. After a failure `regions` is empty.
void XYCut(TDIB& page, const XYCutOptions& options, TBlobList& regions, TBlobList* horzLines = nullptr,
           TBlobList* vertLines = nullptr);

}  // namespace quorio
