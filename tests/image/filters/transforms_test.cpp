/*
 * Checks the complex matrix, the polynomial smoothing filter, the Haar wavelet and the Hough
 * transforms. Small matrices are compared as text, while larger results are compared with slow
 * reference calculations written next to the tests. FittedValue, the reference for the filter, is
 * itself built on TMatrix and so relies on the multiplication and inversion covered by the matrix
 * tests.
 */
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

#include "base/errors.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/filters/haar_wavelet.h"
#include "image/filters/hough.h"
#include "image/filters/polynomial_filter.h"
#include "image/filters/polynomial_filter_complex.h"
#include "image/filters/polynomial_filter_matrix.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using namespace std::complex_literals;
using ::testing::ElementsAre;
using testing::ErrorOf;
using testing::ImageOf;
using testing::RandomImage;
using testing::ScratchFolder;
using testing::ValuesOf;

// Takes the cells row by row. The number of rows is the number of cells divided by columns, so
// that count has to be a multiple of columns.
TMatrix MatrixOf(int columns, const std::vector<Tcomplex>& cells) {
    TMatrix matrix(columns, static_cast<int>(cells.size()) / columns);
    matrix.FillMatrixFromArray(cells);
    return matrix;
}

// The grid is indexed by row and then column, the reverse of getvalues, which takes the column
// first and counts from 1.
TStringGrid TextOf(const TMatrix& matrix) {
    TStringGrid grid;
    matrix.FillGridWithMatrix(grid, 0, 0);
    return grid;
}

TEST(ComplexMatrix, InvertsOrSaysWhyNot) {
    TMatrix matrix = MatrixOf(2, {0, 2i, 4, 1.0 + 1i});
    // 0 * (1 + 1i) - 2i * 4 = -8i. The first cell is zero, so the inversion has to exchange rows
    // before it can divide.
    EXPECT_EQ(matrix.Determinant(), -8i);
    // InvertMatrix works in place, so a copy is needed for the product that must give the unit
    // matrix.
    const TMatrix original = matrix;
    matrix.InvertMatrix();
    EXPECT_EQ(TextOf(matrix), (TStringGrid{{"-0.125+0.125i", "0.25"}, {"-0.5i", "0"}}));
    EXPECT_EQ(TextOf(original.MulMatrix(matrix)), (TStringGrid{{"1", "0"}, {"0", "1"}}));

    TMatrix singular = MatrixOf(2, {1, 2, 2, 4});
    EXPECT_THROW(singular.InvertMatrix(), EMathError);
    // A failed inversion leaves this cell at its old value, not at something half eliminated.
    EXPECT_EQ(singular.getvalues(2, 2), 4.0);
    EXPECT_EQ(TMatrix(3, 3).Determinant(), 0.0);
    EXPECT_EQ(MatrixOf(3, {1, 2, 3, 2, 4, 6, 0, 0, 1}).Determinant(), 0.0);
    EXPECT_EQ(MatrixOf(2, {1, 1, 3, 4}).Determinant(), 1.0);  // the pivot is the first cell that is not zero

    TMatrix turn = MatrixOf(2, {0, 1, 1i, 0});  // no real part to choose a pivot by
    turn.InvertMatrix();
    EXPECT_EQ(TextOf(turn), (TStringGrid{{"0", "-1i"}, {"1", "0"}}));
    EXPECT_EQ(ErrorOf([] { TMatrix(2, 3).InvertMatrix(); }), "Matrix Not Square.");
}

