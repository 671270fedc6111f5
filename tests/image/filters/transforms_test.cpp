#include <gmock/gmock.h>

#include "base/errors.h"
#include "image/filters/complex_matrix.h"
#include "image/filters/haar_wavelet.h"
#include "image/filters/polynomial_filter.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace std::complex_literals;
using ::testing::ElementsAre;
using testing::ErrorOf;
using testing::ImageOf;
using testing::ValuesOf;

TMatrix MatrixOf(int columns, const std::vector<Tcomplex>& cells) {
    TMatrix matrix(columns, static_cast<int>(cells.size()) / columns);
    matrix.FillMatrixFromArray(cells);
    return matrix;
}

TStringGrid TextOf(const TMatrix& matrix) {
    TStringGrid grid;
    matrix.FillGridWithMatrix(grid, 0, 0);
    return grid;
}

TEST(ComplexMatrix, InvertsOrSaysWhyNot) {
    TMatrix matrix = MatrixOf(2, {0, 2i, 4, 1.0 + 1i});
    EXPECT_EQ(matrix.Determinant(), -8i);
    const TMatrix original = matrix;
    matrix.InvertMatrix();
    EXPECT_EQ(TextOf(matrix), (TStringGrid{{"-0.125+0.125i", "0.25"}, {"-0.5i", "0"}}));
    EXPECT_EQ(TextOf(original.MulMatrix(matrix)), (TStringGrid{{"1", "0"}, {"0", "1"}}));

    TMatrix singular = MatrixOf(2, {1, 2, 2, 4});
    EXPECT_THROW(singular.InvertMatrix(), EMathError);
    EXPECT_EQ(singular.getvalues(2, 2), 4.0);
    EXPECT_EQ(TMatrix(3, 3).Determinant(), 0.0);
    EXPECT_EQ(ErrorOf([] { TMatrix(2, 3).InvertMatrix(); }), "Matrix Not Square.");
}

TEST(ComplexMatrix, ChangesItsShape) {
    TMatrix matrix(2, 2);
    matrix.FillMatrix(MatrixFill::Ascending);
    matrix.InsertCol(1);
    matrix.InsertRow(0);
    matrix.DeleteRow(2);
    matrix.DeleteCol(9);
    matrix.PlaceMatrixPart(MatrixOf(2, {7, 8}), 3, 1);
    EXPECT_EQ(TextOf(matrix), (TStringGrid{{"0", "0", "7"}, {"3", "0", "4"}}));
    EXPECT_EQ(matrix.MaxModuleNonDiagonalItem(), (TPoint{3, 1}));
    EXPECT_EQ(matrix.LowTriangulation(), 1);
    matrix.RecreateMatrix(1, 2);
    EXPECT_EQ(TextOf(matrix), (TStringGrid{{"0"}, {"7"}}));
}

TEST(ComplexMatrix, ItsFileIsChecked) {
    MemoryStream file;
    MatrixOf(2, {1.5, -2i}).SaveToStream(file);
    ASSERT_EQ(file.Size(), 48);
    TMatrix loaded(1, 1);
    for (const size_t size : {47, 48}) {
        ViewStream stream(std::string_view(file.Data()).substr(0, size));
        EXPECT_EQ(ErrorOf([&] { loaded.LoadFromStream(stream); }).empty(), size == 48);
        EXPECT_EQ(TextOf(loaded), (size == 48 ? TStringGrid{{"1.5", "-2i"}} : TStringGrid{{"0"}}));
    }
}

TEST(PolyFilter, KeepsWhatAPolynomialFits) {
    const auto parabola = [](int x, int y) { return x * x + 3 * y; };
    TDIB image = ImageOf(12, 12, pf8bit, parabola);
    PolyFilter(image, 5, 4, 2);
    EXPECT_EQ(image.GetPixelValue(6, 6), parabola(6, 6));
    PolyFilter(image, 5, 1, 0);
    EXPECT_EQ(image.GetPixelValue(6, 6), parabola(6, 6) + 2);
    EXPECT_THROW(PolyFilter(image, 5, 2, 2), ERangeError);
}

TEST(HaarWavelet, SplitsAndRestoresItsRegion) {
    const auto ramp = [] { return ImageOf(5, 4, pf8bit, [](int x, int y) { return 100 + 8 * x - 4 * y; }); };
    TDIB image = ramp();
    HaarWavelet(image, 1);
    EXPECT_THAT(ValuesOf(image)[0], ElementsAre(102, 123, 116, 124, 132));
    EXPECT_THAT(ValuesOf(image)[1], ElementsAre(129, 127, 112, 120, 128));
    HaarWaveletInverse(image, 1);
    EXPECT_EQ(ValuesOf(image), ValuesOf(ramp()));
}

}  // namespace
}  // namespace quorio
