// Draws the annotations of a page (ISO 32000, 12.5).
//
// An annotation brings its picture along as an appearance stream, which is fitted into its rectangle. Without one, a
// link gets a plain border, a stamp one of the built-in drawings, and anything else is left out.

#pragma once

#include "pdf/render/interpreter.h"

namespace quorio::pdf {

/// Highlights are drawn before the content, so that they lie under the text that they mark.
enum class AnnotationPass { Highlights, Others };

/// Draws on `context.Canvas`, and leaves its clip as it found it. An error in an appearance's content ends that
/// appearance and is kept in `context.ErrorDesc`, as in any run. Throws only what the reader's events throw.
void DrawPageAnnotations(const RenderContext& context, const TPDFDictionary& page, const TPDFXForm& toDevice,
                         AnnotationPass pass);

}  // namespace quorio::pdf