/// Gauss-Jordan as it is told: the pivot has the largest real part; its row is divided right of the pivot; only the
/// cells right of the pivot are eliminated below it; back substitution then works on the right half alone.
std::vector<std::vector<Tcomplex>> PlainInverse(const std::vector<std::vector<Tcomplex>>& rows) {
    const size_t n = rows.size();
    // The left half holds the matrix and the right half starts as the unit matrix, which the steps
    // turn into the inverse.
    std::vector<std::vector<Tcomplex>> wide(n, std::vector<Tcomplex>(2 * n));
    for (size_t r = 0; r < n; ++r) {
        std::copy(rows[r].begin(), rows[r].end(), wide[r].begin());
        wide[r][n + r] = 1;
    }
    for (size_t i = 0; i < n; ++i) {
        size_t pivot = i;
        for (size_t e = i + 1; e < n; ++e) {
            // Compares real parts only, and strictly, so the upper row wins a tie.
            if (std::abs(wide[e][i].real()) > std::abs(wide[pivot][i].real())) pivot = e;
        }
        std::swap(wide[i], wide[pivot]);
        // Starts right of the pivot, so the divisor keeps its value through the whole loop. The
        // elimination below leaves its factor wide[e][i] alone for the same reason, and those
        // stale cells are not read again.
        for (size_t g = i + 1; g < 2 * n; ++g) wide[i][g] = DivComplex(wide[i][g], wide[i][i]);
        for (size_t e = i + 1; e < n; ++e) {
            for (size_t g = i + 1; g < 2 * n; ++g) wide[e][g] -= wide[e][i] * wide[i][g];
        }
    }
    for (size_t c = n; c < 2 * n; ++c) {
        // Runs from the last row but one up to the first. The test comes before the decrement, so
        // the unsigned index never passes below zero, and a 1 x 1 matrix skips the loop.
        for (size_t r = n - 1; r-- > 0;) {
            for (size_t k = r + 1; k < n; ++k) wide[r][c] -= wide[r][k] * wide[k][c];
        }
    }
    for (auto& row : wide) row.erase(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n));
    return wide;
}

TEST(ComplexMatrix, InvertsAsGaussAndJordanDoTheirSteps) {
    // The last matrix is what a cubic fit to five places gives: its cells are the sums of the
    // powers of 1 .. 5, from 5 and 15 up to 20515.
    const std::vector<std::vector<std::vector<Tcomplex>>> cases = {
        {{2, 7, 1}, {5, 3, 9}, {8, 4, 6}},
        {{1.0 + 2i, 3, -1i}, {4, 0.5 - 1i, 2}, {-3, 1, 7.0 + 3i}},
        {{5, 15, 55, 225}, {15, 55, 225, 979}, {55, 225, 979, 4425}, {225, 979, 4425, 20515}},
    };
    for (const auto& rows : cases) {
        const int n = static_cast<int>(rows.size());
        TMatrix matrix(n, n);
        for (int y = 1; y <= n; ++y) {
            for (int x = 1; x <= n; ++x) matrix.setvalues(x, y, rows[y - 1][x - 1]);
        }
        matrix.InvertMatrix();
        const auto expected = PlainInverse(rows);
        for (int y = 1; y <= n; ++y) {
            // The comparison is exact, so both sides must do the same operations in the same
            // order, rounding included. That is why the reference also divides with DivComplex.
            for (int x = 1; x <= n; ++x) EXPECT_EQ(matrix.getvalues(x, y), expected[y - 1][x - 1]) << x << ", " << y;
        }
    }
}

TEST(ComplexMatrix, ChangesItsShape) {
    TMatrix matrix(2, 2);
    matrix.FillMatrix(MatrixFill::Ascending);
    // The new column goes in after column 1, giving 1 0 2 and 3 0 4. InsertRow(0) then puts an
    // empty row on top, and DeleteRow(2) removes the row with 1 0 2.
    matrix.InsertCol(1);
    matrix.InsertRow(0);
    matrix.DeleteRow(2);
    // There is no ninth column, and the call changes nothing.
    matrix.DeleteCol(9);
    // The part starts in the last column, so 7 is placed and 8 falls outside the matrix.
    matrix.PlaceMatrixPart(MatrixOf(2, {7, 8}), 3, 1);
    EXPECT_EQ(TextOf(matrix), (TStringGrid{{"0", "0", "7"}, {"3", "0", "4"}}));
    EXPECT_EQ(matrix.MaxModuleNonDiagonalItem()->Place, (TPoint{3, 1}));
    EXPECT_EQ(matrix.LowTriangulation(), 1);
    matrix.RecreateMatrix(1, 2);
    EXPECT_EQ(TextOf(matrix), (TStringGrid{{"0"}, {"7"}}));
}

