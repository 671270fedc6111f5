// Fax rows as lists of the columns at which the colour changes.
//
// A row starts white, so the entries at even indices begin black runs and those at odd indices end them. The
// two-dimensional codings describe each change by a change in the row above, the reference row; pixels are touched only
// once a row is complete.

#pragma once

#include <cstddef>
#include <vector>

#include "base/bytes.h"
#include "pdf/images/fax/fax_codes.h"

namespace quorio::pdf::fax {

/// Widths and runs stay within this, so that a few of them can be added without overflow.
inline constexpr int kMaxColumns = 1 << 28;

class ChangingElements {
public:
    /// Starts with an empty row below an all-white one.
    explicit ChangingElements(int width);

    /// The colour that follows the changes added so far.
    Colour CurrentColour() const { return FRow.size() % 2 == 0 ? Colour::White : Colour::Black; }

    /// Throws `ELimitError` for more changes than a valid row can have.
    void Add(int column) {
        if (FRow.size() == FCapacity) [[unlikely]]
            ThrowOverflow();
        FRow.push_back(column);
    }

    /// T.4's b1: the reference row's first change right of `a0` that leaves the current colour; else the width.
    /// `a0` must be below the width. Both searches move a cursor along the reference row that the next one starts
    /// from, so within a row `a0` must never go back.
    int FindB1(int a0) {
        // When the colour has flipped, the entry before the last b1 is the first candidate.
        if ((FB1Index ^ FRow.size()) % 2 != 0) FB1Index = FB1Index == 0 ? 1 : FB1Index - 1;
        while (FReference[FB1Index] <= a0) FB1Index += 2;
        return FReference[FB1Index];
    }

    /// T.4's b2: the change after b1.
    int FindB2(int a0) {
        FindB1(a0);
        return FReference[FB1Index + 1];
    }

    /// Ends the row at `column`, sets the bits of its black runs in `pixels` (leftmost pixel in the high bit) and makes
    /// it the reference row. Runs are cut at column `paintLimit`, which must lie within `pixels`.
    void FinishRow(int column, MutableByteSpan pixels, int paintLimit);

private:
    [[noreturn]] static void ThrowOverflow();

    int FWidth;
    size_t FCapacity;
    std::vector<int> FRow;
    std::vector<int> FReference;
    size_t FB1Index = 0;
};

}  // namespace quorio::pdf::fax
