/*
 * Splits a stream into segments and passes them to a callback one at a time. ReadHeader takes a
 * header from one reader, and ReadData the matching bytes from the same or a second reader, which
 * ParseAllSegments chooses by organisation. A header that is cut short or has a type that stops
 * parsing ends the loop without an error.
 */
#include "pdf/images/jbig2/segments.h"

#include <optional>

#include "base/numbers.h"
#include "pdf/images/jbig2/budget.h"

namespace quorio::pdf::jbig2 {
namespace {

using namespace std::string_view_literals;

constexpr uint32_t kUnknownLength = 0xFFFFFFFF;

/// False for the end of the file, and for a type that is unknown.
bool LetsParsingGoOn(const TSegment& segment) {
    using enum SegmentType;
    switch (segment.Type) {
        case SymbolDictionary:
        case PatternDictionary:
        case PageInformation:
        case EndOfPage:
        case EndOfStripe:
        case Profiles:
        case Tables:
        case Extension: return true;
        default: return segment.Region() != RegionKind::None;
    }
}

/// Passes over the flags that say which segments are still needed, too: all are kept.
uint32_t ReadReferredToCount(TStreamReader& reader) {
    constexpr uint32_t kLongForm = 7;
    // Counts up to 6 fit the first three bits, with flags in the other five. After a 7 come 29
    // bits of count, then one flag more than the count: 10 references have 11 flags, which take
    // two bytes.
    uint32_t count = reader.Read(3);
    if (count == kLongForm) {
        count = reader.Read(29);
        reader.Skip(count + 1);
    }
    reader.AlignToByte();
    return count;
}

/// Nothing when the data ends within the header, or parsing ends with this segment.
std::optional<TSegment> ReadHeader(TStreamReader& reader) {
    TSegment segment;
    segment.Number = reader.U32();
    const TFlags flags{reader.U8()};
    segment.Type = static_cast<SegmentType>(flags.Field(0, 6));
    const bool longPageNumber = flags.Bit(6);

    // The width depends on the segment's own number, since it refers to lower ones: 256 can name
    // at most 255, which fits 8 bits, while 257 needs 16.
    const int numberBits = segment.Number <= 1U << 8 ? 8 : segment.Number <= 1U << 16 ? 16 : 32;
    // The count may claim far more than the data holds; stopping at the end keeps the list from
    // filling up with zeros.
    for (uint32_t left = ReadReferredToCount(reader); left > 0 && !reader.AtEnd(); --left) {
        segment.ReferredTo.push_back(reader.Read(numberBits));
    }
    segment.Page = longPageNumber ? reader.U32() : reader.U8();
    segment.DataLength = reader.U32();
    if (reader.Overrun() || !LetsParsingGoOn(segment)) return std::nullopt;
    return segment;
}

/// An encoder that does not know a generic region's length in advance closes it with a marker and a row count.
uint32_t MeasureGenericRegion(std::string_view data) {
    constexpr uint32_t kRegionInformationSize = 17;
    constexpr size_t kRowCountSize = 4;
    TStreamReader reader(data);
    reader.TakeBytes(kRegionInformationSize);
    const TFlags flags{reader.U8()};
    const bool mmr = flags.Bit(0);
    if (!mmr) reader.TakeBytes(flags.Field(1, 2) == 0 ? 8 : 2);  // the adaptive pixels

    // The suffix matters: without it the view would end at the first zero byte, and an empty
    // marker would match at once.
    const std::string_view marker = mmr ? "\0\0"sv : "\xFF\xAC"sv;
    // The search starts behind the header fields, where small sizes and offsets could look like
    // the marker. With the marker at 1000, the result is 1000 + 2 + 4 = 1006 bytes.
    const size_t end = data.find(marker, reader.BitPosition() / 8);
    if (end == std::string_view::npos) throw EJBIG2Error("A JBIG2 region of unknown length has no end.");
    return Narrow<uint32_t>(end + marker.size() + kRowCountSize);
}

void ReadData(TSegment& segment, TStreamReader& reader) {
    // Leaves Data empty and the reader in place, whatever length the header gives.
    if (segment.Type == SegmentType::EndOfPage) return;
    const bool measured = segment.DataLength == kUnknownLength && segment.Region() == RegionKind::Generic;
    segment.Data = reader.TakeBytes(measured ? MeasureGenericRegion(reader.Rest()) : segment.DataLength);
}

}  // namespace

RegionKind TSegment::Region() const {
    using enum SegmentType;
    switch (Type) {
        case IntermediateText:
        case Text:
        case LosslessText: return RegionKind::Text;
        case IntermediateHalftone:
        case Halftone:
        case LosslessHalftone: return RegionKind::Halftone;
        case IntermediateGeneric:
        case Generic:
        case LosslessGeneric: return RegionKind::Generic;
        case IntermediateRefinement:
        case Refinement:
        case LosslessRefinement: return RegionKind::Refinement;
        default: return RegionKind::None;
    }
}

bool TSegment::IsIntermediate() const {
    using enum SegmentType;
    return Type == IntermediateText || Type == IntermediateHalftone || Type == IntermediateGeneric ||
           Type == IntermediateRefinement;
}

void ParseAllSegments(TStreamReader reader, Organisation organisation,
                      const std::function<void(const TSegment&)>& take) {
    TStreamReader behindHeaders = reader;
    if (organisation == Organisation::RandomAccess) {
        while (ReadHeader(behindHeaders)) continue;
    }
    // For sequential data both names stand for one reader, and taking a segment's data brings it
    // to the next header. In random access the copy has already run past the headers to where the
    // data starts.
    TStreamReader& data = organisation == Organisation::RandomAccess ? behindHeaders : reader;
    while (std::optional<TSegment> segment = ReadHeader(reader)) {
        ReadData(*segment, data);
        take(*segment);
    }
}

}  // namespace quorio::pdf::jbig2