TEST(ComplexMatrix, FindsTheLargestCellOffTheDiagonalThatBeatsTheFirst) {
    // The cell must have a larger module than the first cell of the matrix. -4i has module 4 and
    // beats 1, while 5 against 5 does not win. Of two equal candidates, 3 and -3, the one met
    // first in reading order is reported.
    const struct {
        std::vector<Tcomplex> Cells;
        std::optional<TPoint> Place;
    } kCases[] = {
        {{1, Tcomplex(0, -4), 2, 3}, TPoint{2, 1}},
        {{5, 1, 2, 9}, std::nullopt},
        {{5, 5, -5, 0}, std::nullopt},
        {{0, 3, -3, 0}, TPoint{2, 1}},
        {{0, 0, 0, 0}, std::nullopt},
    };
    for (const auto& c : kCases) {
        TMatrix matrix(2, 2);
        matrix.FillMatrixFromArray(c.Cells);
        const auto largest = matrix.MaxModuleNonDiagonalItem();
        // Stops the test if one side is empty and the other is not, so the dereferences further
        // down are valid.
        ASSERT_EQ(largest.has_value(), c.Place.has_value());
        if (!largest) continue;
        EXPECT_EQ(largest->Place, *c.Place);
        EXPECT_EQ(largest->Value, matrix.getvalues(c.Place->X, c.Place->Y));
    }
}

TEST(ComplexMatrix, ItsFileIsChecked) {
    MemoryStream file;
    MatrixOf(2, {1.5, -2i}).SaveToStream(file);
    // Two cells of two doubles take 32 bytes, which leaves 16 for whatever else the format stores.
    ASSERT_EQ(file.Size(), 48);
    TMatrix loaded(1, 1);
    // The short file comes first: it must fail and leave the 1 x 1 matrix with its 0, which the
    // complete file then replaces.
    for (const size_t size : {47, 48}) {
        ViewStream stream(std::string_view(file.Data()).substr(0, size));
        EXPECT_EQ(ErrorOf([&] { loaded.LoadFromStream(stream); }).empty(), size == 48);
        EXPECT_EQ(TextOf(loaded), (size == 48 ? TStringGrid{{"1.5", "-2i"}} : TStringGrid{{"0"}}));
    }
}

