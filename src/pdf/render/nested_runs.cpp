#include "pdf/render/nested_runs.h"

#include <algorithm>

#include "base/errors.h"

namespace quorio::pdf {
namespace {

/// Each level of nesting stacks up the frames that lead from one run to the next, and a pattern cell, which has a
/// renderer and a canvas of its own, counts as two. Measured, a level takes under 1 KiB of the stack in a release build
/// and 5 KiB with the sanitizers, so the deepest nesting fits in a quarter of the smallest stack that a host's worker
/// thread has, and in the sanitizers' build too, with room to spare for the drawing at its end. Sound files nest a
/// few levels.
constexpr size_t kDeepestNesting = 32;

/// A dense map or scatter plot draws a form some hundred thousand times.
constexpr int kMostRuns = 1'000'000;

/// The tokens that any page may read in all its runs, nested or not: a few seconds of work. Content that is large
/// enough to need more pays for it by its size: a scatter plot that draws a form from each of a hundred thousand
/// places holds those places, and a token takes at least two bytes.
constexpr int64_t kLeastTokens = int64_t{1} << 22;
constexpr int64_t kTokensPerContentByte = 16;

/// A saved state is some hundred times the size of the `q` that asks for it.
constexpr int kMostSavedStates = 200'000;

/// Each cell is rendered once, and the pattern cache bounds what their pictures take at a time. This bounds the time:
/// some hundred cells as large as the canvas renders them, and cells within cells at every level share it.
constexpr int64_t kMostTilePixels = int64_t{1} << 30;

/// The cell pictures that a page may keep at a time, in all its caches and graphics states together: four cells the
/// size of a letter page at 300 dpi, or three as large as a cell is ever drawn. Hosts run under memory limits, and a
/// page that needs more at once than this is hostile rather than rich. The cells being drawn may take as much again.
constexpr int64_t kMostTileBytes = int64_t{128} << 20;

/// Setting up the renderer of a tile and running its content costs as much as this many pixels.
constexpr int64_t kLeastTilePixels = int64_t{1} << 15;

}  // namespace

NestedRuns::NestedRuns(const jbig2::AllowanceRates& jbig2Rates) : FTokensLeft(kLeastTokens), FJBIG2Time(jbig2Rates) {}

void NestedRuns::CountContent(const void* source, size_t bytes) {
    if (FCountedContent.Enter(source)) FTokensLeft += static_cast<int64_t>(bytes) * kTokensPerContentByte;
}

void NestedRuns::ThrowTooMuch() {
    throw ELimitError("The content draws too much");
}

bool NestedRuns::SkipsOpen(const void* source) {
    if (std::find(FOpenSources.begin(), FOpenSources.end(), source) == FOpenSources.end()) return false;
    CountRun();
    return true;
}

bool NestedRuns::CutsDeeper() {
    if (FOpenSources.size() + FOpenCells < kDeepestNesting) return false;
    CountRun();
    return true;
}

void NestedRuns::CountRun() {
    if (FRunCount == kMostRuns) throw ELimitError("The content draws too many forms and glyphs");
    ++FRunCount;
}

NestedRuns::Entry::Entry(NestedRuns& runs, const void* source) : FRuns(runs) {
    auto& open = runs.FOpenSources;
    if (open.size() + runs.FOpenCells >= kDeepestNesting) throw ELimitError("The content is nested too deeply");
    runs.CountRun();
    open.push_back(source);
}

void NestedRuns::CountTile(int64_t pixels) {
    FTilePixels += std::max(pixels, kLeastTilePixels);
    if (FTilePixels > kMostTilePixels) throw ELimitError("The patterns of the page are too large");
}

void NestedRuns::StartCell(int64_t bytes) {
    if (FCellBytesDrawn + bytes > kMostTileBytes) throw ELimitError("The patterns of the page are too large");
    FCellBytesDrawn += bytes;
    ++FOpenCells;
}

bool NestedRuns::HoldsTooManyTiles(int64_t room) const {
    return *FTileBytes + room > kMostTileBytes;
}

std::shared_ptr<const platform::TBitmap> NestedRuns::KeepTile(platform::TBitmap tile) {
    const int64_t bytes = static_cast<int64_t>(tile.Stride()) * tile.Height();
    const auto* picture = new platform::TBitmap(std::move(tile));
    *FTileBytes += bytes;
    // Should the share itself fail, the picture is given back at once.
    return {picture, [account = FTileBytes, bytes](const platform::TBitmap* kept) {
                *account -= bytes;
                delete kept;
            }};
}

void NestedRuns::CountSavedState() {
    if (FSavedStates == kMostSavedStates) throw ELimitError("The content saves too many graphics states");
    ++FSavedStates;
}

}  // namespace quorio::pdf
