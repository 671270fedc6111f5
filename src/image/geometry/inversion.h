// Negatives, as microfilm scanners deliver them. For 1, 8 and 24 bits; other depths throw `EQuorvaleException`
// "Unsupported bit depth...", and an image without pixels `EIntOverflow`.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Whether more than half of the page is black.
bool DetectInversion(const TDIB& page);

/// Inverts such a page, and tells whether it did.
bool AutoInvert(TDIB& page);

}  // namespace quorio