// Applies one operation at a time to the matrix 1, 2i / 3, 4 and compares the whole result as
// text. A second table lists calls that must fail and leave those four cells alone.
TEST(ComplexMatrix, ChangesEveryCellByItsRule) {
    using Change = std::function<void(TMatrix&)>;
    const TMatrix other = MatrixOf(2, {1, 1, 1, 1i});
    const TMatrix parts = MatrixOf(2, {5.0 + 6i, 7, 8i, 9});
    const struct {
        const char* Name;
        Change Apply;
        TStringGrid Expected;
    } kCases[] = {
        {"AddRow", [](TMatrix& m) { m.AddRow(); }, {{"1", "2i"}, {"3", "4"}, {"0", "0"}}},
        {"AddCOl", [](TMatrix& m) { m.AddCOl(); }, {{"1", "2i", "0"}, {"3", "4", "0"}}},
        {"AddMatrix", [&](TMatrix& m) { m.AddMatrix(other); }, {{"2", "1+2i"}, {"4", "4+1i"}}},
        {"SubMatrix", [&](TMatrix& m) { m.SubMatrix(other); }, {{"0", "-1+2i"}, {"2", "4-1i"}}},
        {"MulMatrixPerComplex", [](TMatrix& m) { m.MulMatrixPerComplex(2i); }, {{"2i", "-4"}, {"6i", "8i"}}},
        {"DivMatrixPerComplex", [](TMatrix& m) { m.DivMatrixPerComplex(2); }, {{"0.5", "1i"}, {"1.5", "2"}}},
        {"DivMatrixPerComplex", [](TMatrix& m) { m.DivMatrixPerComplex(2i); }, {{"-0.5i", "1"}, {"-1.5i", "-2i"}}},
        {"InvertSign", [](TMatrix& m) { m.InvertSign(); }, {{"-1", "-2i"}, {"-3", "-4"}}},
        {"FlipHorizontal", [](TMatrix& m) { m.FlipHorizontal(); }, {{"2i", "1"}, {"4", "3"}}},
        {"FillMatrixWithValue", [](TMatrix& m) { m.FillMatrixWithValue(1i); }, {{"1i", "1i"}, {"1i", "1i"}}},
        {"FillMatrixFromArrayE",
         [](TMatrix& m) {
             // Takes plain doubles row by row; they become the real parts.
             m.FillMatrixFromArrayE(std::vector<double>{5, -6, 0.25, 8});
         },
         {{"5", "-6"}, {"0.25", "8"}}},
        {"CopyFromMatrix",
         [](TMatrix& m) {
             // The target takes over the shape of the source as well, from 2 x 2 to one column of
             // three rows.
             m.CopyFromMatrix(MatrixOf(1, {9, 8i, 7}));
         },
         {{"9"}, {"8i"}, {"7"}}},
        // Each takes one part of the source's cells and keeps its own other part.
        {"CopyRealFromMatrix", [&](TMatrix& m) { m.CopyRealFromMatrix(parts); }, {{"5", "7+2i"}, {"0", "9"}}},
        {"CopyImagineFromMatrix", [&](TMatrix& m) { m.CopyImagineFromMatrix(parts); }, {{"1+6i", "0"}, {"3+8i", "4"}}},
        // Clears above the diagonal from the last row up: row 1 loses 2i/4 of row 2.
        {"HighTriangulation", [](TMatrix& m) { m.HighTriangulation(); }, {{"1-1.5i", "0"}, {"3", "4"}}},
    };
    for (const auto& c : kCases) {
        TMatrix matrix = MatrixOf(2, {1, 2i, 3, 4});
        c.Apply(matrix);
        EXPECT_EQ(TextOf(matrix), c.Expected) << c.Name;
    }

    // The messages are compared letter by letter, so their spelling is part of what is checked.
    const struct {
        const char* Name;
        Change Apply;
        std::string Error;
    } kRefusals[] = {
        {"AddMatrix", [](TMatrix& m) { m.AddMatrix(TMatrix(3, 2)); }, "Appliyng Matrix Not Same Size"},
        {"SubMatrix", [](TMatrix& m) { m.SubMatrix(TMatrix(2, 3)); }, "Appliyng Matrix Not Same Size"},
        {"DivMatrixPerComplex", [](TMatrix& m) { m.DivMatrixPerComplex(0); },
         "Evaluting Can't Complete Because Deviding By Zero"},
        {"FillMatrixFromArrayE",
         [](TMatrix& m) {
             // Three values for four cells: the count must be tested before the first cell is
             // written.
             m.FillMatrixFromArrayE(std::vector<double>{1, 2, 3});
         },
         "Comes Short elements in array."},
    };
    for (const auto& c : kRefusals) {
        TMatrix matrix = MatrixOf(2, {1, 2i, 3, 4});
        EXPECT_EQ(ErrorOf([&] { c.Apply(matrix); }), c.Error) << c.Name;
        EXPECT_EQ(TextOf(matrix), (TStringGrid{{"1", "2i"}, {"3", "4"}})) << c.Name;
    }
    // The last diagonal cell is the first divisor when working from the bottom up, and no other
    // row is exchanged for it.
    TMatrix noPivot = MatrixOf(2, {1, 2, 3, 0});
    EXPECT_THROW(noPivot.HighTriangulation(), EDivByZero);
}

