// A black border found with care for the paper, for scans whose frame fades into the page.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// The border of lines that are at least half black (see image/geometry/borders.h), with each edge then moved outward
/// past the first line whose variance has dropped to half of the line's before it. A rectangle of fewer than two rows
/// or columns has no variances, and is returned as it was found. Throws as `FindBlackBorder` does.
TRect FindBlackBorderSoft(const TDIB& image);

}  // namespace quorio
