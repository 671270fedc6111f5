/*
 * Implements a matrix of complex numbers, addressed by column and then row, both from 1. Most
 * operations describe each new cell by a function and let one routine build a fresh matrix from
 * it, which then replaces the old one; exchanges, rotation and elimination instead change cells in
 * place. Triangulation serves the determinant, which runs it on a copy, while inversion does its
 * own elimination on a matrix of double width. Saving and loading share one binary layout, so the
 * two must change together.
 */
#include "image/filters/polynomial_filter_matrix.h"

#include <bit>
#include <cmath>
#include <random>
#include <utility>

#include "base/byte_reader.h"
#include "base/files.h"
#include "base/numbers.h"

namespace quorio {
namespace {

// Real parts smaller than this become 0 while `CheckPrecision` is on; imaginary parts are not
// tested.
constexpr double kSmallestKept = 1e-20;

constexpr std::string_view kSignature = "\3MME";
constexpr uint16_t kHeaderMark = 9554;
constexpr uint16_t kFileVersion = 257;
// Signature 4, mark 2, version 2, and two sizes of 4 bytes each.
constexpr size_t kHeaderSize = 16;
// Two doubles, the real part and the imaginary part.
constexpr int kCellSize = 16;

}  // namespace

// Calls `valueAt` once for each cell, row by row from the left, an order that `LoadFromStream`
// depends on. The old cells stay in place until the final move, so `valueAt` may read them, and an
// exception from it leaves the matrix as it was.
template <class ValueAt>
void TMatrix::Rebuild(int columns, int rows, ValueAt valueAt) {
    TMatrix rebuilt(columns, rows);
    // The move replaces the flag along with the cells, so without this line each operation would
    // lose the setting.
    rebuilt.CheckPrecision = CheckPrecision;
    // Without columns there is nothing to compute, and the test saves walking through up to two
    // billion empty rows.
    for (int y = 1; y <= rows && columns > 0; ++y) {
        for (int x = 1; x <= columns; ++x) rebuilt.setvalues(x, y, valueAt(x, y));
    }
    *this = std::move(rebuilt);
}

void TMatrix::setvalues(int x, int y, Tcomplex value) {
    if (CheckPrecision && std::abs(value.real()) < kSmallestKept) value.real(0);
    // A write outside the matrix is ignored. Comparing with 0.0 also matches negative zeros, so a
    // cell whose parts are both zero is stored as plain zero.
    if (Holds(x, y)) FCells[IndexOf(x, y)] = value == 0.0 ? 0 : value;
}

// An `after` of 0 puts the row of zeros on top, and one equal to the row count puts it at the end.
// With `after` = 1, new row 3 reads old row 2.
void TMatrix::InsertRow(int after) {
    if (after < 0 || after > FRows) return;
    Rebuild(FColumns, FRows + 1, [&](int x, int y) { return y == after + 1 ? 0 : getvalues(x, y - (y > after)); });
}

void TMatrix::DeleteRow(int y) {
    if (y < 1 || y > FRows) return;
    Rebuild(FColumns, FRows - 1, [&](int x, int row) { return getvalues(x, row + (row >= y)); });
}

// Columns are handled as rows of the transposed matrix. A position out of range changes nothing,
// because the second transposition undoes the first.
void TMatrix::InsertCol(int after) {
    Transposition();
    InsertRow(after);
    Transposition();
}

void TMatrix::DeleteCol(int x) {
    Transposition();
    DeleteRow(x);
    Transposition();
}

// Cells are kept as one flat sequence, not by their coordinates. Shrinking drops cells from the
// front, so 1, 2, 3, 4 cut to two cells leaves 3, 4; growing appends zeros. Both size checks come
// before any change.
void TMatrix::RecreateMatrix(int columns, int rows) {
    if (columns < 0 || rows < 0) throw ERangeError("A matrix cannot have a negative size");
    const int count = CheckedMul(columns, rows);
    if (count < std::ssize(FCells)) FCells.erase(FCells.begin(), FCells.end() - count);
    FCells.resize(count);
    FColumns = columns;
    FRows = rows;
}

// Does nothing if either place is outside, so exchanging with a row or column that does not exist
// has no effect.
void TMatrix::Exchange(int x1, int y1, int x2, int y2) {
    if (Holds(x1, y1) && Holds(x2, y2)) std::swap(FCells[IndexOf(x1, y1)], FCells[IndexOf(x2, y2)]);
}

void TMatrix::ExchangeCols(int x1, int x2) {
    for (int y = 1; y <= FRows; ++y) Exchange(x1, y, x2, y);
}

void TMatrix::ExchangeRows(int y1, int y2) {
    for (int x = 1; x <= FColumns; ++x) Exchange(x, y1, x, y2);
}

void TMatrix::Transposition() {
    Rebuild(FRows, FColumns, [&](int x, int y) { return getvalues(y, x); });
}

void TMatrix::FlipVertical() {
    // Stops at half the rows, since going on would swap them back: of five rows, 1 and 5 then 2
    // and 4 change places, and 3 stays.
    for (int y = 1; y <= FRows / 2; ++y) ExchangeRows(y, FRows + 1 - y);
}

void TMatrix::FlipHorizontal() {
    for (int x = 1; x <= FColumns / 2; ++x) ExchangeCols(x, FColumns + 1 - x);
}

// Unlike an assignment, this keeps the target's own `CheckPrecision`, which is then applied to the
// copied values.
void TMatrix::CopyFromMatrix(const TMatrix& source) {
    Rebuild(source.FColumns, source.FRows, [&](int x, int y) { return source.getvalues(x, y); });
}

void TMatrix::CopyRealFromMatrix(const TMatrix& source) {
    // Gives the matrix the source's size first, so that it has an imaginary part for each cell. If
    // the size changes, those parts may end up at other coordinates.
    RecreateMatrix(source.FColumns, source.FRows);
    Rebuild(FColumns, FRows,
            [&](int x, int y) { return Tcomplex(source.getvalues(x, y).real(), getvalues(x, y).imag()); });
}

void TMatrix::CopyImagineFromMatrix(const TMatrix& source) {
    RecreateMatrix(source.FColumns, source.FRows);
    Rebuild(FColumns, FRows,
            [&](int x, int y) { return Tcomplex(getvalues(x, y).real(), source.getvalues(x, y).imag()); });
}

void TMatrix::FillMatrix(MatrixFill mode) {
    std::minstd_rand generator(std::random_device{}());
    // Whole numbers from 0 to one less than the cell count. An empty matrix never gets here, so
    // there is no division by zero.
    const auto random = [&] { return static_cast<double>(generator() % FCells.size()); };
    Rebuild(FColumns, FRows, [&](int x, int y) -> Tcomplex {
        switch (mode) {
            case MatrixFill::Zero: return 0;
            case MatrixFill::Identity: return x == y ? 1 : 0;
            case MatrixFill::Ascending: return static_cast<double>(IndexOf(x, y) + 1);
            case MatrixFill::Descending: return static_cast<double>(FCells.size() - IndexOf(x, y));
            case MatrixFill::RandomReal: return random();
            case MatrixFill::RandomComplex: return {random(), random()};
        }
        return getvalues(x, y);
    });
}

void TMatrix::FillMatrixWithValue(Tcomplex value) {
    Rebuild(FColumns, FRows, [&](int /*x*/, int /*y*/) { return value; });
}

void TMatrix::FillMatrixFromArray(std::span<const Tcomplex> values) {
    // The count must match exactly; too many values throw as well.
    if (values.size() != FCells.size()) throw ERangeError("Comes Short elements in array.");
    Rebuild(FColumns, FRows, [&](int x, int y) { return values[IndexOf(x, y)]; });
}

void TMatrix::FillMatrixFromArrayE(std::span<const double> values) {
    FillMatrixFromArray(std::vector<Tcomplex>(values.begin(), values.end()));
}

// Both corners belong to the part: (2, 2) to (3, 4) gives 2 columns and 3 rows. Corners outside
// the matrix or in the wrong order leave `part` untouched.
void TMatrix::TakeMatrixPart(int x, int y, int x1, int y1, TMatrix& part) const {
    if (!Holds(x, y) || !Holds(x1, y1) || x1 < x || y1 < y) return;
    part.Rebuild(x1 - x + 1, y1 - y + 1, [&](int column, int row) { return getvalues(x + column - 1, y + row - 1); });
}

// The part's first cell lands on (x, y): with `x` = 3, column 3 reads the part's column 1.
// Whatever hangs over the edge is cut off.
void TMatrix::PlaceMatrixPart(const TMatrix& part, int x, int y) {
    Rebuild(FColumns, FRows, [&](int column, int row) {
        const TPoint inPart{CheckedSub(column + 1, x), CheckedSub(row + 1, y)};
        return part.Holds(inPart.X, inPart.Y) ? part.getvalues(inPart.X, inPart.Y) : getvalues(column, row);
    });
}

void TMatrix::AddMatrix(const TMatrix& other) {
    RequireSameSize(other);
    Rebuild(FColumns, FRows, [&](int x, int y) { return getvalues(x, y) + other.getvalues(x, y); });
}

void TMatrix::SubMatrix(const TMatrix& other) {
    RequireSameSize(other);
    Rebuild(FColumns, FRows, [&](int x, int y) { return getvalues(x, y) - other.getvalues(x, y); });
}

TMatrix TMatrix::MulMatrix(const TMatrix& right) const {
    if (FColumns != right.FRows) {
        throw EMathError(
            "Operation can't complete because first matrix column count not equal second matrix row count.");
    }
    // The product starts as a new matrix, so it takes neither operand's `CheckPrecision`.
    TMatrix product(0, 0);
    product.Rebuild(right.FColumns, FRows, [&](int x, int y) {
        Tcomplex sum;
        for (int i = 1; i <= FColumns; ++i) sum += getvalues(i, y) * right.getvalues(x, i);
        return sum;
    });
    return product;
}

void TMatrix::MulMatrixPerComplex(Tcomplex factor) {
    Rebuild(FColumns, FRows, [&](int x, int y) { return getvalues(x, y) * factor; });
}

void TMatrix::DivMatrixPerComplex(Tcomplex divisor) {
    // Tested here as well as in `DivComplex`, which an empty matrix would never call.
    if (divisor == 0.0) throw EDivByZero("Evaluting Can't Complete Because Deviding By Zero");
    Rebuild(FColumns, FRows, [&](int x, int y) { return DivComplex(getvalues(x, y), divisor); });
}

// The first pass turns two columns into each other and the second does the same to the two rows,
// as columns of the transposed matrix. The transposition after each pass restores the orientation
// at the end.
void TMatrix::RotateMatrix(double angle, int first, int second) {
    for (int pass = 0; pass < 2; ++pass, Transposition()) {
        for (int y = 1; y <= FRows; ++y) {
            const Tcomplex a = getvalues(first, y);
            const Tcomplex b = getvalues(second, y);
            setvalues(first, y, a * std::cos(angle) - b * std::sin(angle));
            setvalues(second, y, a * std::sin(angle) + b * std::cos(angle));
        }
    }
}

// Adds a multiple of the pivot row that brings row `y` to zero in the pivot column: with a pivot
// of 2 and a cell of 6 the factor is -3. The factor is taken before the loop, which overwrites
// that cell. A pivot of 0 throws `EDivByZero`.
void TMatrix::Eliminate(int pivot, int y, int firstColumn) {
    const Tcomplex factor = DivComplex(-getvalues(pivot, y), getvalues(pivot, pivot));
    for (int x = firstColumn; x <= FColumns; ++x) setvalues(x, y, getvalues(x, pivot) * factor + getvalues(x, y));
}

// Picks the row, from the pivot down, with the largest real part in size, which keeps rounding
// errors small.
int TMatrix::PivotRow(int pivot) const {
    int chosen = pivot;
    for (int y = pivot + 1; y <= FRows; ++y) {
        if (std::abs(getvalues(pivot, y).real()) > std::abs(getvalues(pivot, chosen).real())) chosen = y;
    }
    // Runs only if all those real parts are 0, and then looks for a cell with an imaginary part.
    // If there is none, the chosen cell is 0, which the caller has to test.
    for (int y = pivot + 1; y <= FRows && getvalues(pivot, chosen) == 0.0; ++y) chosen = y;
    return chosen;
}

// Clears the cells below the diagonal and returns the number of exchanges, each of which flips the
// determinant's sign. A matrix with fewer columns than rows is left alone.
int TMatrix::LowTriangulation() {
    int exchanges = 0;
    for (int pivot = 1; pivot < FRows && FColumns >= FRows; ++pivot) {
        int usable = pivot;
        while (usable <= FRows && getvalues(pivot, usable) == 0.0) ++usable;
        // A column with no usable cell gives way to the next one. If the pivot is still 0,
        // `Eliminate` throws.
        usable <= FRows ? ExchangeRows(pivot, usable) : ExchangeCols(pivot, pivot + 1);
        exchanges += usable != pivot;
        for (int y = pivot + 1; y <= FRows; ++y) Eliminate(pivot, y, pivot);
    }
    return exchanges;
}

// Clears the cells above the diagonal, from the last row up, without exchanging rows, so a 0 on
// the diagonal throws as soon as it is needed. The loop covers whole rows because cells left of
// the pivot may hold values.
void TMatrix::HighTriangulation() {
    for (int pivot = FRows; pivot > 1; --pivot) {
        for (int y = pivot - 1; y >= 1; --y) Eliminate(pivot, y, 1);
    }
}

// The steps that turn the left half into the identity turn the right half, which starts as one, into the inverse.
// The left half is only ever read on and right of the diagonal, so that is all that the steps keep up to date.
void TMatrix::InvertMatrix() {
    RequireSquare();
    const int size = FRows;
    const int last = 2 * size;
    TMatrix wide = *this;
    // In the right half, cells off its diagonal rely on `getvalues` giving 0 outside the matrix.
    wide.Rebuild(last, size, [&](int x, int y) { return x == size + y ? 1 : getvalues(x, y); });

    for (int pivot = 1; pivot <= size; ++pivot) {
        wide.ExchangeRows(pivot, wide.PivotRow(pivot));
        const Tcomplex divisor = wide.getvalues(pivot, pivot);
        // The work is done on a copy, so a singular matrix stays as it was.
        if (divisor == 0.0) throw EMathError("The matrix is singular");
        for (int x = pivot + 1; x <= last; ++x) wide.setvalues(x, pivot, DivComplex(wide.getvalues(x, pivot), divisor));
        for (int y = pivot + 1; y <= size; ++y) {
            const Tcomplex factor = wide.getvalues(pivot, y);
            for (int x = pivot + 1; x <= last; ++x)
                wide.setvalues(x, y, wide.getvalues(x, y) - factor * wide.getvalues(x, pivot));
        }
    }
    // Substitutes back from the last row but one upwards, using the finished rows below. For the
    // rows (2 1) and (4 3), the right half holds (0 0.25) and (-2 1) at this point; taking 0.75
    // times the second from the first gives (1.5 -0.5).
    for (int x = size + 1; x <= last; ++x) {
        for (int y = size - 1; y >= 1; --y) {
            for (int k = y + 1; k <= size; ++k)
                wide.setvalues(x, y, wide.getvalues(x, y) - wide.getvalues(k, y) * wide.getvalues(x, k));
        }
    }
    Rebuild(size, size, [&](int x, int y) { return wide.getvalues(size + x, y); });
}

// The product of the triangle's diagonal, negated for an odd number of exchanges: the rows (0 1)
// and (1 0) need one exchange, so 1 * 1 becomes -1. An empty matrix gives 1.
Tcomplex TMatrix::Determinant() const {
    RequireSquare();
    TMatrix triangle = *this;
    int exchanges = 0;
    try {
        exchanges = triangle.LowTriangulation();
    } catch (const EDivByZero&) {
        return 0;  // a column without a pivot, so the columns are dependent
    }
    Tcomplex product = 1;
    for (int i = 1; i <= FRows; ++i) product *= triangle.getvalues(i, i);
    return exchanges % 2 == 0 ? product : -product;
}

Tcomplex TMatrix::FootStep() const {
    RequireSquare();
    Tcomplex sum;
    for (int i = 1; i <= FRows; ++i) sum += getvalues(i, i);
    return sum;
}

double TMatrix::Norma() const {
    double sum = 0;
    for (const Tcomplex cell : FCells) sum += ModuleComplex(cell);
    return std::sqrt(sum);
}

// The search starts from the modulus of cell (1, 1), so the result is empty unless a cell off the
// diagonal exceeds it. Among equals the first in row order wins.
std::optional<TMatrix::Item> TMatrix::MaxModuleNonDiagonalItem() const {
    std::optional<Item> largest;
    double module = ModuleComplex(getvalues(1, 1));
    for (int y = 1; y <= FRows; ++y) {
        for (int x = 1; x <= FColumns; ++x) {
            if (x == y || ModuleComplex(getvalues(x, y)) <= module) continue;
            module = ModuleComplex(getvalues(x, y));
            largest = Item{{x, y}, getvalues(x, y)};
        }
    }
    return largest;
}

void TMatrix::SaveToStream(Stream& stream) const {
    std::string bytes(kSignature);
    AppendU16LE(bytes, kHeaderMark);
    AppendU16LE(bytes, kFileVersion);
    AppendU32LE(bytes, FColumns);
    AppendU32LE(bytes, FRows);
    for (const Tcomplex cell : FCells) {
        // The bit patterns are stored, so values come back exactly. A matrix of 2 by 3 takes 16 +
        // 6 * 16 = 112 bytes.
        for (const double part : {cell.real(), cell.imag()})
            AppendLE(bytes, std::bit_cast<uint64_t>(part), sizeof part);
    }
    stream.Write(bytes);
}

void TMatrix::LoadFromStream(Stream& stream) {
    const std::string headerBytes = stream.ReadUpTo(kHeaderSize);
    ByteReader header(headerBytes);
    if (header.TakeUpTo(kSignature.size()) != kSignature) throw Exception("Wrong signature of matrix");
    if (header.U16LE() != kHeaderMark) throw Exception("Wrong header of matrix");
    if (header.U16LE() != kFileVersion) throw Exception("Version of file not supported");
    const int columns = header.S32LE();
    const int rows = header.S32LE();
    // Checks the sizes against what the stream still holds before reading or allocating. The
    // product is taken in 64 bits and the remainder divided, since multiplying by the cell size
    // first could overflow.
    if (columns < 0 || rows < 0 || int64_t{columns} * rows > stream.Remaining() / kCellSize) throw EReadError();

    const std::string cellBytes = stream.ReadUpTo(int64_t{columns} * rows * kCellSize);
    ByteReader cells(cellBytes);
    const auto part = [&] { return std::bit_cast<double>(cells.UIntLE(sizeof(double))); };
    // Braces evaluate the two calls from left to right, so the real part is read first;
    // parentheses would leave the order open.
    Rebuild(columns, rows, [&](int /*x*/, int /*y*/) { return Tcomplex{part(), part()}; });
}

void TMatrix::SaveToFile(const std::string& fileName) const {
    ReplaceFile(fileName, [&](Stream& stream) { SaveToStream(stream); });
}

void TMatrix::LoadFromFile(const std::string& fileName) {
    FileStream stream(fileName);
    LoadFromStream(stream);
}

// Here `x` and `y` count from 0. The grid is cut or extended to end exactly with the matrix, so
// text below or to the right is lost, while text above and to the left stays.
void TMatrix::FillGridWithMatrix(TStringGrid& grid, size_t x, size_t y) const {
    grid.resize(y + FRows);
    for (std::vector<std::string>& row : grid) row.resize(x + FColumns);
    for (int row = 0; row < FRows; ++row) {
        for (int column = 0; column < FColumns; ++column)
            grid[y + row][x + column] = ComplexToStr(getvalues(column + 1, row + 1));
    }
}

void TMatrix::RequireSquare() const {
    if (FColumns != FRows) throw EMathError("Matrix Not Square.");
}

void TMatrix::RequireSameSize(const TMatrix& other) const {
    if (FColumns != other.FColumns || FRows != other.FRows) throw EMathError("Appliyng Matrix Not Same Size");
}

}  // namespace quorio
