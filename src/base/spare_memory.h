// Memory that is held only to save work later: spare page buffers, values shared by documents, documents kept for
// the next call. Under a memory limit, what such holders keep can decide whether a large page fits. So before an
// allocation reports that memory ran out, every holder gives back what it can and the allocation is tried once more.

#pragma once

#include <new>
#include <utility>

namespace quorio {

/// A holder of spare memory, known to `GiveBackSpareMemory` while it lives: its constructor enters it in a table of the
/// process, which holds sixteen, and its destructor takes it out. A holder beyond the sixteenth is never asked.
class SpareMemory {
public:
    SpareMemory(const SpareMemory&) = delete;
    SpareMemory& operator=(const SpareMemory&) = delete;

    /// Lets go of everything that is only kept; what is in use stays. Called from any thread, with no lock of the
    /// caller held; it must not wait for anything that an allocation could be waiting for.
    virtual void GiveBack() noexcept = 0;

protected:
    SpareMemory();
    ~SpareMemory();
};

/// Every holder gives back what it keeps, and the spare page buffers go back to the system. A call made while memory
/// is already being given back on the same thread does nothing.
void GiveBackSpareMemory() noexcept;

/// The result of `allocate`, which is tried again once all spare memory was given back if it throws `std::bad_alloc`.
template <class Allocate>
auto GivingBackOnFailure(Allocate allocate) -> decltype(allocate()) {
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        GiveBackSpareMemory();
    }
    return allocate();
}

}  // namespace quorio
