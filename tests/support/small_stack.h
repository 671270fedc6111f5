// Runs work on a thread whose stack is as small as a host's worker thread may give, so that a recursion driven by a
// file shows as a crash in the test and not only in a host.

#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>

namespace quorio::testing {

/// The stack of the smallest worker threads that hosts are known to start.
constexpr size_t kSmallStack = 256 * 1024;

/// Runs `action` on a new thread with a stack of `stackBytes` and waits for it. What `action` throws is thrown again
/// here; a recursion that outgrows the stack ends the test program with SIGSEGV.
template <class Action>
void RunOnSmallStack(Action action, size_t stackBytes = kSmallStack) {
    struct Work {
        Action* action;
        std::exception_ptr failure;
    } work{&action, nullptr};
    const auto run = [](void* argument) -> void* {
        auto& job = *static_cast<Work*>(argument);
        try {
            (*job.action)();
        } catch (...) {
            job.failure = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    const int started = pthread_create(&thread, &attributes, run, &work);
    pthread_attr_destroy(&attributes);
    if (started != 0) throw std::runtime_error("no thread could be started: error " + std::to_string(started));
    pthread_join(thread, nullptr);
    if (work.failure) std::rethrow_exception(work.failure);
}

}  // namespace quorio::testing
