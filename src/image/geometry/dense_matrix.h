// A small matrix of doubles, with what it takes to fit a polynomial by least squares.
//
// Every operation gives a new matrix. An index outside the matrix throws `ERangeError`, as does a negative size or
// a list of fewer elements than the matrix has; a size of more elements than an `int` counts throws `EIntOverflow`.
// Shapes that do not fit throw `Exception`, with the texts given below.

#pragma once

#include <span>
#include <vector>

namespace quorio {

class TDenseMatrix {
public:
    /// The elements are given row by row; without any, all are 0.
    TDenseMatrix(int rows, int cols, std::span<const double> elements = {});

    int Rows() const { return FRows; }
    int Cols() const { return FCols; }

    double GetElement(int i, int j) const { return FElems[IndexOf(i, j)]; }
    void SetElement(int i, int j, double value) { FElems[IndexOf(i, j)] = value; }

    TDenseMatrix Duplicate() const { return *this; }
    TDenseMatrix Transp() const;
    TDenseMatrix RealMult(double factor) const;
    /// "MMult: Wrong dimensions".
    TDenseMatrix Mult(const TDenseMatrix& other) const;

    /// The ends are not included. "MSubMatrix: Wrong section" for a reversed section, `ERangeError` for one beyond
    /// the matrix.
    TDenseMatrix SubMatrix(int firstRow, int endRow, int firstCol, int endCol) const;

    /// With the other's rows below. "RowConcat: Wrong dimensions".
    TDenseMatrix RowConcat(const TDenseMatrix& other) const;

    /// The identity less this matrix, which need not be square.
    TDenseMatrix IMinus() const;

    /// The squared length of a single row or column. "Norm2: Matrix not vector".
    double Norm2() const;

    /// The Moore-Penrose inverse, by Greville's method. Times b, it gives the shortest x that brings this matrix times
    /// x closest to b, so it exists even when columns depend on each other.
    TDenseMatrix PseudoInv() const;

private:
    size_t IndexOf(int i, int j) const;

    int FRows;
    int FCols;
    std::vector<double> FElems;
};

}  // namespace quorio
