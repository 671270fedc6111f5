// The cross-reference section that ends a saved file or an incremental update (ISO 32000-1, 7.5.4 and 7.5.8).
// Nothing here throws.

#pragma once

#include <string>
#include <vector>

#include "pdf/document/object_table.h"

namespace quorio::pdf {

/// The objects that were written, by ascending number.
using WrittenObjects = std::vector<TPDFXRefEntry>;

/// A table of all numbers up to `maxObjNum`, in which those that were not written are free: the one run that readers
/// expect of a file never updated. Where half of the numbers or more are unused, the table of runs below, which keeps
/// a file that names one huge number small.
std::string FullXRefTable(const WrittenObjects& objects, int maxObjNum);

/// A table of the head of the free list and the objects that were written, in runs of consecutive numbers. The
/// numbers that it leaves out are free: a file that names one huge number needs no line for each below it. When
/// `highestNumber` was not written, the table ends with it as a free entry, so that it agrees with the trailer's /Size.
std::string XRefTable(const WrittenObjects& objects, int highestNumber = 0);

/// A cross-reference stream of the objects, made in the trailer's store. `trailer` itself becomes its dictionary: it
/// gains /Type, /Filter, /Index and /W.
TPDFStream* NewXRefStream(const WrittenObjects& objects, TPDFDictionary& trailer);

}  // namespace quorio::pdf
