// Aids for testing how things fail.

#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <exception>
#include <string>

namespace quorio::testing {

/// The text of the exception that `action` throws; empty when it throws none.
template <class Action>
std::string ErrorOf(Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

/// While it lives, no file can grow beyond `size` bytes: writing fails as it does on a full disk.
class FullDisk {
public:
    explicit FullDisk(size_t size) : FOldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &FOldLimit);
        const rlimit limit{size, FOldLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &FOldLimit);
        std::signal(SIGXFSZ, FOldHandler);
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    void (*FOldHandler)(int);
    rlimit FOldLimit{};
};

}  // namespace quorio::testing
