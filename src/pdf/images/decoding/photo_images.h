// Images that are coded as JPEG or JPEG 2000.
//
// Such data knows its own size and number of components, and is believed where the dictionary disagrees. Data that
// ends early gives what there is of the picture; data that cannot be decoded gives nothing. What does throw is a
// picture beyond our limits (`ELimitError`), and what the colour space throws (see `Colourise`).

#pragma once

#include <optional>
#include <string_view>

#include "pdf/images/decoding/image_samples.h"

namespace quorio::pdf {

/// The JPEG file in the data, without the line feed that some writers leave in front of it; a view of the data.
std::string_view JpegFileOf(std::string_view data);

/// A profile in the file itself counts before that of the colour space.
std::optional<ColouredImage> DecodeDCT(std::string_view data, ImageDictionary image, const ImageContext& context);

/// No profile is applied, and the decode array counts only for a mask. High-throughput data, which is sound but not
/// decoded, throws `codecs::EJpeg2000Unsupported`.
std::optional<ColouredImage> DecodeJPX(std::string_view data, ImageDictionary image, const ImageContext& context);

}  // namespace quorio::pdf
