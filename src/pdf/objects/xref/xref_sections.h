// The two forms of one cross-reference section (ISO 32000-1, 7.5.4 and 7.5.8). Both readers report their entries and
// give the section's trailer dictionary, made in `structure`; null when the section cannot be read. Both pass on what
// the stream and `report` throw.

#pragma once

#include <cstdint>

#include "pdf/objects/xref/file_window.h"
#include "pdf/objects/xref/xref_entry.h"

namespace quorio::pdf {

class TPDFDictionary;
class TPDFStructure;

/// A classic table, at the `position` right after "xref". Adds its subsections to `subsectionCount`.
TPDFDictionary* ReadXRefTable(FileWindow& file, int64_t position, TPDFStructure& structure,
                              const TPDFXRefItemEvent& report, int& subsectionCount);

/// A cross-reference stream, at the `position` right after "obj". One whose data would decode beyond the limit (see
/// filters.h) cannot be read.
TPDFDictionary* ReadXRefStream(FileWindow& file, int64_t position, TPDFStructure& structure,
                               const TPDFXRefItemEvent& report);

}  // namespace quorio::pdf
