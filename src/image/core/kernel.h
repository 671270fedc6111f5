// The coefficients of a convolution.

#pragma once

#include <array>
#include <vector>

namespace quorio {

struct TKernel {
    int Width = 0;
    int Height = 0;
    std::vector<std::vector<double>> Values;  ///< [column][row]
};

/// Kinds 1 to 4 put the Sobel operator, in its four directions, into the top left 3 x 3, and kinds 5 and 6 the Prewitt
/// operator; they throw for a smaller kernel, as `SetKernelValues`. Any other kind gives zeros. Throws `ERangeError`
/// "A kernel cannot have a negative size".
TKernel CreateKernel(int width, int height, int kind);

/// Sets the top left 3 x 3, column by column. Throws `ERangeError` "The kernel is smaller than 3 x 3", and
/// `std::out_of_range` when `Values` holds fewer than three columns or rows.
void SetKernelValues(TKernel& kernel, const std::array<double, 9>& values);

}  // namespace quorio
