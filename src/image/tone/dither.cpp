/*
 * Turns grey images into two levels by an ordered pattern or by error diffusion, or into a few
 * even levels by a table. Both diffusions first call `ToneRange::Prepare`, whose darkest and
 * lightest levels define the split and each pixel's error, and then spread that error through
 * `PassOn`.
 */
#include "image/tone/dither.h"

#include <algorithm>
#include <limits>
#include <span>

#include "base/numbers.h"
#include "image/core/gray.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/measure/threshold_selectors.h"

namespace quorio {
namespace {

constexpr int kMostRounds = 6;

struct Share {
    int Dx;
    int Dy;
    int Weight;
};
// These are the pixels that a scan by rows has yet to reach. Their weights add up to 16, and to 32
// together with `kBehind`, which gives the divisors passed to `PassOn`.
constexpr Share kAhead[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
constexpr Share kBehind[] = {{-1, 0, 7}, {-1, -1, 3}, {0, -1, 5}, {1, -1, 1}};

// The pixel must have all the neighbours in `shares`, as nothing is checked here. Shares are cut
// toward zero: an error of 20 over 16 passes on 8, 3, 6 and 1, so 2 are lost. Clamping can lose
// more.
void PassOn(TDIB& image, int x, int y, int error, std::span<const Share> shares, int whole) {
    for (const auto [dx, dy, weight] : shares) {
        uint8_t& neighbour = image.Row(y + dy)[x + dx];
        neighbour = ClampToByte(neighbour + error * weight / whole);
    }
}

struct ToneRange {
    uint8_t Darkest = 0;
    uint8_t Lightest = 0;

    static ToneRange Prepare(TDIB& image) {
        MakeGrey(image);
        if (image.Height() < 2) throw EIntOverflow();
        ToneRange range;
        MinMaxThreshold(CalcHisto(image), &range.Darkest, &range.Lightest);
        return range;
    }

    int Middle() const { return (Darkest + Lightest) / 2; }
    bool IsInk(int level) const { return level <= Middle(); }
    // With levels from 20 to 220 the middle is 120: level 100 is ink with an error of 80, level
    // 200 is paper with one of -20.
    int ErrorOf(int level) const { return level - (IsInk(level) ? Darkest : Lightest); }
};

/// The pattern of each size is the smaller one four times over, so the lowest bits of the place count most.
int BayerRank(int x, int y) {
    int rank = 0;
    // Three bits of each coordinate give ranks 0 to 63 and repeat every 8 pixels. For (1, 0) the
    // first round gives 3, and the two others multiply it to 48.
    for (int bit = 0; bit < 3; ++bit) rank = rank * 4 + 2 * ((x ^ y) >> bit & 1) + (x >> bit & 1);
    return rank;
}

}  // namespace

void DitherBayer(TDIB& image, BinaryOutput output) {
    RequireFormat(image, pf8bit);
    for (int y = 0; y < image.Height(); ++y) {
        const MutableByteSpan row = image.RowBytes(y);
        // Dividing by 4 brings the byte to the scale of the ranks: 100 becomes 25 and is ink where
        // the rank is 25 or more.
        for (int x = 0; x < std::ssize(row); ++x) row[x] = output.For(row[x] / 4 <= BayerRank(x, y));
    }
    output.Finish(image);
}

void DitherErrorDiffusion(TDIB& image, BinaryOutput output) {
    const ToneRange range = ToneRange::Prepare(image);
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            const bool hasFollowers = x > 0 && x < image.Width() - 1 && y < image.Height() - 1;
            // The error must be taken before the next line overwrites the level with the output
            // value.
            if (hasFollowers) PassOn(image, x, y, range.ErrorOf(row[x]), kAhead, 16);
            row[x] = output.For(range.IsInk(row[x]));
        }
    }
    output.Finish(image);
}

void DitherErrorDiffusion2(TDIB& image, BinaryOutput output) {
    const ToneRange range = ToneRange::Prepare(image);
    int64_t least = std::numeric_limits<int32_t>::max();
    for (int round = 0; round < kMostRounds; ++round) {
        // Errors are read from this copy, so what a round passes on does not alter the errors it
        // has still to take.
        const TDIB before = Duplicate(image);
        int64_t errors = 0;
        for (int y = 1; y < image.Height() - 1; ++y) {
            for (int x = 1; x < image.Width() - 1; ++x) {
                const int error = range.ErrorOf(before.Row(y)[x]);
                errors += error;
                PassOn(image, x, y, error, kAhead, 32);
                PassOn(image, x, y, error, kBehind, 32);
            }
        }
        if (errors >= least) {
            if (round > 0) Copy(image, before);
            break;
        }
        least = errors;
    }
    output.SplitAt(image, range.Middle());
}

void ReduceGrayLevels(TDIB& image, int grayLevels) {
    // At least 1, since a count such as 600 rounds to 0, which the modulo below cannot take.
    const int run = std::max(Round(CheckedRatio(256, grayLevels)), 1);
    const double step = CheckedRatio(255, grayLevels - 1.0);
    // The level is raised by repeated addition, whose rounding decides some of the exact halves.
    TGrayLut table;
    double level = 0;
    for (int byte = 0; byte < 256; ++byte) {
        // For 3 levels the run is 85 and the step 127.5, so byte 255 starts a fourth run at 382.5
        // and needs the clamp.
        table[byte] = ClampToByte(Round(level));
        if ((byte + 1) % run == 0) level += step;
    }
    ApplyLUT(image, table);
}

}  // namespace quorio
