// Guards for walking a graph that a file describes. Such a graph may have cycles, and chains deep enough to overflow
// the stack; a loop needs a `VisitedSet`, a recursion a `DepthGuard`, and a recursion over shared nodes both.

#pragma once

#include <unordered_set>

#include "base/errors.h"
#include "base/limits.h"

namespace quorio {

/// The nodes met so far, by address, object number or file offset.
///
///     for (VisitedSet<const Node*> visited; node && visited.Enter(node); node = node->Next()) ...
template <class Key = const void*>
class VisitedSet {
public:
    /// True the first time that a node is met.
    bool Enter(const Key& key) { return FKeys.insert(key).second; }

    /// Forgets a node, for walks that may meet it again as long as it is not its own ancestor.
    void Leave(const Key& key) { FKeys.erase(key); }

    bool Contains(const Key& key) const { return FKeys.contains(key); }

private:
    std::unordered_set<Key> FKeys;
};

/// Counts one level of recursion in `depth`, which must outlive it, for as long as it lives. Throws `ELimitError`
/// "The data is nested too deeply" beyond the limit, and leaves `depth` as it was.
class DepthGuard {
public:
    explicit DepthGuard(int& depth, int limit = kMaxNestingDepth) : FDepth(depth) {
        if (FDepth >= limit) throw ELimitError("The data is nested too deeply");
        ++FDepth;
    }
    ~DepthGuard() { --FDepth; }

    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& FDepth;
};

}  // namespace quorio
