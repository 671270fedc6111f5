/*
 * Builds kernels stored column by column, and writes nine values into their top left corner,
 * either from a table of presets or from the caller.
 */
#include "image/core/kernel.h"

#include "base/errors.h"

namespace quorio {
namespace {

constexpr std::array<std::array<double, 9>, 6> kPresets{{
    {1, 2, 1, 0, 0, 0, -1, -2, -1},
    {-1, -2, -1, 0, 0, 0, 1, 2, 1},
    {-1, 0, 1, -2, 0, 2, -1, 0, 1},
    {1, 0, -1, 2, 0, -2, 1, 0, -1},
    {1, 1, 1, 0, 0, 0, -1, -1, -1},
    {-1, 0, 1, -1, 0, 1, -1, 0, 1},
}};

}  // namespace

TKernel CreateKernel(int width, int height, int kind) {
    // Must come before the vectors are made: a negative size would turn into a huge unsigned one.
    if (width < 0 || height < 0) throw ERangeError("A kernel cannot have a negative size");
    TKernel kernel{width, height, std::vector<std::vector<double>>(width, std::vector<double>(height))};
    // Kinds count from 1 and the table from 0, so kind 3 takes `kPresets[2]`.
    if (kind >= 1 && kind <= std::ssize(kPresets)) SetKernelValues(kernel, kPresets[kind - 1]);
    return kernel;
}

void SetKernelValues(TKernel& kernel, const std::array<double, 9>& values) {
    if (kernel.Width < 3 || kernel.Height < 3) throw ERangeError("The kernel is smaller than 3 x 3");
    // Value 5 goes to column 1, row 2, so each preset's first three numbers are its left column.
    for (size_t i = 0; i < values.size(); ++i) kernel.Values.at(i / 3).at(i % 3) = values[i];
}

}  // namespace quorio
