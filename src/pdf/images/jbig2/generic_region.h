// Bitmaps that are coded pixel by pixel (T.88 6.2): whole scanned pages, but also symbols, patterns and grey planes.
//
// With arithmetic coding, the context of a pixel is 10 to 16 of the pixels above and left of it, as one of four
// templates chooses them. MMR is the coding of Group 4 fax.
//
// The decoding steps fail, change their arguments and keep nothing as jbig2/budget.h says of them all.

#pragma once

#include <array>

#include "pdf/images/jbig2/arithmetic_decoder.h"
#include "pdf/images/jbig2/context_window.h"

namespace quorio::pdf::jbig2 {

/// How a series of bitmaps is coded arithmetically, and what has been learnt from them so far.
struct GenericCoding {
    /// New contexts for template 0 to 3, and its adaptive pixels in their nominal places.
    explicit GenericCoding(int templateNumber);

    /// Four for template 0, otherwise one.
    void ReadAdaptivePixels(TStreamReader& reader);

    int Template;
    std::array<AdaptivePixel, 4> Adaptive;
    bool TypicalPrediction = false;  ///< a row may be declared the same as the one above
    TArithmeticDecoderStats Stats;
};

/// Decodes the white bitmap `target`. Pixels that are black in `skip` are not coded and stay white.
void ReadGenericRegion(TJBIG2Bitmap& target, GenericCoding& coding, TArithmeticDecoder& decoder, Budget& budget,
                       const TJBIG2Bitmap* skip = nullptr);

/// Decodes `target` and leaves `bits` behind the end-of-block code, at a byte boundary.
void ReadMmrRegion(TJBIG2Bitmap& target, BitReader& bits, Budget& budget);

}  // namespace quorio::pdf::jbig2
