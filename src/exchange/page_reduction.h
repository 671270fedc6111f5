// From the rows of a rendered page to the image that the host receives, band by band as they are drawn.
//
// Most pages hold nothing but greys, and most of those nothing but paper and ink. While no tint has shown, a row is
// kept as the bits of its white pixels, which are already those of the page in black and white, and beside them the
// levels of the few pixels that are neither white nor black, with a mark where they lie (a row where they are many
// keeps the levels of all its pixels); one histogram of levels grows as the rows come. Only at the end does the
// histogram tell whether the page is black and white, grey or empty, and where to split ink from paper: the kept rows
// then become 1 bit, 8 bits or 24. The first tint turns the rows kept so far into 24 bits, and the rest of the page
// follows them there, counted by colour for the judgement at the end. The result is that of judging and reducing a
// 24-bit image of the whole page, whatever the bands.

#pragma once

#include <cstddef>
#include <memory>

#include "image/core/dib.h"
#include "platform/graphics/bitmap.h"

namespace quorio {

/// Takes the rows of a rendered 32-bit page, band by band from the top, and gives the image the host receives:
/// exactly what ReducedImage (reduce = true) or TrueColorImage (reduce = false) of the whole page would give. A page
/// too large for an image of the depth that it takes throws as the image's constructor: without reduction at once,
/// with it in `Add` or `Finish`, as its rows call for 1, 8 or 24 bits.
class PageReduction {
public:
    PageReduction(int width, int height, bool reduce);
    PageReduction(PageReduction&& other) noexcept;
    PageReduction& operator=(PageReduction&& other) noexcept;
    ~PageReduction();

    /// The next rows: `band` is a 32-bit bitmap of the page's width whose rows follow those given before; rows still
    /// waiting for their fill (`WaitingFill`) are read as that fill. Throws `ERangeError` "A band of rows does not fit
    /// the page that is being reduced", before it takes any row, for another format or width or rows beyond the page.
    void Add(const platform::TBitmap& band);

    /// After all rows were given; before, throws `ERangeError` "A page is reduced before all its rows are given". A
    /// reduction that has finished, or been moved from, takes no further call.
    TDIB Finish() &&;

    /// The bytes of pixels that the reduction holds at present, for a measure of its peak.
    size_t HeldBytes() const;

private:
    class State;
    std::unique_ptr<State> FState;
};

/// Whether the loops written by hand for AVX2 are taken where the processor has it, as they are unless this turns
/// them off: then the loops for every x86-64 processor are, so that one machine checks both, under a sanitizer too.
/// The switch is the process's, for every thread and every later reduction.
void TakeWideLoops(bool take);

}  // namespace quorio
