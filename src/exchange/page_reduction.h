// From the rows of a rendered page to the image that the host receives, band by band as they are drawn.
//
// The bands are gathered into the page, which is then reduced as a whole.

#pragma once

#include "image/core/dib.h"
#include "platform/graphics/bitmap.h"

namespace quorio {

/// Takes the rows of a rendered 32-bit page, band by band from the top, and gives the image the host receives:
/// exactly what ReducedImage (reduce = true) or TrueColorImage (reduce = false) of the whole page would give.
class PageReduction {
public:
    PageReduction(int width, int height, bool reduce);

    /// The next rows: `band` is a 32-bit bitmap of the page's width whose rows follow those given before; rows still
    /// waiting for their fill (`WaitingFill`) are read as that fill.
    void Add(const platform::TBitmap& band);
    TDIB Finish() &&;  ///< after all rows were given

private:
    platform::TBitmap FPage;
    int FRows = 0;
    bool FReduce;
};

}  // namespace quorio