TEST(ComplexMatrix, MeasuresAndTakesParts) {
    // FootStep adds up the diagonal: 1 + (4 - 1i). The cells 2i and 3 play no part.
    EXPECT_EQ(MatrixOf(2, {1, 2i, 3, 4.0 - 1i}).FootStep(), 5.0 - 1i);
    EXPECT_EQ(ErrorOf([] { (void)TMatrix(2, 3).FootStep(); }), "Matrix Not Square.");
    // The sum of the modules, not of their squares: 5 + 4 gives 3.
    EXPECT_DOUBLE_EQ(MatrixOf(2, {3.0 + 4i, 0, 0, -4}).Norma(), 3.0);
    EXPECT_DOUBLE_EQ(TMatrix(2, 2).Norma(), 0.0);

    TMatrix nine(3, 3);
    nine.FillMatrix(MatrixFill::Ascending);
    TMatrix part(1, 1);
    // Both corners belong to the part, given as column and row: columns 2 .. 3 of rows 1 .. 2. The
    // target is resized to fit.
    nine.TakeMatrixPart(2, 1, 3, 2, part);
    EXPECT_EQ(TextOf(part), (TStringGrid{{"2", "3"}, {"5", "6"}}));
    nine.TakeMatrixPart(3, 3, 3, 3, part);
    EXPECT_EQ(TextOf(part), (TStringGrid{{"9"}}));
    // In each case one corner lies outside the 3 x 3 matrix, and the target keeps the 9 from the
    // previous call.
    for (const auto& [x, y, x1, y1] : {std::array{2, 1, 4, 2}, std::array{1, 2, 1, 4}, std::array{0, 1, 1, 1}}) {
        nine.TakeMatrixPart(x, y, x1, y1, part);
        EXPECT_EQ(TextOf(part), (TStringGrid{{"9"}})) << x << " " << y << " " << x1 << " " << y1;
    }
}

TEST(ComplexMatrix, RotatesTwoColumnsAndThenTheSameTwoRows) {
    const std::vector<Tcomplex> cells = {1, 2, 0.5i, 3, 4, 1, -2, 1i, 5};
    for (const double angle : {std::numbers::pi / 2, 0.3, -1.1}) {
        TMatrix matrix = MatrixOf(3, cells);
        matrix.RotateMatrix(angle, 1, 3);
        // As told: columns 1 and 3 of every row turn first, then rows 1 and 3 of every column.
        std::vector<std::vector<Tcomplex>> plain(3, std::vector<Tcomplex>(3));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) plain[y][x] = cells[3 * y + x];
        }
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // The list on the right is complete before it is assigned, so both formulas read the old
        // cells.
        for (auto& row : plain) row = {row[0] * c - row[2] * s, row[1], row[0] * s + row[2] * c};
        for (int x = 0; x < 3; ++x) {
            // Copies of both cells, because the first assignment overwrites a value that the
            // second still needs.
            const Tcomplex p = plain[0][x];
            const Tcomplex q = plain[2][x];
            plain[0][x] = p * c - q * s;
            plain[2][x] = p * s + q * c;
        }
        for (int y = 1; y <= 3; ++y) {
            for (int x = 1; x <= 3; ++x)
                EXPECT_LT(std::abs(matrix.getvalues(x, y) - plain[y - 1][x - 1]), 1e-12)
                    << angle << ": " << x << ", " << y;
        }
    }
    TMatrix quarter = MatrixOf(2, {1, 2, 3, 4});
    // A quarter turn maps a pair (a, b) to (-b, a). The columns give -2 1 and -4 3, then the rows
    // give 4 -3 and -2 1. The cosine of the rounded angle is not exactly zero, hence the
    // tolerance.
    quarter.RotateMatrix(std::numbers::pi / 2, 1, 2);
    const Tcomplex expected[] = {4, -3, -2, 1};
    for (int i = 0; i < 4; ++i) EXPECT_LT(std::abs(quarter.getvalues(i % 2 + 1, i / 2 + 1) - expected[i]), 1e-12) << i;
}

