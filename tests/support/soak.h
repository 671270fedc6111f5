// Tests of threads at once do their work once by default. A longer run gives a race more chances to show: the
// environment variable QUORIO_THREADS_SOAK_SECONDS asks for one, and the tests then repeat their work until that time
// has passed.

#pragma once

#include <chrono>
#include <cstdlib>

namespace quorio::testing {

class Soak {
public:
    Soak() : FEnd(std::chrono::steady_clock::now() + std::chrono::seconds(Seconds())) {}

    /// Whether work that has been done `rounds` times goes on: until it has been done `least` times, then while the
    /// time lasts.
    bool GoesOn(int rounds, int least = 1) const { return rounds < least || std::chrono::steady_clock::now() < FEnd; }

private:
    static int Seconds() {
        const char* seconds = std::getenv("QUORIO_THREADS_SOAK_SECONDS");
        return seconds != nullptr ? std::atoi(seconds) : 0;
    }

    std::chrono::steady_clock::time_point FEnd;
};

}  // namespace quorio::testing
