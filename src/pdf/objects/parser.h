// Turns PDF object syntax into objects. Most callers want TPDFStructure::Decode.
//
// The parser is forgiving, since damaged files are common: an array or dictionary ends, with what it has so far,
// at the first thing that is no object, and so does one that is never closed. Keywords such as "obj" and
// "stream" are not objects; the readers of files deal with them.

#pragma once

#include <string_view>

#include "base/limits.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {

/// An array or dictionary nested deeper than this is read as null, and what holds it goes on after its end. The parser
/// needs no stack for nesting, but whatever walks the object afterwards (its output, its changes, a copy) goes down
/// it by recursion.
inline constexpr int kMaxObjectNesting = kMaxNestingDepth;

/// Reads the object at the start of `source` into `store`. What it makes is not marked as changed.
TPDFDecoded ParseObject(TPDFStructure& store, std::string_view source);

}  // namespace quorio::pdf
