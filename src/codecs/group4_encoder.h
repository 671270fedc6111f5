// Group 4 fax coding of black-and-white rows.
//
// Each row is told against the row above it, and the first against a white one: a change of colour at most three
// columns from a change above costs one to seven bits, a run above that ends before the next change here costs four,
// and anything else costs the two run lengths to the next two changes. The coder finds a row's changes 64 pixels
// at a time and then looks at nothing else, so white paper costs next to nothing. Its output is, bit for bit, the
// one that libtiff's coder gives, so that choosing it changes no file.

#pragma once

#include <cstdint>
#include <vector>

#include "base/bytes.h"

namespace quorio::codecs {

class Group4Encoder {
public:
    /// Rows have `width` pixels, the leftmost in the high bit of the first byte. Set bits are black, or white when
    /// `setBitsAreWhite`. Widths below 1 or above `kWidestRow` throw `ECodecError` (codecs/pixel_rows.h), since a
    /// row's changes are kept as a list.
    Group4Encoder(int width, bool setBitsAreWhite);

    static constexpr int kWidestRow = 1 << 24;

    /// Codes the next row; bits right of the width are ignored. A row of fewer bytes than the width needs throws
    /// `ECodecError` "A Group 4 row is short".
    void AddRow(ByteSpan row);

    /// Ends the block of rows coded so far and hands it over; the next row starts a new block, below a white row.
    std::vector<uint8_t> Finish();

private:
    /// Returns how many there are.
    size_t FindChanges(ByteSpan row);
    void CodeRow();
    void Put(uint32_t bits, int length);
    void PutRun(int length, bool black);

    int FWidth;
    uint64_t FInversion;
    std::vector<int> FChanges;    ///< of the row being coded, then `FWidth` a few times
    std::vector<int> FReference;  ///< the same of the row above
    size_t FReferenceChanges = 0;
    std::vector<uint8_t> FCoded;  ///< of which the first `FCodedSize` bytes are used
    size_t FCodedSize = 0;
    uint64_t FPending = 0;  ///< bits not yet stored, in the low `FPendingCount`
    int FPendingCount = 0;
};

}  // namespace quorio::codecs
