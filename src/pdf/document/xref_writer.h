// The cross-reference section that ends a saved file or an incremental update (ISO 32000-1, 7.5.4 and 7.5.8).

#pragma once

#include <string>
#include <vector>

#include "pdf/document/object_table.h"

namespace quorio::pdf {

/// The objects that were written, by ascending number.
using WrittenObjects = std::vector<TPDFXRefEntry>;

/// A table of all numbers up to `maxObjNum`, in which those that were not written are free.
std::string FullXRefTable(const WrittenObjects& objects, int maxObjNum);

/// A table of the head of the free list and the objects that were written.
std::string UpdateXRefTable(const WrittenObjects& objects);

/// A cross-reference stream of the objects, whose dictionary is `trailer` with further entries.
TPDFStream* NewXRefStream(const WrittenObjects& objects, TPDFDictionary& trailer);

}  // namespace quorio::pdf
