// Draws the annotations of a page (ISO 32000, 12.5).
//
// An annotation brings its picture along as an appearance stream, which is fitted into its rectangle. Without one, a
// link gets a plain border, a stamp one of the built-in drawings, and anything else is left out.

#pragma once

#include "pdf/render/interpreter.h"

namespace quorio::pdf {

/// Highlights are drawn before the content, so that they lie under the text that they mark.
enum class AnnotationPass { Highlights, Others };

void DrawPageAnnotations(const RenderContext& context, const TPDFDictionary& page, const TPDFXForm& toDevice,
                         AnnotationPass pass);

}  // namespace quorio::pdf
