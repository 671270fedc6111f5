// Cuts a JBIG2 stream into its segments (T.88 7.2 and Annex D).
//
// Each segment has a header that gives the length of its data, so what one segment's decoder leaves unread, or cannot
// read, does not affect the next.

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "pdf/images/jbig2/stream_reader.h"

namespace quorio::pdf::jbig2 {

/// An intermediate region is kept for a later refinement; the others are drawn on their page.
enum class SegmentType {
    SymbolDictionary = 0,
    IntermediateText = 4,
    Text = 6,
    LosslessText = 7,
    PatternDictionary = 16,
    IntermediateHalftone = 20,
    Halftone = 22,
    LosslessHalftone = 23,
    IntermediateGeneric = 36,
    Generic = 38,
    LosslessGeneric = 39,
    IntermediateRefinement = 40,
    Refinement = 42,
    LosslessRefinement = 43,
    PageInformation = 48,
    EndOfPage = 49,
    EndOfStripe = 50,
    EndOfFile = 51,
    Profiles = 52,
    Tables = 53,
    Extension = 62,
};

enum class RegionKind { None, Text, Halftone, Generic, Refinement };

struct TSegment {
    uint32_t Number = 0;
    SegmentType Type{};
    std::vector<uint32_t> ReferredTo;
    uint32_t Page = 0;
    uint32_t DataLength = 0;  ///< as the header has it
    std::string_view Data;    ///< as much of it as there is; a view of the stream's data

    RegionKind Region() const;
    bool IsIntermediate() const;
};

/// Whether each header is followed by its data, or all headers come first.
enum class Organisation { Sequential, RandomAccess };

/// Hands over the segments in order, up to the end of the data, an end-of-file segment or a type that is unknown. A
/// segment's `Data` is a view of the reader's data, which must outlive it; what `take` throws passes on. A generic
/// region of unknown length without its end marker throws `EJBIG2Error`.
void ParseAllSegments(TStreamReader reader, Organisation organisation,
                      const std::function<void(const TSegment&)>& take);

}  // namespace quorio::pdf::jbig2
