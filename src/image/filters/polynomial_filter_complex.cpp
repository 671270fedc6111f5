/*
 * Divides complex numbers and writes them as text, which the division also uses for its error
 * message.
 */
#include "image/filters/polynomial_filter_complex.h"

#include <array>
#include <charconv>

#include "base/errors.h"

namespace quorio {
namespace {

std::string NumberText(double number) {
    constexpr int kDigits = 15;
    std::array<char, 32> text{};
    return {text.data(), std::to_chars(text.begin(), text.end(), number, std::chars_format::general, kDigits).ptr};
}

}  // namespace

Tcomplex DivComplex(Tcomplex dividend, Tcomplex divisor) {
    const double norm = std::norm(divisor);
    // The squared modulus is tested, so a divisor of 1e-170, whose square underflows to 0, throws
    // too.
    if (norm == 0)
        throw EDivByZero("Evaluting Can't Complete Because Descriminant of " + ComplexToStr(divisor) + " Equal Zero");
    return dividend * std::conj(divisor) / norm;
}

std::string ComplexToStr(Tcomplex value) {
    std::string text = value.real() != 0 ? NumberText(value.real()) : "";
    // A negative imaginary part brings its own sign: 1 and -2 give "1-2i".
    if (!text.empty() && value.imag() > 0) text += "+";
    if (value.imag() != 0) text += NumberText(value.imag()) + "i";
    return text.empty() ? "0" : text;
}

}  // namespace quorio
