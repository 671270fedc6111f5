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
/// operator; they throw for a smaller kernel. Any other kind gives zeros.
TKernel CreateKernel(int width, int height, int kind);

/// Sets the top left 3 x 3, column by column. Throws for a smaller kernel.
void SetKernelValues(TKernel& kernel, const std::array<double, 9>& values);

}  // namespace quorio
