// Text regions (T.88 6.4): instances of symbols, each placed relative to the one before and perhaps refined.
//
// Instances come in strips. S is the coordinate along a strip and T the one across: x and y, unless the region is
// transposed.
//
// The decoding steps fail, change their arguments and keep nothing as jbig2/budget.h says of them all.

#pragma once

#include <memory>
#include <vector>

#include "pdf/images/jbig2/entropy_decoder.h"

namespace quorio::pdf::jbig2 {

/// Symbols by their ID. Dictionaries share those that they pass on.
using Symbols = std::vector<std::shared_ptr<const TJBIG2Bitmap>>;

/// The corner of a symbol that its coordinates give, with the values that segments use.
enum class Corner { BottomLeft, TopLeft, BottomRight, TopRight };

struct TextLayout {
    int64_t InstanceCount = 0;
    int LogStripSize = 0;
    Corner ReferenceCorner = Corner::TopLeft;
    bool Transposed = false;
    CombinationOperator Operator = CombinationOperator::Or;
    int SOffset = 0;  ///< added to every gap between two instances
};

/// Draws the instances on `target`. `refinement` is null when none of them can be refined.
void ReadTextRegion(TJBIG2Bitmap& target, const TextLayout& layout, const Symbols& symbols, EntropyDecoder& decoder,
                    RefinementCoding* refinement, Budget& budget);

/// Decodes the white bitmap `target` from what follows the region information in a text region segment.
void ReadTextRegionSegment(TJBIG2Bitmap& target, TStreamReader& reader, const Symbols& symbols, Budget& budget);

/// Gives `decoder` the tables that a text region's Huffman flags choose.
void SelectTextTables(EntropyDecoder& decoder, TFlags huffmanFlags, bool refines);

}  // namespace quorio::pdf::jbig2