TEST(ComplexMatrix, ItsFileHoldsItWhole) {
    const ScratchFolder folder;
    const std::string name = folder.Path("matrix");
    MatrixOf(2, {1.5, -2i}).SaveToFile(name);
    EXPECT_EQ(std::filesystem::file_size(name), 48u);
    TMatrix loaded(3, 3);
    loaded.LoadFromFile(name);
    EXPECT_EQ(TextOf(loaded), (TStringGrid{{"1.5", "-2i"}}));
    // A file that cannot be opened must not empty the matrix loaded before.
    EXPECT_THROW(loaded.LoadFromFile(folder.Path("missing")), std::exception);
    EXPECT_EQ(TextOf(loaded), (TStringGrid{{"1.5", "-2i"}}));
}

/// The fit of a polynomial of that degree to the samples at places 1 .. n, evaluated at the middle place, as written:
/// the coefficients are a product of matrices, and the polynomial is evaluated by Horner's rule from the highest power.
int FittedValue(const std::vector<int>& samples, int degree) {
    const int count = static_cast<int>(samples.size());
    // One row per sample and one column per power: the cell for a place and a power holds place to
    // that power, starting with the constant column of ones.
    TMatrix powers(degree + 1, count);
    for (int place = 1; place <= count; ++place) {
        for (int power = 0; power <= degree; ++power) powers.setvalues(power + 1, place, std::pow(place, power));
    }
    TMatrix transposed = powers;
    transposed.Transposition();
    // This square matrix has degree + 1 rows. It can be inverted only if there are at least that
    // many samples.
    TMatrix normal = transposed.MulMatrix(powers);
    normal.InvertMatrix();
    TMatrix values(1, count);
    for (int place = 1; place <= count; ++place) values.setvalues(1, place, samples[place - 1]);
    TMatrix coefficients = normal.MulMatrix(transposed).MulMatrix(values);
    // The product lists the constant first; turned over, the highest power is on top, where
    // Horner's rule begins. For degree 2 the loop computes (c2 * x + c1) * x + c0.
    coefficients.FlipVertical();
    Tcomplex value = coefficients.getvalues(1, 1);
    // Agrees with the offsets used for the samples, where index count / 2 is the pixel itself. For
    // four samples this is place 3, with two samples before it and one after.
    const int centre = count / 2 + 1;
    for (int row = 2; row <= coefficients.RowCount(); ++row)
        value = value * Tcomplex(centre) + coefficients.getvalues(1, row);
    // A fit can overshoot the samples, so the value is rounded and then held to the range of a
    // grey level.
    return std::clamp(static_cast<int>(std::rint(value.real())), 0, 255);
}

TEST(PolyFilter, AgreesWithThePlainRule) {
    const TDIB source = RandomImage(23, 7, pf8bit);
    // Fits every pixel along one direction, repeating the edge pixels where the window leaves the
    // page.
    const auto fittedAlong = [](const TDIB& image, int length, int degree, bool alongRows) {
        return ImageOf(image.Width(), image.Height(), pf8bit, [&](int x, int y) {
            std::vector<int> samples;
            for (int place = 0; place < length; ++place) {
                const int offset = place - length / 2;
                samples.push_back(alongRows ? image.GetPixelValue(std::clamp(x + offset, 0, image.Width() - 1), y)
                                            : image.GetPixelValue(x, std::clamp(y + offset, 0, image.Height() - 1)));
            }
            return FittedValue(samples, degree);
        });
    };
    // Covers the smallest window, which must return the image as it is, even lengths, the longest
    // side of 15, and fits with as many samples as coefficients, such as height 6 with degree 5.
    for (const auto& [width, height, degree] :
         {std::tuple{1, 1, 0}, {5, 4, 2}, {3, 3, 1}, {4, 2, 1}, {15, 6, 5}, {8, 11, 3}, {2, 9, 0}}) {
        TDIB image = Duplicate(source);
        PolyFilter(image, width, height, degree);
        // The rows are fitted first and the columns then work on that result. It has been rounded
        // to 8 bits in between, so the other order could give different pixels.
        EXPECT_EQ(ValuesOf(image),
                  ValuesOf(fittedAlong(fittedAlong(source, width, degree, true), height, degree, false)))
            << width << " x " << height << ", degree " << degree;
    }
}

