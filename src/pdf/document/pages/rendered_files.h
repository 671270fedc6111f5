// The image files that a rendered page can be written as. Each states the resolution, where its format can.

#pragma once

#include <string>

#include "pdf/document/pages/render_dispatch.h"

namespace quorio::pdf {

/// Empty for a format that is not made from a bitmap. The encoders refuse some sizes with `ECodecError`: JPEG a side
/// beyond 65500 pixels, GIF one beyond 65535, and TIFF (Group 4 too) a bitmap with no pixels. A long page rendered at a
/// high resolution can reach those sides within the limit on pixels.
std::string EncodeRenderedPage(const platform::TBitmap& page, RenderFormat format, const PageRenderSettings& settings);

}  // namespace quorio::pdf
