// Bitmaps that are coded as a correction of a similar one, the reference (T.88 6.3).
//
// The context of a pixel is a few of the pixels decoded before it, and the reference's pixels on all sides of its
// place.
//
// The decoding steps fail, change their arguments and keep nothing as jbig2/budget.h says of them all.

#pragma once

#include <array>

#include "pdf/images/jbig2/arithmetic_decoder.h"
#include "pdf/images/jbig2/context_window.h"

namespace quorio::pdf::jbig2 {

/// How a series of refinements is coded, and what has been learnt from them so far.
struct RefinementCoding {
    /// New contexts for template 0 or 1.
    explicit RefinementCoding(int templateNumber);

    /// Two for template 0, otherwise none.
    void ReadAdaptivePixels(TStreamReader& reader);

    int Template;
    AdaptivePixel InTarget{-1, -1};
    AdaptivePixel InReference{-1, -1};
    bool TypicalPrediction = false;  ///< a row may leave out the pixels around which the reference has one colour
    TArithmeticDecoderStats Stats;
};

/// A reference, and where its top left corner lies in the bitmap that refines it. It borrows the bitmap.
struct Reference {
    const TJBIG2Bitmap& Bitmap;
    int64_t X = 0;
    int64_t Y = 0;
};

/// Decodes the white bitmap `target`.
void ReadRefinementRegion(TJBIG2Bitmap& target, const Reference& reference, RefinementCoding& coding,
                          TArithmeticDecoder& decoder, Budget& budget);

}  // namespace quorio::pdf::jbig2