TEST(PolyFilter, RefusesWindowsThatDoNotSuitTheDegreeBeforeAnyChange) {
    const TDIB source = RandomImage(9, 9, pf8bit);
    // Each side has to be 1 .. 15 and longer than the degree, so 5 x 2 fails for degree 2. Degree
    // 8 is refused although 15 samples would be enough for it.
    for (const auto& [width, height, degree] :
         {std::tuple{5, 2, 2}, {16, 3, 1}, {3, 16, 1}, {0, 3, 0}, {3, 3, -1}, {15, 15, 8}, {-4, 3, 0}}) {
        TDIB image = Duplicate(source);
        EXPECT_THROW(PolyFilter(image, width, height, degree), ERangeError) << width << " x " << height;
        EXPECT_EQ(ValuesOf(image), ValuesOf(source));
    }
    TDIB colour = RandomImage(9, 9, pf24bit);
    // The window and degree are valid, so the depth is the one reason left to refuse.
    EXPECT_EQ(ErrorOf([&] { PolyFilter(colour, 3, 3, 1); }), "This operation requires 8 bit per pixel bitmap !");
}

TEST(HaarWavelet, SplitsAndRestoresItsRegion) {
    const auto ramp = [] { return ImageOf(5, 4, pf8bit, [](int x, int y) { return 100 + 8 * x - 4 * y; }); };
    TDIB image = ramp();
    HaarWavelet(image, 1);
    // One level changes just the top left 2 x 2 pixels 100 108 / 96 104. Their mean is 102, and
    // the half differences are stored around 127: -4 across gives 123, 2 down gives 129, and the
    // diagonal 0 gives 127. The other columns keep the ramp.
    EXPECT_THAT(ValuesOf(image)[0], ElementsAre(102, 123, 116, 124, 132));
    EXPECT_THAT(ValuesOf(image)[1], ElementsAre(129, 127, 112, 120, 128));
    HaarWaveletInverse(image, 1);
    EXPECT_EQ(ValuesOf(image), ValuesOf(ramp()));
}

// Adds half towards the outside and lets the cast cut the rest: 2.5 gives 3, -2.5 gives -3 and
// -2.4 gives -2.
int RoundedAwayFromZero(double value) {
    return static_cast<int>(value >= 0 ? value + 0.5 : value - 0.5);
}

