// The affine matrix of page rendering: the current transformation, and the text, font and pattern matrices.
//
// It acts on row vectors. `first * second` is the product that `MultiplyXForm` stores, and `point * matrix` is
// `TransformXFormPoint`; a `cm` operand goes in front of the current matrix.

#pragma once

#include "platform/graphics/geometry.h"

namespace quorio::pdf {

using TPDFXForm = platform::Matrix;
using platform::BoxF;
using platform::PointF;
using platform::Scaling;
using platform::Translation;

inline constexpr TPDFXForm kIdentityXForm = platform::kIdentityMatrix;

/// `result` may be one of the factors.
constexpr void MultiplyXForm(TPDFXForm& result, const TPDFXForm& first, const TPDFXForm& second) {
    result = first * second;
}

constexpr PointF TransformXFormPoint(const TPDFXForm& matrix, PointF point) {
    return point * matrix;
}

}  // namespace quorio::pdf
