// Content runs further content: forms, Type 3 glyphs, pattern cells and appearances. A file can make that go round in
// a circle, or branch at every level until a few hundred bytes take years. This keeps count: a circle is cut where it
// closes, and branching is refused. It also keeps the allowances that all the runs of a page share, because nesting
// would multiply one that each run had.

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/walk_guard.h"
#include "pdf/images/jbig2/budget.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

class NestedRuns {
public:
    explicit NestedRuns(const jbig2::AllowanceRates& jbig2Rates = jbig2::Allowance::kRates);

    /// Whether the source is being run, by this run or one that it is part of. Running it again would repeat it
    /// without end; it has been drawn once, as far as it goes, when the run that asks for it ends. A source that is
    /// open counts as a run all the same: content that calls what is open at every level would otherwise take time
    /// in proportion to the calls that it makes, with no allowance to stop it. Throws `ELimitError` like `Entry`.
    bool SkipsOpen(const void* source);

    /// Whether a run that started now would nest too deeply. It is cut where it would start, and counts as a run all
    /// the same; what it would have drawn is taken as missing, with no error. Asking first spares a file that nests too
    /// deeply at every branch an exception for each cut. Throws `ELimitError` like `Entry` when there have been too
    /// many runs.
    bool CutsDeeper();

    /// Marks a source as being run for as long as it lives; the runs are borrowed, and must outlive it. Throws
    /// `ELimitError` "The content is nested too deeply", or "The content draws too many forms and glyphs" when there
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

    /// A page may draw a form from many places, and the form draw another from many, so that a few hundred bytes ask
    /// for more work than could be done in a year. Each token that a run within another reads counts against an
    /// allowance that the content pays for: a few million tokens for any page, and some more for each byte of content
    /// that the page holds, counted once for each source however often it runs. What is drawn by the outermost runs,
    /// the page and its appearances, is in proportion to the file already, and costs nothing. `CountContent` adds
    /// what a source brings the first time that it runs; `CountToken` throws `ELimitError` "The content draws too
    /// much" when the allowance is used up.
    void CountContent(const void* source, size_t bytes);
    void CountToken() {
        if (FOpenSources.size() > 1 && --FTokensLeft < 0) ThrowTooMuch();
    }

    /// Both come before the memory is taken, and throw `ELimitError` when the allowance is used up: "The patterns of
    /// the page are too large", and "The content saves too many graphics states".
    void CountTile(int64_t pixels);
    void CountSavedState();

    void CountRestoredState() { --FSavedStates; }

    /// Shares the picture of a pattern cell. While it lives, in a cache of patterns or in a graphics state, its bytes
    /// count among those of all the cells of the page, whichever cell or form holds it.
    std::shared_ptr<const platform::TBitmap> KeepTile(platform::TBitmap tile);

    /// Whether the cell pictures that are alive, and `room` more, take more than the page may hold.
    bool HoldsTooManyTiles(int64_t room = 0) const;

    /// The pictures of cells that are being drawn, one within another, count apart from those that are kept: they are
    /// alive before any cache can make room for them. `StartCell` throws `ELimitError` "The patterns of the page are
    /// too large" when they would take more than the page may hold. A cell being drawn also counts as a level of
    /// nesting besides that of its run, for it stacks up a renderer of its own.
    void StartCell(int64_t bytes);
    void EndCell(int64_t bytes) {
        FCellBytesDrawn -= bytes;
        --FOpenCells;
    }

    /// Shared by the JBIG2 images of the page, in forms, glyphs, patterns and annotations alike.
    jbig2::Allowance& JBIG2Time() { return FJBIG2Time; }

private:
    void CountRun();
    [[noreturn]] static void ThrowTooMuch();

    std::vector<const void*> FOpenSources;
    int FRunCount = 0;
    VisitedSet<const void*> FCountedContent;
    int64_t FTokensLeft;
    int FSavedStates = 0;
    int64_t FTilePixels = 0;
    int64_t FCellBytesDrawn = 0;
    size_t FOpenCells = 0;  ///< each weighs a level of nesting besides that of its run
    std::shared_ptr<int64_t> FTileBytes = std::make_shared<int64_t>(0);  ///< shared with pictures that outlive the page
    jbig2::Allowance FJBIG2Time;
};

}  // namespace quorio::pdf
