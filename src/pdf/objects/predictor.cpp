#include "pdf/objects/predictor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "base/limits.h"
#include "base/numbers.h"
#include "pdf/objects/dictionary.h"

namespace quorio::pdf {
namespace {

constexpr size_t kBitsPerByte = 8;
constexpr int kWordBits = 16;

enum class PngFilter : uint8_t { None, Sub, Up, Average, Paeth };

struct RowLayout {
    /// At least 1. A pixel that ends within a byte takes the whole byte, as in PNG: the Sub, Average and Paeth steps
    /// reach back by whole pixels, so 5 colours of 4 bits reach 3 bytes back, not 2.
    size_t PixelBytes = 0;
    size_t RowBytes = 0;
};

std::optional<RowLayout> LayoutOf(const TPDFPredictorParms& parms) {
    if (parms.Colors < 1 || parms.BitsPerComponent < 1 || parms.Columns < 1) return std::nullopt;
    constexpr size_t kMaxRowBits = std::numeric_limits<int32_t>::max() * kBitsPerByte;
    const size_t pixelBits = static_cast<size_t>(parms.Colors) * static_cast<size_t>(parms.BitsPerComponent);
    const auto columns = static_cast<size_t>(parms.Columns);
    if (pixelBits > kMaxRowBits / columns) return std::nullopt;
    return RowLayout{CeilDiv(pixelBits, kBitsPerByte), CeilDiv(pixelBits * columns, kBitsPerByte)};
}

/// Far wider than the row of any real picture, and still a small allocation.
constexpr size_t kMostPaddedLoneRow = size_t{1} << 24;

/// A lone row is padded too, unless a few bytes claim a row wider than any picture has: padding then would let a
/// stream of bytes decode to a gigabyte of zeros.
void PadLastRow(std::string& data, size_t rowBytes) {
    if (data.empty()) return;
    const size_t size = CeilDiv(data.size(), rowBytes) * rowBytes;
    if (data.size() < rowBytes && size > kMostPaddedLoneRow) return;
    CheckDecodedSize(size);
    data.resize(size);
}

int Paeth(int left, int above, int aboveLeft) {
    const int fromLeft = std::abs(above - aboveLeft);
    const int fromAbove = std::abs(left - aboveLeft);
    const int fromAboveLeft = std::abs(left + above - 2 * aboveLeft);
    const int nearerOfUpper = fromAbove <= fromAboveLeft ? above : aboveLeft;
    return fromLeft <= std::min(fromAbove, fromAboveLeft) ? left : nearerOfUpper;
}

/// Adds to each byte what `predict` makes of its neighbours; those left of the row count as 0.
template <class Prediction>
void AddPredictions(MutableByteSpan row, ByteSpan above, size_t step, Prediction predict) {
    const size_t firstPixel = std::min(step, row.size());
    for (size_t i = 0; i < firstPixel; ++i) row[i] += predict(0, above[i], 0);
    for (size_t i = firstPixel; i < row.size(); ++i) row[i] += predict(row[i - step], above[i], above[i - step]);
}

void UndoPngRow(PngFilter filter, MutableByteSpan row, ByteSpan above, size_t step) {
    switch (filter) {
        case PngFilter::Sub: return AddPredictions(row, above, step, [](int left, int, int) { return left; });
        case PngFilter::Up: return AddPredictions(row, above, step, [](int, int upper, int) { return upper; });
        case PngFilter::Average:
            return AddPredictions(row, above, step, [](int left, int upper, int) { return (left + upper) / 2; });
        case PngFilter::Paeth:
            return AddPredictions(row, above, step,
                                  [](int left, int upper, int corner) { return Paeth(left, upper, corner); });
        default: return;
    }
}

/// Works in place: each row moves forward over the filter bytes before it.
void UndoPngPredictor(std::string& data, const RowLayout& layout) {
    const MutableByteSpan bytes = AsMutableBytes(data);
    const std::vector<uint8_t> zeros(std::min(layout.RowBytes, bytes.size()));
    ByteSpan above = zeros;
    size_t written = 0;
    for (size_t read = 0; read < bytes.size(); read += layout.RowBytes + 1) {
        const auto filter = static_cast<PngFilter>(bytes[read]);
        const MutableByteSpan row = bytes.subspan(written, std::min(layout.RowBytes, bytes.size() - read - 1));
        std::memmove(row.data(), bytes.data() + read + 1, row.size());
        UndoPngRow(filter, row, above, layout.PixelBytes);
        above = row;
        written += row.size();
    }
    data.resize(written);
}

void UndoTiffWords(MutableByteSpan row, size_t step) {
    for (size_t i = step; i + 1 < row.size(); i += 2) {
        const int lowSum = row[i + 1] + row[i + 1 - step];
        row[i + 1] = static_cast<uint8_t>(lowSum);
        row[i] += row[i - step] + (lowSum >> kBitsPerByte);
    }
}

/// For samples of 1, 2 and 4 bits.
void UndoTiffPacked(MutableByteSpan row, const TPDFPredictorParms& parms) {
    const auto bits = static_cast<size_t>(parms.BitsPerComponent);
    const size_t pixelBits = bits * static_cast<size_t>(parms.Colors);
    const size_t rowBits = pixelBits * static_cast<size_t>(parms.Columns);
    const unsigned mask = (1U << bits) - 1;
    const auto shiftAt = [&](size_t bit) { return kBitsPerByte - bits - bit % kBitsPerByte; };
    const auto sampleAt = [&](size_t bit) { return row[bit / kBitsPerByte] >> shiftAt(bit) & mask; };
    for (size_t bit = pixelBits; bit < rowBits; bit += bits) {
        const unsigned sum = (sampleAt(bit) + sampleAt(bit - pixelBits)) & mask;
        row[bit / kBitsPerByte] ^= (sampleAt(bit) ^ sum) << shiftAt(bit);
    }
}

/// Depths that PDF does not know are left as they are.
void UndoTiffPredictor(std::string& data, const TPDFPredictorParms& parms, const RowLayout& layout) {
    const MutableByteSpan bytes = AsMutableBytes(data);
    for (size_t start = 0; start + layout.RowBytes <= bytes.size(); start += layout.RowBytes) {
        const MutableByteSpan row = bytes.subspan(start, layout.RowBytes);
        if (parms.BitsPerComponent == kBitsPerByte) {
            UndoPngRow(PngFilter::Sub, row, row, layout.PixelBytes);
        } else if (parms.BitsPerComponent == kWordBits) {
            UndoTiffWords(row, layout.PixelBytes);
        } else if (kBitsPerByte % parms.BitsPerComponent == 0) {
            UndoTiffPacked(row, parms);
        }
    }
}

}  // namespace

void CheckDecodedSize(size_t size) {
    if (size > kMaxStreamBytes) throw ELimitError("A stream is too large when it is decoded");
}

TPDFPredictorParms ReadPredictorParms(const TPDFDictionary* decodeParms) {
    const TPDFPredictorParms defaults;
    if (decodeParms == nullptr) return defaults;
    return {.Predictor = decodeParms->IntValue("Predictor", defaults.Predictor),
            .Colors = decodeParms->IntValue("Colors", defaults.Colors),
            .BitsPerComponent = decodeParms->IntValue("BitsPerComponent", defaults.BitsPerComponent),
            .Columns = decodeParms->IntValue("Columns", defaults.Columns)};
}

std::string UndoPredictor(std::string data, const TPDFPredictorParms& parms, ShortRow shortRow) {
    if (parms.Predictor <= kNoPredictor) return data;
    const bool isPng = parms.Predictor >= kPngPredictor;
    // The values between the TIFF and the PNG predictors name no prediction: their rows are only made whole.
    const bool predicts = isPng || parms.Predictor == kTiffPredictor;
    const std::optional<RowLayout> layout = LayoutOf(parms);
    if (!layout) return predicts ? std::string() : data;

    if (shortRow == ShortRow::Pad) PadLastRow(data, layout->RowBytes + (isPng ? 1 : 0));
    if (isPng) {
        UndoPngPredictor(data, *layout);
    } else if (predicts) {
        UndoTiffPredictor(data, parms, *layout);
    }
    return data;
}

}  // namespace quorio::pdf
