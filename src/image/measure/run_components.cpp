/*
 * Finds the connected components of the set bits by flood filling whole runs instead of single
 * pixels. ForEachComponent scans for the next set bit, and Grow collects the component around it
 * through TakeRuns and CutRun. A run is cleared from the plane as it joins the component, so the
 * plane itself records what is still unvisited. That is why the plane is taken by value and used
 * up.
 */
#include "image/measure/run_components.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace quorio {
namespace {

using Word = BitPlane::Word;
constexpr int kWordBits = BitPlane::kWordBits;

/// The first column of the run that holds column x.
int StartOfRun(std::span<const Word> row, int x) {
    while (true) {
        const int inWord = x % kWordBits + 1;
        // The shift brings column x to the lowest bit, so the ones counted are x and its
        // neighbours to the left. A count that reaches the start of the word may go on in the word
        // before.
        const int length = std::countr_one(row[x / kWordBits] >> (kWordBits - inWord));
        if (length < inWord || x < kWordBits) return x - length + 1;
        x -= length;
    }
}

/// Clears the run that holds a pixel. Most runs begin and end inside one word.
PixelRun CutRun(BitPlane& plane, int x, int y) {
    Word& word = plane.Row(y)[x / kWordBits];
    const int bit = x % kWordBits;
    const int before = std::countr_one(word >> (kWordBits - 1 - bit)) - 1;
    const int after = std::countl_one(word << bit) - 1;
    // Both ends lie strictly inside the word, which also keeps the shifts below the word size.
    // With bit 5, before 2 and after 1 the masks start at columns 3 and 7, and together they clear
    // columns 3 to 6.
    if (before < bit && bit + after < kWordBits - 1) {
        word ^= (~Word{0} >> (bit - before)) ^ (~Word{0} >> (bit + after + 1));
        return {y, x - before, x + after};
    }
    const PixelRun run{y, StartOfRun(plane.Row(y), x), plane.NextClear(y, x) - 1};
    plane.Fill(y, run.Left, run.Right, /*set=*/false);
    return run;
}

/// Moves the runs of row y that reach into the columns `left` to `right` from the plane to the component.
void TakeRuns(BitPlane& plane, int y, int left, int right, RunComponent& component) {
    const std::span<const Word> row = plane.Row(y);
    for (int x = left; x <= right;) {
        const Word ahead = row[x / kWordBits] << x % kWordBits;
        if (ahead == 0) {
            x += kWordBits - x % kWordBits;
            continue;
        }
        x += std::countl_zero(ahead);
        if (x > right) return;
        const PixelRun run = CutRun(plane, x, y);
        component.Runs.push_back(run);
        x = run.Right + 1;
    }
}

void Grow(BitPlane& plane, TPoint seed, int diagonal, RunComponent& component) {
    component.Rect = {seed.X, seed.Y, seed.X, seed.Y};
    component.Seed = seed;
    component.Pixels = 0;
    component.Runs.clear();
    TakeRuns(plane, seed.Y, seed.X, seed.X, component);
    // Runs doubles as the work queue: the loop ends when no run has added a neighbour.
    for (size_t next = 0; next < component.Runs.size(); ++next) {
        // A copy, because TakeRuns appends to Runs and may move its storage.
        const PixelRun run = component.Runs[next];
        component.Rect = BoundingRect(component.Rect, {run.Left, run.Y, run.Right, run.Y});
        component.Pixels += run.Right - run.Left + 1;
        const int left = std::max(run.Left - diagonal, 0);
        const int right = std::min(run.Right + diagonal, plane.Width() - 1);
        if (run.Y > 0) TakeRuns(plane, run.Y - 1, left, right, component);
        if (run.Y + 1 < plane.Height()) TakeRuns(plane, run.Y + 1, left, right, component);
    }
}

}  // namespace

void ForEachComponent(BitPlane plane, TConnectionType connection, const ComponentVisitor& visit) {
    const TRect all{0, 0, plane.Width() - 1, plane.Height() - 1};
    ForEachComponent(std::move(plane), all, connection, visit);
}

void ForEachComponent(BitPlane plane, const TRect& area, TConnectionType connection, const ComponentVisitor& visit) {
    RunComponent component;
    for (int y = area.Top; y <= area.Bottom; ++y) {
        // The search can resume at x itself, since Grow has cleared that pixel.
        for (int x = plane.NextSet(y, area.Left); x <= area.Right; x = plane.NextSet(y, x)) {
            Grow(plane, {x, y}, connection == ctFull ? 1 : 0, component);
            visit(component);
        }
    }
}

}  // namespace quorio
