#include "pdf/images/fax/ccitt_decoder.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>

#include "pdf/images/bit_order.h"
#include "pdf/images/fax/changing_elements.h"

namespace quorio::pdf {
namespace {

using namespace fax;

enum class Group { Three, Four };

/// How a one-dimensional row ended: at its width, or at an end-of-line code in place of a run.
enum class RowEnd { Complete, EolForWhite, EolForBlack };

constexpr int kEolZeros = kEolBits - 1;

/// What follows the extension code to enter uncompressed mode.
constexpr uint32_t kUncompressedEntrance = 0b111;
constexpr int kEntranceBits = 3;

/// Uncompressed code words are zeros and a one. With this many zeros no black pixel follows; more leave the mode.
constexpr int kAllWhiteZeros = 5;

/// Damaged data has patterns that are no black code; each counts as an empty run of this many bits.
constexpr int kBadBlackCodeBits = 4;

/// The data with the high bit of each byte first; `storage` holds it if it had to be turned round.
std::string_view InReadingOrder(std::string_view data, int fillOrder, std::string& storage) {
    if (fillOrder == kHighBitFirst) return data;
    if (fillOrder != kLowBitFirst) throw EInvalidOperation("tag must be either 1 or 2.");
    storage = data;
    ReverseBits(AsMutableBytes(storage));
    return storage;
}

/// One pass through the data: each row that is decoded goes to the next row of the buffer.
class RowDecoder {
public:
    RowDecoder(std::string_view data, const CcittOptions& options, int width, int64_t rows, MutableByteSpan buffer)
        : FBits(InReadingOrder(data, options.FillOrder, FReversedData)),
          FOptions(options),
          FWidth(width),
          FStride((static_cast<size_t>(width) + 7) / 8),
          FRest(buffer),
          FChanges(width) {
        if (width < 1 || width > kMaxColumns || rows < 0 || static_cast<size_t>(rows) > buffer.size() / FStride) {
            throw EInvalidOperation("The fax image does not fit its buffer.");
        }
    }

    RowEnd Decode1DRow();

    /// False when the row stops at something that is no mode code.
    bool Decode2DRow(Group group);

    void AlignToByte() {
        if (FOptions.EncodedByteAlign) FBits.AlignToByte();
    }

    /// Passes an end-of-line code at the position, with its fill bits, if there is one.
    bool SkipEOL();

    /// Passes the next end-of-line code, wherever it is, and tells whether its tag announces a one-dimensional row.
    bool ReadEOLTag();

private:
    size_t SkipZeros();
    void CheckFillBits(size_t eolStart);
    std::optional<int> ReadRun(Colour colour);
    int DecodeHorizontal(int column);
    int DecodeUncompressed(int column);
    void FinishRow(int column, Group group);

