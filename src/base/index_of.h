// Searching a list whose callers think in indexes.

#pragma once

namespace quorio {

/// The index of the first item that passes the test, or -1.
template <class List, class Test>
int IndexWhere(const List& list, Test passes) {
    int index = 0;
    for (const auto& item : list) {
        if (passes(item)) return index;
        ++index;
    }
    return -1;
}

}  // namespace quorio
