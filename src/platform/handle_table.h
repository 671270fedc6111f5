// Objects that the host knows by number.
//
// A host may pass back any number at all, so numbers are looked up and never trusted. All tables draw on one counter:
// a number that was freed, or that belongs to another kind of object, finds nothing rather than the wrong thing.

#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace quorio::platform {

/// A positive 32-bit number; 0 stands for no object.
using Handle = int32_t;

/// The next number. The counter starts again only after some two thousand million.
Handle NextHandle();

/// Safe to use from several threads. An object stays alive for those who found it, even once it is removed.
template <class Object>
class HandleTable {
public:
    Handle Add(std::shared_ptr<Object> object) {
        const std::lock_guard lock(FMutex);
        Handle handle = NextHandle();
        while (FObjects.contains(handle)) handle = NextHandle();
        FObjects.emplace(handle, std::move(object));
        return handle;
    }

    /// Null for a number that is not in the table.
    std::shared_ptr<Object> Find(Handle handle) const {
        const std::lock_guard lock(FMutex);
        const auto found = FObjects.find(handle);
        return found == FObjects.end() ? nullptr : found->second;
    }

    /// Returns what was removed, so that it is destroyed outside the table's lock.
    std::shared_ptr<Object> Remove(Handle handle) {
        const std::lock_guard lock(FMutex);
        auto node = FObjects.extract(handle);
        return node ? std::move(node.mapped()) : nullptr;
    }

    bool IsEmpty() const {
        const std::lock_guard lock(FMutex);
        return FObjects.empty();
    }

private:
    mutable std::mutex FMutex;
    std::unordered_map<Handle, std::shared_ptr<Object>> FObjects;
};

}  // namespace quorio::platform
