// The two places that TrueType fonts come from, installed faces and font files, in the terms of a font resource.

#pragma once

#include <string>
#include <string_view>

#include "pdf/fonts/truetype/parser.h"
#include "pdf/fonts/writing/font_dictionaries.h"
#include "platform/fonts/installed_face.h"

namespace quorio::pdf {

/// The request for a face name in the system code page that may end in " [Bold]", " [Italic]" or " [BoldItalic]".
platform::TFont ParseStyledName(std::string_view name, platform::FontCharset charset);

FontMetrics MetricsOf(const platform::InstalledFace& face);
DescriptorValues DescriptorValuesOf(const platform::InstalledFace& face);

/// The box, the ascent and the descent.
FontMetrics MetricsOf(const TPDFTTMetrics& metrics);

/// A parser over bytes that must outlive it.
TPDFTrueTypeParser OpenFontFile(std::string_view file, int fontIndex = 0);

/// The font's full name in the system code page.
std::string FullNameOf(const TPDFTrueTypeParser& parser);

}  // namespace quorio::pdf
