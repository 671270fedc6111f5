// The complex numbers of `TMatrix`. Their arithmetic is the standard library's, except that dividing by zero throws.

#pragma once

#include <complex>
#include <string>

namespace quorio {

using Tcomplex = std::complex<double>;

/// Throws `EDivByZero`.
Tcomplex DivComplex(Tcomplex dividend, Tcomplex divisor);

/// "1+2i", "-1i", "3", "0"; up to 15 significant digits.
std::string ComplexToStr(Tcomplex value);

}  // namespace quorio
