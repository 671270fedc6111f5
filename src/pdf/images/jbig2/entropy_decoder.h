// The numbers of symbol dictionaries and text regions, whichever way they are coded.
//
// Both kinds of segment come in two codings of the same sequence. With arithmetic coding everything is one run of the
// MQ decoder, each kind of number under contexts of its own. With Huffman coding each kind has a table, and refined
// bitmaps lie between the numbers as blocks of arithmetic data.
//
// The decoding steps fail, change their arguments and keep nothing as jbig2/budget.h says of them all.

#pragma once

#include <array>
#include <optional>

#include "pdf/images/jbig2/huffman_table.h"
#include "pdf/images/jbig2/refinement_region.h"
#include "pdf/images/jbig2/stream_reader.h"

namespace quorio::pdf::jbig2 {

enum class Number {
    HeightStep,
    WidthStep,
    CollectiveSize,
    AggregateCount,
    ExportRun,
    StripStep,
    FirstSStep,
    SStep,
    TInStrip,
    IsRefined,
    RefinedWidthStep,
    RefinedHeightStep,
    RefinedX,
    RefinedY,
    RefinedSize,
    Count
};

/// The number of bits that tell `count` things apart.
int CodeLength(size_t count);

/// Unlike the functions, the decoder keeps references to the reader and the budget, which must outlive it. With Huffman
/// coding it reads on through the reader; with arithmetic coding it reads a view of the reader's data by itself.
class EntropyDecoder {
public:
    /// The coded data starts at the reader's position. IDs have the bits that `symbolCount` symbols need.
    EntropyDecoder(TStreamReader& reader, bool huffman, size_t symbolCount, Budget& budget);

    /// With Huffman coding, every number that is read by `Read` needs its table, which must outlive the decoder.
    void SetTable(Number number, const THuffmanTable& table) { FTables[static_cast<size_t>(number)] = &table; }
    void SetSymbolIdTable(THuffmanTable table) { FSymbolIdTable = std::move(table); }

    TDecodeIntResult ReadOrEnd(Number number);

    /// For a number that has no business being out of band.
    int64_t Read(Number number) { return ReadOrEnd(number).value_or(FArithmetic ? 0 : -1); }

    /// A number that Huffman coding stores as `bitCount` plain bits.
    int64_t ReadPlain(Number number, int bitCount) { return FArithmetic ? Read(number) : FReader.Read(bitCount); }

    /// May be anything, even negative.
    int64_t ReadSymbolId();

    /// With Huffman coding: a size, and from the next byte boundary that many bytes.
    std::string_view ReadBlock(Number size);

    /// Decodes the white bitmap `target` as a refinement of `reference`, which lies at (dx, dy) in it.
    void Refine(TJBIG2Bitmap& target, const TJBIG2Bitmap& reference, int64_t dx, int64_t dy, RefinementCoding& coding);

    /// With arithmetic coding only: the decoder that the bitmaps between the numbers share, which this one owns.
    TArithmeticDecoder& Arithmetic() { return *FArithmetic; }

private:
    static constexpr auto kNumberCount = static_cast<size_t>(Number::Count);

    TStreamReader& FReader;
    Budget& FBudget;
    int FSymbolCodeLength;

    std::array<const THuffmanTable*, kNumberCount> FTables{};
    std::optional<THuffmanTable> FSymbolIdTable;

    std::optional<TArithmeticDecoder> FArithmetic;
    std::array<IntegerStats, kNumberCount> FNumberStats{};
    TArithmeticDecoderStats FSymbolIdStats;
};

}  // namespace quorio::pdf::jbig2
