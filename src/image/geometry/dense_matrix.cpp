/*
 * Does the matrix arithmetic for least squares, with the pseudo-inverse as its goal. Sums,
 * products and sections are built by one helper that asks a function for each element, so the
 * operands stay as they are. `PseudoInv` starts from the first column and lets `ExtendInverse` add
 * the others one at a time, each step needing the inverse from the step before.
 */
#include "image/geometry/dense_matrix.h"

#include <algorithm>
#include <numeric>

#include "base/errors.h"
#include "base/numbers.h"

namespace quorio {
namespace {

constexpr double kNegligible = 1e-7;

template <class Element>
TDenseMatrix MatrixOf(int rows, int cols, Element elementAt) {
    TDenseMatrix matrix(rows, cols);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) matrix.SetElement(i, j, elementAt(i, j));
    }
    return matrix;
}

/// The pseudo-inverse of `known` with one more column, from that of `known` alone.
TDenseMatrix ExtendInverse(const TDenseMatrix& known, const TDenseMatrix& inverse, const TDenseMatrix& column) {
    // This is the part of the column that the known ones cannot express: `known` times `inverse`
    // projects onto their span, and the identity less that leaves the remainder.
    TDenseMatrix novelty = known.Mult(inverse).IMinus().Mult(column);
    double norm = novelty.Norm2();
    if (norm < kNegligible) {  // The column depends on the known ones.
        // Without a remainder, the weight is shared with the known columns. For the matrix (1 1),
        // the known part is 1 with inverse 1: `novelty` becomes 1, `norm` 1 + 1 = 2 and the last
        // row 0.5, and the return statement cuts the first row to 0.5 as well.
        novelty = inverse.Transp().Mult(inverse).Mult(column);
        norm = 1 + inverse.Mult(column).Norm2();
    }
    const TDenseMatrix lastRow = novelty.RealMult(1 / norm).Transp();
    return inverse.Mult(column.Mult(lastRow).IMinus()).RowConcat(lastRow);
}

}  // namespace

TDenseMatrix::TDenseMatrix(int rows, int cols, std::span<const double> elements) : FRows(rows), FCols(cols) {
    // Signs are checked before the product, since -2 by -3 would pass for 6 elements.
    if (rows < 0 || cols < 0) throw ERangeError();
    FElems.resize(CheckedMul(rows, cols));
    if (elements.empty()) return;
    if (elements.size() < FElems.size()) throw ERangeError();
    std::copy_n(elements.begin(), FElems.size(), FElems.begin());
}

size_t TDenseMatrix::IndexOf(int i, int j) const {
    // Both indices are checked, as a column beyond the end would otherwise land in the next row.
    if (i < 0 || i >= FRows || j < 0 || j >= FCols) throw ERangeError();
    return static_cast<size_t>(i) * FCols + j;
}

TDenseMatrix TDenseMatrix::Transp() const {
    return MatrixOf(FCols, FRows, [&](int i, int j) { return GetElement(j, i); });
}

TDenseMatrix TDenseMatrix::RealMult(double factor) const {
    return MatrixOf(FRows, FCols, [&](int i, int j) { return GetElement(i, j) * factor; });
}

TDenseMatrix TDenseMatrix::Mult(const TDenseMatrix& other) const {
    if (FCols != other.FRows) throw Exception("MMult: Wrong dimensions");
    return MatrixOf(FRows, other.FCols, [&](int i, int j) {
        double sum = 0;
        for (int k = 0; k < FCols; ++k) sum += GetElement(i, k) * other.GetElement(k, j);
        return sum;
    });
}

TDenseMatrix TDenseMatrix::SubMatrix(int firstRow, int endRow, int firstCol, int endCol) const {
    if (endRow < firstRow || endCol < firstCol) throw Exception("MSubMatrix: Wrong section");
    if (firstRow < 0 || firstCol < 0 || endRow > FRows || endCol > FCols) throw ERangeError();
    return MatrixOf(endRow - firstRow, endCol - firstCol,
                    [&](int i, int j) { return GetElement(firstRow + i, firstCol + j); });
}

TDenseMatrix TDenseMatrix::RowConcat(const TDenseMatrix& other) const {
    if (FCols != other.FCols) throw Exception("RowConcat: Wrong dimensions");
    return MatrixOf(CheckedAdd(FRows, other.FRows), FCols,
                    [&](int i, int j) { return i < FRows ? GetElement(i, j) : other.GetElement(i - FRows, j); });
}

TDenseMatrix TDenseMatrix::IMinus() const {
    return MatrixOf(FRows, FCols, [&](int i, int j) { return (i == j ? 1 : 0) - GetElement(i, j); });
}

double TDenseMatrix::Norm2() const {
    if (FRows != 1 && FCols != 1) throw Exception("Norm2: Matrix not vector");
    return std::inner_product(FElems.begin(), FElems.end(), FElems.begin(), 0.0);
}

TDenseMatrix TDenseMatrix::PseudoInv() const {
    if (FCols == 0) return Transp();
    const TDenseMatrix first = SubMatrix(0, FRows, 0, 1);
    const double norm = first.Norm2();
    // The inverse of a zero column is a zero row, which the factor 1 gives without dividing by 0.
    TDenseMatrix inverse = first.Transp().RealMult(norm < kNegligible ? 1 : 1 / norm);
    for (int col = 1; col < FCols; ++col) {
        inverse = ExtendInverse(SubMatrix(0, FRows, 0, col), inverse, SubMatrix(0, FRows, col, col + 1));
    }
    return inverse;
}

}  // namespace quorio
