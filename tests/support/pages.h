// Page-sized images that look enough like scans for layout, skew and timing tests.

#pragma once

#include "image/core/dib.h"

namespace quorio::testing {

/// Lines of letter-like marks, with ascenders and a few descenders, on white paper at 300 dpi; always the same.
/// At 8 and 24 bits the paper and the ink are slightly uneven.
TDIB TextPage(TPixelFormat format = pf1bit, int width = 2480, int height = 3508);

}  // namespace quorio::testing
