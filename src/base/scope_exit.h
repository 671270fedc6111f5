// Undoes something when a scope ends, for the one-off cases that deserve no class of their own.
//
// The action runs in a destructor, so it must not throw: a failure there would end the process.

#pragma once

#include <utility>

namespace quorio {

///     const ScopeExit restore([&] { canvas.SetClip(clip); });
template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : FAction(std::move(action)) {}
    ~ScopeExit() {
        if (FArmed) FAction();
    }

    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    /// Calls the action off: the work succeeded and is to stay.
    void Dismiss() { FArmed = false; }

private:
    Action FAction;
    bool FArmed = true;
};

}  // namespace quorio
