// The exceptions of the library.
//
// Everything we throw is an `Exception` whose text is fit to show to a user: the exported functions catch it and hand
// the text to the host. The subclasses exist so that a caller can recover from one kind of failure and let others pass.

#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorio {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A request that the image object or the PDF exchange cannot carry out.
class EQuorvaleException : public Exception {
public:
    using Exception::Exception;
};

/// The common base of the arithmetic faults; see base/numbers.h.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EIntOverflow : public EMathError {
public:
    EIntOverflow() : EMathError("Integer overflow") {}
};

class EDivByZero : public EMathError {
public:
    using EMathError::EMathError;
    EDivByZero() : EMathError("Division by zero") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

/// An index or a value outside what is allowed.
class ERangeError : public Exception {
public:
    using Exception::Exception;
    ERangeError() : Exception("Range check error") {}
};

/// A text that is not the number or date that it should be.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

/// Data that ends before what it announces.
class EReadError : public Exception {
public:
    using Exception::Exception;
    EReadError() : Exception("Stream read error") {}
};

/// Data that is larger or more deeply nested than we are willing to process; see base/limits.h.
class ELimitError : public Exception {
public:
    using Exception::Exception;
};

/// A failed system call. The text is `action` followed by the system's own explanation.
class EOSError : public Exception {
public:
    explicit EOSError(std::string_view action, int errorCode = errno);
};

/// Ends a failure's text with what it was about, in parentheses, as in `(the TIFF to load: "scan.tif")`. Whatever the
/// kind of `error`, what it throws is an `EQuorvaleException`.
[[noreturn]] void ThrowAbout(const Exception& error, std::string_view subject);

/// Runs `work`, and lets its failure say what it was about. `subject` makes that text, and is asked only on failure.
/// An `Exception` from `work` comes out as `ThrowAbout` makes it, an `EQuorvaleException`, so a caller that recovers
/// from one kind catches it inside `work`; anything else passes unchanged.
template <class Work, class Subject>
auto About(Work work, Subject subject) -> decltype(work()) {
    try {
        return work();
    } catch (const Exception& error) {
        ThrowAbout(error, subject());
    }
}

}  // namespace quorio
