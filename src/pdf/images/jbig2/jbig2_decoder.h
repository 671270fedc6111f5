// JBIG2 data (ITU-T T.88) to a black-and-white page.
//
// JBIG2 data is a list of segments. Region segments draw on the page: pixel by pixel (generic), as a correction of
// other pixels (refinement), as symbols from a dictionary (text) or as cells of patterns (halftone). PDF keeps the
// dictionaries that pages share in a stream of their own, the globals. Huffman tables that the data defines for itself
// are not supported.
//
// Each step of the decoding throws `EJBIG2Error` (jbig2/budget.h) for data that contradicts itself or that uses what
// is not supported, `EIntOverflow` where a size that it gives fits no integer, and `ELimitError` once the time or the
// memory that the budget grants is spent, or where a region would use more than 2^22 symbols; data that merely ends
// early reads as zeros.

#pragma once

#include <string_view>

#include "base/bytes.h"
#include "pdf/images/jbig2/bitmap.h"

namespace quorio::pdf {

class TEngineJBIG2Decoder {
public:
    /// Decodes page 1 of an embedded stream or of a whole JBIG2 file, which needs no globals. False when there is no
    /// data, no page count or an empty page. Data that ends early gives what there is; data that makes no sense, or
    /// asks for time or memory out of all proportion, throws as above. A page that is decoded, even an empty one,
    /// replaces the one before; a failure leaves that.
    bool LoadFromByteArray(std::string_view imageData, std::string_view globalData = {});

    /// The same, in the time of a call that may decode other images too, which it spends.
    bool LoadFromByteArray(std::string_view imageData, std::string_view globalData, jbig2::Allowance& time);

    int Width() const { return FPage.Width(); }
    int Height() const { return FPage.Height(); }

    /// Fills `bits` with the row at one bit a pixel, the leftmost in the high bit; 1 is black. Whatever lies outside
    /// the page is 0. This is the fast way to fetch the page.
    void GetPackedRow(int row, MutableByteSpan bits) const { FPage.GetRow(row, bits); }

    /// The row at one byte a pixel: 1 for black, 0 for white. False, and all zeros, for a row outside the page.
    bool GetScanline(int row, std::vector<uint8_t>& pixels) const;

private:
    jbig2::TJBIG2Bitmap FPage;
};

}  // namespace quorio::pdf
