// Predictors (ISO 32000, 7.4.4.4). Rows of samples compress better when each sample is stored as its difference
// from a neighbour. The TIFF predictor always takes the neighbour to the left; the PNG predictors choose one for
// each row and name it in a byte before the row. Flate and LZW data may use either.

#pragma once

#include <cstddef>
#include <string>

namespace quorio::pdf {

class TPDFDictionary;

/// Throws ELimitError when a filter is about to produce more than a stream may hold.
void CheckDecodedSize(size_t size);

inline constexpr int kNoPredictor = 1;
inline constexpr int kTiffPredictor = 2;
/// This value and every higher one stand for the PNG predictors.
inline constexpr int kPngPredictor = 10;

struct TPDFPredictorParms {
    int Predictor = kNoPredictor;
    int Colors = 1;
    int BitsPerComponent = 8;
    int Columns = 1;
};

/// The values of a /DecodeParms dictionary, which may be null. References are followed through the store.
TPDFPredictorParms ReadPredictorParms(const TPDFDictionary* decodeParms);

/// What becomes of a last row that the data does not fill.
enum class ShortRow {
    /// It is filled up with zeros, even when it is the only row, unless that row is wider than any picture has.
    Pad,
    /// It keeps its length, and the TIFF predictor leaves it alone.
    Keep,
};

/// The samples that `data` stands for, at their own depth. Empty when the predictor's row layout is impossible.
/// Throws `ELimitError`, as CheckDecodedSize does, when padding the last row would make more than a stream may hold.
std::string UndoPredictor(std::string data, const TPDFPredictorParms& parms, ShortRow shortRow = ShortRow::Pad);

}  // namespace quorio::pdf
