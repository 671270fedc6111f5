// The complex numbers of `TMatrix`. Their arithmetic is the standard library's, except that dividing by zero throws.

#pragma once

#include <cmath>
#include <complex>
#include <string>

namespace quorio {

using Tcomplex = std::complex<double>;

/// The square root of the sum of the squares, not the standard library's hypotenuse, which may differ in the last bit.
inline double ModuleComplex(Tcomplex value) {
    return std::sqrt(std::norm(value));
}

/// Throws `EDivByZero` for a divisor of 0.
Tcomplex DivComplex(Tcomplex dividend, Tcomplex divisor);

/// "1+2i", "-1i", "3", "0"; up to 15 significant digits.
std::string ComplexToStr(Tcomplex value);

}  // namespace quorio
