// Cutting a scan down to its page, in place, by the borders that image/geometry/borders.h finds. Both throw, as its
// finders do, `EIntOverflow` for an image without pixels.
//
// A real argument that is not a number, or far too large, throws `EInvalidOp` or `EIntOverflow` where it is rounded.

#pragma once

#include <string_view>

#include "image/core/dib.h"

namespace quorio {

/// Returns what `FindBlackBorder` finds, and crops to it if it is more than one line wide and high.
TRect AutoCrop(TDIB& page, float maxWhitePercent, int maxHoles);

/// Crops to a sheet of paper, upright or turned, that is centred on the print.
///
/// The print is what lies inside the white border (see `FindWhiteBorder` for `blackPercent`), with `minBorderSize`
/// inches around it. Of the formats of image/core/paper_formats.h whose names occur in `allowedFormats`, in any case,
/// the one nearest in area is taken; it may be `tolerancePercent` of the print too small for the print or too large
/// for the image. An empty text crops to the print itself. A blank page stays as it is, and so does one that the print
/// fills or that no format fits.
void AutoSize(TDIB& page, float blackPercent, float minBorderSize, std::string_view allowedFormats,
              float tolerancePercent);

}  // namespace quorio
