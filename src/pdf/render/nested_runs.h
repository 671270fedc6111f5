// Content runs further content: forms, Type 3 glyphs, pattern cells and appearances. A file can make that go round in
// a circle, or branch at every level until a few hundred bytes take years. This keeps count, and refuses both.

#pragma once

#include <vector>

namespace quorio::pdf {

class NestedRuns {
public:
    /// Marks a source as being run for as long as it lives. Throws `ELimitError` when it already is, or when there
    /// have been too many runs.
    class Entry {
    public:
        Entry(NestedRuns& runs, const void* source);
        ~Entry() { FRuns.FOpenSources.pop_back(); }

        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        NestedRuns& FRuns;
    };

private:
    std::vector<const void*> FOpenSources;
    int FRunCount = 0;
};

}  // namespace quorio::pdf
