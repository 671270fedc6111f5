// A matrix of complex numbers, with elimination, inversion and a file format of its own.
//
// A position is (column, row), both counted from 1. Outside the matrix a cell reads as zero and a change is ignored.
// A wrong shape throws `EMathError` and changes nothing: "Matrix Not Square." where a square one is needed, "Appliyng
// Matrix Not Same Size" for the sum and difference of two shapes, and a longer text for a product whose inner sizes
// differ.

#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/rect.h"
#include "base/stream.h"
#include "image/filters/polynomial_filter_complex.h"

namespace quorio {

enum class MatrixFill { Zero, Identity, Ascending, Descending, RandomReal, RandomComplex };

/// [row][column], from 0.
using TStringGrid = std::vector<std::vector<std::string>>;

class TMatrix {
public:
    /// All zero.
    TMatrix(int columns, int rows) { RecreateMatrix(columns, rows); }

    int ColCount() const { return FColumns; }
    int RowCount() const { return FRows; }

    Tcomplex getvalues(int x, int y) const { return Holds(x, y) ? FCells[IndexOf(x, y)] : 0; }
    void setvalues(int x, int y, Tcomplex value);

    /// When set, a real part below 1e-20 is stored as 0.
    bool CheckPrecision = false;

    // ---- Shape. A new line goes after the given one; 0 puts it first.

    void AddRow() { InsertRow(FRows); }
    void AddCOl() { InsertCol(FColumns); }
    void InsertRow(int after);
    void InsertCol(int after);
    void DeleteRow(int y);
    void DeleteCol(int x);

    /// Keeps the cells as one list, row by row, which grows at its end and shrinks at its start. Throws `ERangeError`
    /// "A matrix cannot have a negative size", and `EIntOverflow` for more cells than an `int` counts.
    void RecreateMatrix(int columns, int rows);

    // ---- Rearranging

    void Exchange(int x1, int y1, int x2, int y2);
    void ExchangeCols(int x1, int x2);
    void ExchangeRows(int y1, int y2);
    void Transposition();
    void FlipVertical();
    void FlipHorizontal();

    // ---- Filling

    void CopyFromMatrix(const TMatrix& source);

    /// These two take the source's shape, and one part of each of its cells.
    void CopyRealFromMatrix(const TMatrix& source);
    void CopyImagineFromMatrix(const TMatrix& source);

    /// The counting and random fills use the whole numbers up to the number of cells.
    void FillMatrix(MatrixFill mode);
    void FillMatrixWithValue(Tcomplex value);

    /// Row by row. Throws `ERangeError` unless there is one value for each cell.
    void FillMatrixFromArray(std::span<const Tcomplex> values);
    void FillMatrixFromArrayE(std::span<const double> values);

    /// Makes `part` the block from (x, y) to (x1, y1), if that lies in the matrix.
    void TakeMatrixPart(int x, int y, int x1, int y1, TMatrix& part) const;
    void PlaceMatrixPart(const TMatrix& part, int x, int y);

    // ---- Arithmetic

    void AddMatrix(const TMatrix& other);
    void SubMatrix(const TMatrix& other);
    TMatrix MulMatrix(const TMatrix& right) const;
    void MulMatrixPerComplex(Tcomplex factor);
    /// Throws `EDivByZero` for a divisor of 0.
    void DivMatrixPerComplex(Tcomplex divisor);
    void InvertSign() { MulMatrixPerComplex(-1); }

    /// Turns columns `first` and `second` into each other by an angle in radians, and then those two rows.
    void RotateMatrix(double angle, int first, int second);

    // ---- Elimination

    /// Clears the cells below the diagonal, and tells how many lines it exchanged on the way. A matrix with more rows
    /// than columns stays. Both throw `EDivByZero` for a pivot that is zero.
    int LowTriangulation();
    void HighTriangulation();

    /// Throws `EMathError` for a singular matrix.
    void InvertMatrix();

    Tcomplex Determinant() const;

    // ---- Measures

    /// The trace.
    Tcomplex FootStep() const;

    /// The square root of the sum of the cells' absolute values.
    double Norma() const;

    struct Item {
        TPoint Place;  ///< column and row
        Tcomplex Value;
    };
    /// The first cell off the diagonal whose absolute value beats that of cell (1, 1) and of every cell before it;
    /// none when no cell off the diagonal is larger than cell (1, 1).
    std::optional<Item> MaxModuleNonDiagonalItem() const;

    // ---- Files and text. A load replaces the matrix only when the whole of it was read; it throws `Exception` "Wrong
    // signature of matrix", "Wrong header of matrix" or "Version of file not supported", and `EReadError` for data that
    // ends early. The files throw `EOSError` when they cannot be opened or written.

    void SaveToStream(Stream& stream) const;
    void LoadFromStream(Stream& stream);
    void SaveToFile(const std::string& fileName) const;
    void LoadFromFile(const std::string& fileName);

    /// Writes the cells from column x and row y of the grid on, and makes the grid end with them.
    void FillGridWithMatrix(TStringGrid& grid, size_t x, size_t y) const;

private:
    bool Holds(int x, int y) const { return x >= 1 && y >= 1 && x <= FColumns && y <= FRows; }
    size_t IndexOf(int x, int y) const { return static_cast<size_t>(y - 1) * FColumns + (x - 1); }

    /// Becomes the matrix of that shape whose cells are `valueAt(x, y)`, which may read the present ones.
    template <class ValueAt>
    void Rebuild(int columns, int rows, ValueAt valueAt);

    void RequireSquare() const;
    void RequireSameSize(const TMatrix& other) const;

    /// Subtracts as much of the pivot's row from row y as clears the pivot's column there.
    void Eliminate(int pivot, int y, int firstColumn);

    /// The row, from the pivot's down, whose cell in the pivot's column has the largest real part, the first of equals;
    /// failing that, the first whose cell there is not zero.
    int PivotRow(int pivot) const;

    int FColumns = 0;
    int FRows = 0;
    std::vector<Tcomplex> FCells;
};

}  // namespace quorio
