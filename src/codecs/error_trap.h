// Turns the fatal errors of libjpeg and libpng into exceptions.
//
// Both libraries report through a callback that must not return, and an exception must not pass through their C
// frames. So the callback jumps back to `Run`, which throws from our side.

#pragma once

#include <array>
#include <csetjmp>
#include <cstdio>
#include <string>

#include "codecs/pixel_rows.h"

namespace quorio::codecs {

/// For a callback of a C library, which must let no exception out: whether `action` ran without throwing. What it
/// threw is lost.
template <class Action>
bool Succeeds(Action action) noexcept {
    try {
        action();
        return true;
    } catch (...) {
        return false;
    }
}

/// Keeps `formatName`, which must outlive the trap (a literal, as it always is).
class ErrorTrap {
public:
    explicit ErrorTrap(const char* formatName) : FFormatName(formatName) {}

    /// A jump runs no destructors: `calls` must hold no object that has one while it is inside the library. Throws
    /// `ECodecError` "<format> error: " followed by the message of `Spring`; what `calls` throws passes on.
    template <class Calls>
    void Run(Calls calls) {
        if (setjmp(FLanding) != 0) throw ECodecError(std::string(FFormatName) + " error: " + FMessage.data());
        calls();
    }

    /// For the library's callbacks, while `Run` is active. Keeps the first 255 bytes of the message.
    [[noreturn]] void Spring(const char* message) {
        std::snprintf(FMessage.data(), FMessage.size(), "%s", message);
        std::longjmp(FLanding, 1);
    }

private:
    static constexpr size_t kMessageSize = 256;

    const char* FFormatName;
    std::array<char, kMessageSize> FMessage{};
    std::jmp_buf FLanding{};
};

}  // namespace quorio::codecs
