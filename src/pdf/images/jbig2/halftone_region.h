// Halftone regions and their pattern dictionaries (T.88 6.6 and 6.7).
//
// A halftone is a small grey image, each of whose values chooses the pattern for one cell of a grid, which may be
// slanted. The grey image is coded as one bitmap for each bit of its Gray-coded values.
//
// The decoding steps fail, change their arguments and keep nothing as jbig2/budget.h says of them all.

#pragma once

#include <vector>

#include "pdf/images/jbig2/bitmap.h"
#include "pdf/images/jbig2/stream_reader.h"

namespace quorio::pdf::jbig2 {

/// At least one pattern, and all of one size.
using PatternDictionary = std::vector<TJBIG2Bitmap>;

PatternDictionary ReadPatternDictionarySegment(TStreamReader& reader, Budget& budget);

/// Decodes the white bitmap `target` from what follows the region information in a halftone region segment.
void ReadHalftoneRegionSegment(TJBIG2Bitmap& target, TStreamReader& reader, const PatternDictionary& patterns,
                               Budget& budget);

}  // namespace quorio::pdf::jbig2
