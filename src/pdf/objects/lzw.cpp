// Every string of an LZW table has been written to the output before: it is one code's string followed by the
// first byte of the next. So the table holds places in the output, and decoding a code is a single copy.

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "base/byte_reader.h"
#include "base/limits.h"
#include "pdf/objects/filters.h"

namespace quorio::pdf {
namespace {

constexpr int kMinCodeSize = 2;
constexpr int kMaxCodeSize = 12;
constexpr uint32_t kTableSize = 1U << kMaxCodeSize;

class CodeReader {
public:
    CodeReader(std::string_view input, TPDFLZWFillOrder fillOrder)
        : FInput(input), FIsFromTop(fillOrder == TPDFLZWFillOrder::foTop) {}

    /// Nothing when the input ends before the code does.
    std::optional<uint32_t> Read(int width) {
        for (; FBitCount < width; FBitCount += 8) {
            if (FInput.AtEnd()) return std::nullopt;
            const uint32_t byte = FInput.U8();
            FBits = FIsFromTop ? FBits << 8 | byte : FBits | byte << FBitCount;
        }
        FBitCount -= width;
        const uint32_t code = (FIsFromTop ? FBits >> FBitCount : FBits) & ((1U << width) - 1);
        if (!FIsFromTop) FBits >>= width;
        return code;
    }

private:
    ByteReader FInput;
    bool FIsFromTop;
    uint32_t FBits = 0;
    int FBitCount = 0;
};

class Decoder {
public:
    explicit Decoder(const TPDFLZWDecompressor& options)
        : FOptions(options), FClearCode(1U << (options.InitialCodeSize - 1)) {
        ClearTable();
    }

    std::string Run(std::string_view input) {
        CodeReader reader(input, FOptions.FillOrder);
        while (const auto code = reader.Read(FCodeSize)) {
            if (*code == FClearCode) {
                ClearTable();
            } else if (*code == EndCode() || !Expand(*code)) {
                break;
            }
        }
        FOutput.resize(FLength);
        return std::move(FOutput);
    }

private:
    /// A place in the output.
    struct Place {
        uint32_t Start = 0;
        uint32_t Length = 0;
    };

    uint32_t EndCode() const { return FClearCode + 1; }

    /// The first code after this has no predecessor; its entry goes to the end code's slot, which is never read.
    void ClearTable() {
        FCodeSize = FOptions.InitialCodeSize;
        FNextCode = EndCode();
        FPrevious = {FLength, 0};
    }

    /// Writes the string of a code; false when it has none.
    bool Expand(uint32_t code) {
        const uint32_t start = FLength;
        if (code < FClearCode) {
            *Extend(1) = static_cast<char>(code);
        } else if (code < FNextCode) {
            Repeat(FTable[code]);
        } else if (FPrevious.Length > 0) {
            // The code of the entry that is just being made, or a damaged one that is taken for it.
            Repeat(FPrevious);
            Repeat({FPrevious.Start, 1});
        } else {
            return false;
        }
        const bool isBeyondTable = code > FNextCode;
        AddEntry({FPrevious.Start, FPrevious.Length + 1});
        FPrevious = isBeyondTable ? Place{FLength, 0} : Place{start, FLength - start};
        return true;
    }

    void AddEntry(Place string) {
        if (FNextCode == kTableSize) return;
        FTable[FNextCode++] = string;
        if (FNextCode + (FOptions.EarlyChange ? 1 : 0) >= 1U << FCodeSize && FCodeSize < kMaxCodeSize) ++FCodeSize;
    }

    void Repeat(Place string) {
        char* target = Extend(string.Length);
        std::memcpy(target, &FOutput[string.Start], string.Length);
    }

    /// Lengthens the output and gives the place of the new bytes.
    char* Extend(uint32_t count) {
        FLength += count;
        if (FLength > FOutput.size()) {
            CheckDecodedSize(FLength);
            FOutput.resize(std::min<size_t>(2 * size_t{FLength}, kMaxStreamBytes));
        }
        return &FOutput[FLength - count];
    }

    TPDFLZWDecompressor FOptions;
    uint32_t FClearCode;
    uint32_t FNextCode = 0;
    int FCodeSize = 0;
    std::array<Place, kTableSize> FTable;
    Place FPrevious;
    std::string FOutput;
    uint32_t FLength = 0;
};

}  // namespace

std::string TPDFLZWDecompressor::Decompress(std::string_view input) const {
    if (InitialCodeSize < kMinCodeSize || InitialCodeSize > kMaxCodeSize) return {};
    return Decoder(*this).Run(input);
}

std::string TPDFLZWDecompressor::Decompress(std::string_view input, const TPDFLZWParms& parms) const {
    return UndoPredictor(Decompress(input), parms, ShortRow::Keep);
}

}  // namespace quorio::pdf
