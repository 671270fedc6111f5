// Group 3 and Group 4 fax data (ITU-T T.4 and T.6) to a packed bitmap.
//
// The decoder knows nothing of PDF objects. The sign of the CCITTFaxDecode filter's K chooses one of its three
// operations. Each takes a zero-filled buffer of `Stride()` bytes a row and sets the bits of the black pixels, the
// leftmost pixel of a byte in its high bit. A buffer too small for the rows is a failure like any other. The decoder
// keeps nothing of the data or the buffer beyond the call.

#pragma once

#include <cstddef>
#include <string_view>

#include "base/bytes.h"
#include "base/errors.h"

namespace quorio::pdf {

/// Fax data that cannot be decoded.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

struct CcittOptions {
    int FillOrder = 1;              ///< 1: the high bit of a byte comes first; 2: the low bit
    bool EncodedByteAlign = false;  ///< rows start on byte boundaries
    bool FillBits = false;          ///< insist that the end-of-line codes of `DecodeT42D` end on byte boundaries
    int BitsPerComponent = 1;       ///< `DecodeT6` decodes (height - 1) x this + 1 rows
};

class TEngineCCITTDecoder {
public:
    /// `width` is the filter's Columns.
    TEngineCCITTDecoder(int width, int height, const CcittOptions& options = {})
        : FWidth(width), FHeight(height), FOptions(options) {}

    /// The bytes of a decoded row, as the buffers given to the decoders hold them.
    size_t Stride() const { return FWidth > 0 ? (static_cast<size_t>(FWidth) + 7) / 8 : 0; }

    /// K = 0: one-dimensional rows, with or without end-of-line codes. False unless all rows were decoded; those before
    /// the damage stay in the buffer.
    bool DecodeT41D(MutableByteSpan buffer, std::string_view data) const;

    /// K > 0: one- and two-dimensional rows, each behind an end-of-line code. Throws on damaged data, and the rows
    /// before the damage stay in the buffer: `EInvalidOperation` for a code that makes no sense, a buffer too small or
    /// a fill order other than 1 or 2, `EReadError` for data that ends within a code, and `ELimitError` for a row of
    /// more changes than pixels.
    void DecodeT42D(MutableByteSpan buffer, std::string_view data) const;

    /// K < 0: two-dimensional rows. False unless all rows were decoded. Data that merely ends early leaves its rows in
    /// the buffer, and so do those before a bad code.
    bool DecodeT6(MutableByteSpan buffer, std::string_view data) const;

private:
    int FWidth;
    int FHeight;
    CcittOptions FOptions;
};

}  // namespace quorio::pdf