    std::string FReversedData;
    BitReader FBits;
    CcittOptions FOptions;
    int FWidth;
    size_t FStride;
    MutableByteSpan FRest;
    ChangingElements FChanges;
    bool FFirstRow = true;
};

/// Moves to the next one bit, or past the end of the data, and tells how far that was.
size_t RowDecoder::SkipZeros() {
    constexpr int kStep = 32;
    const size_t start = FBits.BitPosition();
    for (int zeros = kStep; zeros == kStep && !FBits.AtEnd();) {
        zeros = std::countl_zero(FBits.Peek(kStep));
        FBits.Skip(zeros);
    }
    return FBits.BitPosition() - start;
}

bool RowDecoder::SkipEOL() {
    if (FBits.Peek(kEolZeros) != 0) return false;
    SkipZeros();
    return FBits.Read(1) == 1;
}

bool RowDecoder::ReadEOLTag() {
    while (!SkipEOL()) {
        if (FBits.AtEnd()) throw EInvalidOperation("EOL not found");
        FBits.Skip(1);
    }
    if (FOptions.FillBits) CheckFillBits(FBits.BitPosition() - kEolBits);
    return FBits.Read(1) == 1;
}

void RowDecoder::CheckFillBits(size_t eolStart) {
    constexpr size_t kAlignedStart = 4;
    const size_t startInByte = eolStart % 8;
    if (startInByte == kAlignedStart) return;
    if (startInByte > kAlignedStart) throw EInvalidOperation("All fill bits preceding EOL code must be 0.");
    if (startInByte != 0 || !FFirstRow) throw EInvalidOperation("0 bits expected before EOL");
    FOptions.FillBits = false;  // a bare first code shows that the writer used none after all
}

/// Nothing when an end-of-line code stands in place of the run; the position is then on that code.
inline std::optional<int> RowDecoder::ReadRun(Colour colour) {
    for (int length = 0;;) {
        const RunCode code = PeekRunCode(FBits, colour);
        if (code.Bits == 0) [[unlikely]] {
            const uint32_t pattern = FBits.Peek(kEolBits);
            if (pattern == kEol) return std::nullopt;
            if (pattern == 0 || colour == Colour::White) throw EInvalidOperation("Invalid code encountered.");
            FBits.Skip(kBadBlackCodeBits);
            return length;
        }
        FBits.Skip(code.Bits);
        length = std::min(length + code.Length, kMaxColumns);
        if (code.IsTerminating()) return length;
    }
}

RowEnd RowDecoder::Decode1DRow() {
    int column = 0;
    RowEnd end = RowEnd::Complete;
    while (column < FWidth) {
        const Colour colour = FChanges.CurrentColour();
        const std::optional<int> run = ReadRun(colour);
        if (!run) {
            end = colour == Colour::White ? RowEnd::EolForWhite : RowEnd::EolForBlack;
            break;
        }
        column += *run;
        FChanges.Add(column);
    }
    FinishRow(column, Group::Three);
    return end;
}

int RowDecoder::DecodeHorizontal(int column) {
    const Colour first = FChanges.CurrentColour();
    for (const Colour colour : {first, Opposite(first)}) {
        const std::optional<int> run = ReadRun(colour);
        if (!run) {
            throw EInvalidOperation(colour == Colour::White ? "EOL code word encountered in White run."
                                                            : "EOL code word encountered in Black run.");
        }
        column += *run;
        FChanges.Add(column);
    }
    return column;
}

int RowDecoder::DecodeUncompressed(int column) {
    const auto addRun = [&](Colour colour, size_t length) {
        if (column >= FWidth) return;
        if (colour != FChanges.CurrentColour()) FChanges.Add(column);
        column += static_cast<int>(std::min<size_t>(length, FWidth - column));
    };
    if (FBits.Read(kEntranceBits) != kUncompressedEntrance) {
        throw EInvalidOperation("Invalid code encountered while decoding 2D group 4 compressed data.");
    }
    for (;;) {
        const size_t zeros = SkipZeros();
        if (FBits.Read(1) == 0) throw EReadError();
        const bool leaving = zeros > kAllWhiteZeros;
        const size_t whites = leaving ? zeros - kAllWhiteZeros - 1 : zeros;
        if (whites > 0) addRun(Colour::White, whites);
        if (zeros < kAllWhiteZeros) addRun(Colour::Black, 1);
        if (leaving) break;
    }
    addRun(FBits.Read(1) == 1 ? Colour::Black : Colour::White, 0);
    return column;
}

bool RowDecoder::Decode2DRow(Group group) {
    int a0 = -1;  // an imaginary white pixel before the row
    while (a0 < FWidth) {
        const ModeCode mode = PeekModeCode(FBits);
        FBits.Skip(mode.Bits);
        if (mode.Kind == Mode::Vertical) {
            a0 = FChanges.FindB1(a0) + mode.Offset;
            if (a0 < 0) throw EInvalidOperation("A fax row changes colour left of its first pixel.");
            FChanges.Add(a0);
        } else if (mode.Kind == Mode::Horizontal) {
            a0 = DecodeHorizontal(std::max(a0, 0));
        } else if (mode.Kind == Mode::Pass) {
            a0 = FChanges.FindB2(a0);
        } else if (mode.Kind == Mode::Extension && group == Group::Four) {
            a0 = DecodeUncompressed(std::max(a0, 0));
        } else {
            break;
        }
    }
    FinishRow(a0, group);
    return a0 >= FWidth;
}

void RowDecoder::FinishRow(int column, Group group) {
    // An overlong Group 3 run goes on into the rows below.
    const int limit = group == Group::Four ? FWidth : static_cast<int>(std::min<size_t>(FRest.size() * 8, kMaxColumns));
    FChanges.FinishRow(column, FRest, limit);
    FRest = FRest.subspan(FStride);
    FFirstRow = false;
}

}  // namespace

bool TEngineCCITTDecoder::DecodeT41D(MutableByteSpan buffer, std::string_view data) const {
    try {
        RowDecoder rows(data, FOptions, FWidth, FHeight, buffer);
        const bool hasEols = rows.SkipEOL();
        for (int y = 0; y < FHeight; ++y) {
            const RowEnd end = rows.Decode1DRow();
            if (end == RowEnd::EolForWhite) return false;
            // The zeros of an end-of-line code may begin in the padding. But so may those of padding and a long make-up
            // code, so only data that is known to have such codes is searched before it is aligned.
            if (hasEols && rows.SkipEOL()) continue;
            if (end == RowEnd::Complete) rows.AlignToByte();
            rows.SkipEOL();
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void TEngineCCITTDecoder::DecodeT42D(MutableByteSpan buffer, std::string_view data) const {
    RowDecoder rows(data, FOptions, FWidth, FHeight, buffer);
    for (int y = 0; y < FHeight; ++y) {
        if (rows.ReadEOLTag()) {
            rows.Decode1DRow();
        } else if (y == 0) {
            throw EInvalidOperation("First scanline must be 1D encoded.");
        } else if (!rows.Decode2DRow(Group::Three)) {
            throw EInvalidOperation("Invalid code encountered while decoding 2D group 3 compressed data.");
        }
    }
}

bool TEngineCCITTDecoder::DecodeT6(MutableByteSpan buffer, std::string_view data) const {
    const int64_t rowCount = FHeight > 0 ? int64_t{FHeight - 1} * FOptions.BitsPerComponent + 1 : FHeight;
    try {
        RowDecoder rows(data, FOptions, FWidth, rowCount, buffer);
        for (int64_t y = 0; y < rowCount; ++y) {
            if (!rows.Decode2DRow(Group::Four)) return false;
            rows.AlignToByte();
        }
        return true;
    } catch (const Exception&) {
        return false;  // a row reaches the buffer only once it is whole
    }
}

}  // namespace quorio::pdf
