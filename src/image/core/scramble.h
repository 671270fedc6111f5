// Making a page unreadable at a glance by exchanging strips of its rows. This hides it from a casual look only: the
// strips themselves are unchanged, and can be put back in order without the key.

#pragma once

#include "image/core/dib.h"

namespace quorio {

/// Exchanges strips of `stripSize` rows in pairs that the key chooses. The same call again restores the image. A
/// negative strip size changes nothing, and 0 throws `EDivByZero`.
void Encrypt(TDIB& image, int key, int stripSize);

}  // namespace quorio
