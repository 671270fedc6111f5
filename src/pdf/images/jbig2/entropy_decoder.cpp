/*
 * Reads numbers, symbol IDs and refined bitmaps through one interface for both codings. The
 * constructor fills `FArithmetic` only for arithmetic coding, and `ReadOrEnd`, `ReadSymbolId` and
 * `Refine` choose their path by whether it is set. On the Huffman path a number's table has to be
 * set before `ReadOrEnd` asks for it.
 */
#include "pdf/images/jbig2/entropy_decoder.h"

#include <bit>

#include "base/numbers.h"

namespace quorio::pdf::jbig2 {

// Five things need 3 bits, since 4 is 100 in binary, and four need 2. None or one gives 0.
int CodeLength(size_t count) {
    return count > 1 ? static_cast<int>(std::bit_width(count - 1)) : 0;
}

EntropyDecoder::EntropyDecoder(TStreamReader& reader, bool huffman, size_t symbolCount, Budget& budget)
    : FReader(reader), FBudget(budget), FSymbolCodeLength(CodeLength(symbolCount)) {
    if (huffman) return;
    FArithmetic.emplace(reader.Rest());
    // Paid for before the memory is taken: 5 symbols give 3 bits and so 8 entries.
    budget.SpendBytes(int64_t{1} << FSymbolCodeLength);
    FSymbolIdStats.resize(size_t{1} << FSymbolCodeLength);
}

TDecodeIntResult EntropyDecoder::ReadOrEnd(Number number) {
    const auto index = static_cast<size_t>(number);
    return FArithmetic ? FArithmetic->DecodeInt(FNumberStats[index]) : FTables[index]->DecodeInt(FReader);
}

int64_t EntropyDecoder::ReadSymbolId() {
    if (FArithmetic) return FArithmetic->DecodeIAID(FSymbolIdStats);
    if (FSymbolIdTable) return FSymbolIdTable->DecodeInt(FReader).value_or(-1);
    return FReader.Read(FSymbolCodeLength);
}

std::string_view EntropyDecoder::ReadBlock(Number size) {
    return FReader.TakeBytes(Narrow<uint32_t>(Read(size)));
}

void EntropyDecoder::Refine(TJBIG2Bitmap& target, const TJBIG2Bitmap& reference, int64_t dx, int64_t dy,
                            RefinementCoding& coding) {
    if (FArithmetic) return ReadRefinementRegion(target, {reference, dx, dy}, coding, *FArithmetic, FBudget);
    TArithmeticDecoder block(ReadBlock(Number::RefinedSize));
    ReadRefinementRegion(target, {reference, dx, dy}, coding, block, FBudget);
}

}  // namespace quorio::pdf::jbig2
