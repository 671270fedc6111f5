// Values that every document would otherwise make anew from the same bytes, kept once for the whole process.
//
// A host that hands over a file's bytes for each page has the document parsed each time, and documents made by one
// program embed the same fonts: the same font programs are decoded, and the same glyphs rasterised, again and again.
// What is made from bytes alone can be kept by those bytes and shared. A key is compared in full, so two keys never
// share a value, however their hashes fall.
//
// Values never change once kept, so threads share them without a lock. The store itself is guarded; a value is made
// outside the lock, so that threads working on different documents do not wait for each other, and two threads that
// make the same value at once make equal ones, of which the first kept is used. When the store holds more than its
// bound, it forgets the values used least lately; whoever still holds one keeps it. A value larger than the whole
// bound is handed out without being kept, and so is one that memory runs out while keeping: either is as good to its
// maker, and a store is never worth more than the page that is being drawn. When memory runs out elsewhere, or the
// host lets its last instance go, it forgets them all.

#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/spare_memory.h"

namespace quorio {

template <class T>
class SharedStore final : public SpareMemory {
public:
    using Pointer = std::shared_ptr<const T>;

    /// `mostBytes` bounds the keys and the values' own estimates of their size.
    explicit SharedStore(size_t mostBytes) : FMostBytes(mostBytes) {}

    /// The value kept by this key, or `make()` kept now. `make` gives a value and the bytes that it holds, and may
    /// throw, which keeps nothing.
    template <class Make>
    Pointer FindOrMake(std::string_view key, Make make) {
        if (Pointer found = Find(key)) return found;
        auto [value, bytes] = make();
        return Keep(key, Pointer(std::move(value)), bytes);
    }

    Pointer Find(std::string_view key) {
        const std::scoped_lock lock(FLock);
        const auto found = FByKey.find(key);
        if (found == FByKey.end()) return nullptr;
        FEntries.splice(FEntries.begin(), FEntries, found->second);
        return found->second->Kept;
    }

    /// The value kept by this key: `made`, or one that another thread kept first.
    Pointer Keep(std::string_view key, Pointer made, size_t bytes) {
        const std::scoped_lock lock(FLock);
        if (const auto found = FByKey.find(key); found != FByKey.end()) return found->second->Kept;
        if (bytes > FMostBytes || key.size() > FMostBytes - bytes) return made;
        try {
            FEntries.push_front({std::string(key), made, key.size() + bytes});
            try {
                FByKey.emplace(FEntries.front().Key, FEntries.begin());
            } catch (...) {
                FEntries.pop_front();
                throw;
            }
        } catch (const std::bad_alloc&) {
            return made;
        }
        FBytes += FEntries.front().Bytes;
        while (FBytes > FMostBytes) {
            FBytes -= FEntries.back().Bytes;
            FByKey.erase(FEntries.back().Key);
            FEntries.pop_back();
        }
        return made;
    }

    void GiveBack() noexcept override {
        Entries forgotten;
        {
            const std::scoped_lock lock(FLock);
            FByKey.clear();
            forgotten.swap(FEntries);
            FBytes = 0;
        }
        // The values go outside the lock: a value's destructor may be long, and the store is free meanwhile.
    }

private:
    struct Entry {
        std::string Key;
        Pointer Kept;
        size_t Bytes;
    };
    using Entries = std::list<Entry>;  ///< the one used last first; a node keeps its place in memory

    size_t FMostBytes;
    std::mutex FLock;
    Entries FEntries;
    std::unordered_map<std::string_view, typename Entries::iterator> FByKey;  ///< views of the entries' keys
    size_t FBytes = 0;
};

}  // namespace quorio
