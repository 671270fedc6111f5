// The image files that a rendered page can be written as. Each states the resolution, where its format can. Nothing
// here throws.

#pragma once

#include <string>

#include "pdf/document/pages/render_dispatch.h"

namespace quorio::pdf {

/// Empty for a format that is not made from a bitmap.
std::string EncodeRenderedPage(const platform::TBitmap& page, RenderFormat format, const PageRenderSettings& settings);

}  // namespace quorio::pdf
