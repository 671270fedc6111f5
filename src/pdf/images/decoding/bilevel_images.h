// Images that are coded as fax or JBIG2 data: the usual scanned page.
//
// Both codecs set the bits of black pixels, where PDF takes a sample of 0 for black. The bits are left as they come,
// and the palette makes up for it, as it does for /BlackIs1 and the decode array.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pdf/images/decoding/image_filters.h"
#include "pdf/images/decoding/image_samples.h"

namespace quorio::pdf {

namespace jbig2 {
class Allowance;
}

/// Fax data with the parameters of its filter. The number of rows is always the image's height. `Data` is borrowed
/// from the filtered image, which must outlive it.
struct FaxData {
    static constexpr int kDefaultColumns = 1728;

    /// Throws `EInvalidOperation` "Fax data needs at least one column" where the parameters give fewer.
    FaxData(const FilteredImage& filtered, const ImageContext& context);

    /// TIFF cannot hold Group 4 rows that start on byte boundaries, nor Group 3 rows without end-of-line codes.
    bool FitsTiff() const;

    /// The data, untouched, in a TIFF file. `reversed` says that its white runs are to be shown black.
    std::string ToTiff(int height, bool reversed) const;

    std::string_view Data;
    int K;  ///< below 0 Group 4; 0 one-dimensional Group 3; above 0 two-dimensional Group 3
    int Columns;
    bool EncodedByteAlign;
    bool BlackIs1;
};

/// Data that our decoder refuses gets a second chance with the TIFF reader, which passes over damaged rows. Damage
/// throws nothing: it gives the rows before it, or nothing when there are none. A negative size throws `ERangeError` or
/// `ELimitError`, and more rows than an image may hold `ELimitError`.
std::optional<ColouredImage> DecodeCCITT(const FaxData& fax, const ImageDictionary& image);

/// The picture has the size of the JBIG2 page. Data that makes no sense throws `jbig2::EJBIG2Error` (or `EIntOverflow`
/// for a size that fits no integer), and data that takes more than the time left, or more memory or symbols than a
/// decode may have, `ELimitError`; `time` is spent.
std::optional<ColouredImage> DecodeJBIG2(std::string_view data, std::string_view globals, const ImageDictionary& image,
                                         jbig2::Allowance& time);

}  // namespace quorio::pdf