TEST(Hough, LinesAgreeWithThePlainRule) {
    const TDIB page = RandomImage(37, 11, pf1bit);
    const int diagonal = 39;  // the rounded length of the diagonal
    // The ranges include angles outside 0 .. 179, repeated turns, a single angle, and an empty
    // range that must still give an image of full size without votes.
    for (const auto& [first, last] : {std::pair{0, 179}, {-30, 200}, {-360, 360}, {90, 90}, {5, 4}}) {
        const TDIB votes = HoughtTransform(page, first, last);
        ASSERT_EQ(votes.Width(), 180);
        ASSERT_EQ(votes.Height(), 2 * diagonal + 1);
        std::vector<std::vector<int>> expected(votes.Height(), std::vector<int>(180));
        for (int y = 0; y < page.Height(); ++y) {
            for (int x = 0; x < page.Width(); ++x) {
                if (page.GetPixelValue(x, y) != page.GetBlackValue()) continue;
                for (int angle = first; angle <= last; ++angle) {
                    // The remainder of a negative number is negative in C++, so 180 is added
                    // before the second remainder: -30 becomes 150.
                    const int folded = (angle % 180 + 180) % 180;
                    const double radians = folded * std::numbers::pi / 180;
                    // Distances can be negative; the shift by diagonal + 1 keeps the index inside
                    // the rows. An angle that comes round again in the range votes again.
                    ++expected[RoundedAwayFromZero(x * std::cos(radians) + y * std::sin(radians)) + diagonal + 1]
                              [folded];
                }
            }
        }
        EXPECT_EQ(ValuesOf(votes), expected) << first << " .. " << last;
    }
    EXPECT_EQ(ErrorOf([] { HoughtTransform(RandomImage(5, 5, pf8bit), 0, 179); }),
              "This operation requires 1 bit per pixel bitmap !");
}

TEST(Hough, ALineGetsAVoteFromEachOfItsPixels) {
    TDIB line = ImageOf(100, 100, pf1bit, [](int x, int y) { return y == 10 && x < 50 ? 0 : 1; });
    const TDIB votes = HoughtTransform(line, 0, 179);
    EXPECT_EQ(votes.Height(), 283);
    EXPECT_EQ(votes.GetPixelValue(90, 10 + 142), 50);
}

TEST(Hough, CirclesAgreeWithThePlainRule) {
    for (const TPixelFormat format : {pf1bit, pf8bit, pf24bit}) {
        const TDIB page = RandomImage(19, 13, format);
        // Negative right and bottom limits stand for the last column and row, and the others are
        // clipped to the page. The last rectangle ends left of its start, so no centre gets a
        // vote.
        for (const TRect& limits : {TRect{-1, -1, -1, -1}, TRect{-9, 3, 400, 7}, TRect{5, 5, 4, 9}}) {
            const TDIB votes = HoughtTransformCircle(page, 2, 5, limits);
            const TRect centres = ClipToImage(page, {limits.Left, limits.Top, limits.Right < 0 ? 18 : limits.Right,
                                                     limits.Bottom < 0 ? 12 : limits.Bottom});
            const TDIB expected = ImageOf(19, 13, pf16bit, [&](int x, int y) {
                // The limits include their last column and row, while ContainsHalfOpen leaves them
                // out, hence the added 1.
                if (!ContainsHalfOpen({centres.Left, centres.Top, centres.Right + 1, centres.Bottom + 1}, {x, y}))
                    return 0;
                int count = 0;
                for (int radius = 2; radius <= 5; ++radius) {
                    const auto pointAt = [&](int angle) {
                        const double radians = angle * std::numbers::pi / 180;
                        return TPoint{x + static_cast<int>(std::rint(radius * std::cos(radians))),
                                      y + static_cast<int>(std::rint(radius * std::sin(radians)))};
                    };
                    // Starts with the last point of the circle, so the point at angle 0 is not
                    // counted again when both round to the same pixel.
                    TPoint previous = pointAt(359);
                    for (int angle = 0; angle < 360; ++angle) {
                        const TPoint point = pointAt(angle);
                        // On a small radius many angles round to one pixel, and a run of them
                        // counts once. Points off the page are passed over without becoming the
                        // previous point.
                        if (!ContainsHalfOpen({0, 0, 19, 13}, point) || point == previous) continue;
                        count += page.GetPixelValue(point.X, point.Y) == page.GetBlackValue();
                        previous = point;
                    }
                }
                return count;
            });
            EXPECT_EQ(ValuesOf(votes), ValuesOf(expected)) << limits.Left << ", " << limits.Top;
        }
    }
}

}  // namespace
}  // namespace quorio
