/*
 * Turns a page by sliding its rows and then its columns, or the reverse for one combination of
 * signs. `CorrectSkew` converts the angles into displacements of the far edges and these into
 * slopes, from which a `Shearing` tells each line how far it slides and with what weights. Rows
 * move one at a time through a copy of the row; columns move row by row, out of a copy of the
 * whole page. Interpolated pixels of 8 and 24 bits are mixed by weight, while the other cases move
 * bits.
 */
#include "image/geometry/deskew.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <tuple>
#include <vector>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "base/units.h"
#include "image/core/bit_runs.h"
#include "image/core/drawing.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/geometry/sampling.h"
#include "image/geometry/skew.h"

namespace quorio {
namespace {

constexpr double kEvenWeight = 0.5;

/// How one line moves. Each pixel becomes a mix of the *far* one, `Distance` away, and the *near* one, a step closer.
struct Slide {
    int Distance;
    double FarWeight;

    /// Bits cannot be mixed: the heavier one wins, and equal weights give 1 only if both have it. So a moved bit is
    /// always the AND of the bits at these two distances, which mostly are the same.
    int FirstBit() const { return FarWeight >= kEvenWeight ? Distance : Distance - 1; }
    int SecondBit() const { return FarWeight > kEvenWeight ? Distance : Distance - 1; }
};

struct Shearing {
    double Slope;
    int Direction;  ///< 1 to the right or down, -1 to the left or up.
    bool Interpolate;
    std::optional<int> Fill;  ///< None for the edge pixel.

    Slide SlideOf(int line, int length) const {
        // The cap keeps a line from sliding farther than its own length, so the count of pixels
        // that remain cannot fall below 0.
        const double shift = std::min<double>(Slope * line, length);
        if (!Interpolate) return {Round(shift), 1};
        // A shift of 2.3 gives `Distance` 2 and `FarWeight` 0.3, so the pixel becomes 30% of the
        // one two away and 70% of the one a single step away. Below 1 the distance is 0 and
        // callers leave the line alone; the weight of 1 then keeps both bit distances at 0 rather
        // than -1.
        return {Trunc(shift), shift < 1 ? 1 : shift - std::trunc(shift)};
    }

    bool MixesBytes(const TDIB& page) const { return Interpolate && page.PixelFormat() != pf1bit; }
};

template <class Weights>
QUORIO_FAST_LOOP void MixBytes(uint8_t* __restrict target, const uint8_t* far, const uint8_t* near, size_t count,
                               Weights farWeightAt) {
    for (size_t i = 0; i < count; ++i) {
        const double weight = farWeightAt(i);
        target[i] = static_cast<uint8_t>(RoundUnchecked(weight * far[i] + (1 - weight) * near[i]));
    }
}

void FillRun(TDIB& page, int y, int left, int count, int value) {
    if (count > 0) FillRect(page, {left, y, left + count - 1, y}, value);
}

void ShearRows(TDIB& page, const Shearing& shear) {
    const size_t bits = page.StorageBits();
    const bool toRight = shear.Direction > 0;
    std::vector<uint8_t> old;
    for (int y = 0; y < page.Height(); ++y) {
        const Slide slide = shear.SlideOf(y, page.Width());
        if (slide.Distance == 0) continue;
        const int fill = shear.Fill.value_or(page.GetPixelValue(toRight ? 0 : page.Width() - 1, y));
        const int kept = page.Width() - slide.Distance;
        const int left = toRight ? slide.Distance : 0;
        // The bit where reading starts for a slide by `distance`. When 10 pixels slide right by 3,
        // 7 are kept: writing starts at pixel 3, the far source at 0 and the near one at 1.
        // Sliding left, these are 0, 3 and 2.
        const auto bitFrom = [&](int distance) { return (left - shear.Direction * distance) * bits; };

        uint8_t* row = page.Row(y);
        old.assign(row, row + page.UsedBytesPerLine());
        if (shear.MixesBytes(page)) {
            MixBytes(row + bitFrom(0) / 8, old.data() + bitFrom(slide.Distance) / 8,
                     old.data() + bitFrom(slide.Distance - 1) / 8, kept * bits / 8,
                     [&](size_t) { return slide.FarWeight; });
        } else {
            CopyBits(row, bitFrom(0), old.data(), bitFrom(slide.FirstBit()), kept * bits);
        }
        if (bits == 1 && slide.SecondBit() != slide.FirstBit()) {
            // Only an exact tie of weights gets here. The ones outside the moved pixels make the
            // AND leave the rest of the row as it is; the uncovered strip is filled afterwards.
            std::vector<uint8_t> second(old.size(), UINT8_MAX);
            CopyBits(second.data(), bitFrom(0), old.data(), bitFrom(slide.SecondBit()), kept);
            for (size_t i = 0; i < second.size(); ++i) row[i] &= second[i];
        }
        FillRun(page, y, toRight ? 0 : kept, slide.Distance, fill);
    }
}

/// The page as it was before its columns moved. The columns are moved row by row, in bands that slide alike.
class ColumnSource {
public:
    // Must be built before the page changes, as it takes its copies here. The fill row is the top
    // one when columns slide down and the bottom one when they slide up, unless a fill value
    // overwrites it.
    ColumnSource(const TDIB& page, const Shearing& shear)
        : FOld(Duplicate(page)), FFillRow(NewLike(page, page.Width(), 1)), FDirection(shear.Direction) {
        std::memcpy(FFillRow.Row(0), page.Row(FDirection > 0 ? 0 : page.Height() - 1), page.BytesPerLine());
        if (shear.Fill) FillRun(FFillRow, 0, 0, page.Width(), *shear.Fill);
    }

    // Asking for the far row is enough: the near row lies between it and y, so it is on the page
    // whenever the far one is.
    bool Uncovers(int y, int distance) const { return !FOld.Contains(0, y - FDirection * distance); }
    const uint8_t* FillRow() const { return FFillRow.Row(0); }

    /// The row that a slide by `distance` brings to row y, unless it uncovers that.
    const uint8_t* RowFor(int y, int distance) const { return FOld.Row(y - FDirection * distance); }

private:
    TDIB FOld;
    TDIB FFillRow;
    int FDirection;
};

void MixColumns(TDIB& page, const Shearing& shear) {
    struct Band {
        size_t Start;
        size_t Size;
        int Distance;
    };
    const size_t pixelBytes = page.StorageBits() / 8;
    std::vector<Band> bands;
    std::vector<double> weights;
    // Neighbouring columns with the same distance form one band. At a slope of 1/64 on a large
    // 24-bit page, columns 0 to 63 stay, and columns 64 to 127 form a band of 192 bytes from byte
    // 192.
    for (int x = 0; x < page.Width(); ++x) {
        const Slide slide = shear.SlideOf(x, page.Height());
        // Columns that stay get weights too, one per byte, so that a byte's offset in the row is
        // also its index here.
        weights.insert(weights.end(), pixelBytes, slide.FarWeight);
        if (slide.Distance == 0) continue;
        if (bands.empty() || bands.back().Distance != slide.Distance)
            bands.push_back({x * pixelBytes, 0, slide.Distance});
        bands.back().Size += pixelBytes;
    }

    const ColumnSource source(page, shear);
    for (int y = 0; y < page.Height(); ++y) {
        for (const Band& band : bands) {
            uint8_t* target = page.Row(y) + band.Start;
            if (source.Uncovers(y, band.Distance)) {
                std::memcpy(target, source.FillRow() + band.Start, band.Size);
                continue;
            }
            MixBytes(target, source.RowFor(y, band.Distance) + band.Start,
                     source.RowFor(y, band.Distance - 1) + band.Start, band.Size,
                     [bandWeights = &weights[band.Start]](size_t i) { return bandWeights[i]; });
        }
    }
}

/// The bits of one of a row's 32-bit words that move alike; rows are padded to whole words.
struct WordPart {
    size_t Offset;
    int Distance;
    int FirstBit;
    int SecondBit;
    uint32_t Mask;
};

std::vector<WordPart> WordParts(const TDIB& page, const Shearing& shear) {
    constexpr size_t kWordBits = 32;
    const size_t bits = page.StorageBits();
    std::vector<WordPart> parts;
    for (int x = 0; x < page.Width(); ++x) {
        const Slide slide = shear.SlideOf(x, page.Height());
        // A pixel is cut into pieces of at most 8 bits because it may straddle two words: the
        // second pixel of a 24-bit row has bits 24 to 47, 8 of them in the first word and 16 in
        // the next.
        for (size_t bit = x * bits; slide.Distance > 0 && bit < (x + 1) * bits; bit += std::min<size_t>(bits, 8)) {
            const WordPart part{bit / kWordBits * sizeof(uint32_t), slide.Distance, slide.FirstBit(), slide.SecondBit(),
                                0};
            const auto key = [](const WordPart& of) {
                return std::tie(of.Offset, of.Distance, of.FirstBit, of.SecondBit);
            };
            if (parts.empty() || key(parts.back()) != key(part)) parts.push_back(part);
            // The mask is filled as bytes in memory and words are loaded with `memcpy`, so the two
            // agree in any byte order.
            FillBits(reinterpret_cast<uint8_t*>(&parts.back().Mask), bit % kWordBits, std::min<size_t>(bits, 8),
                     UINT8_MAX);
        }
    }
    return parts;
}

void MoveColumns(TDIB& page, const Shearing& shear) {
    /// A part with its source rows as distances in bytes from the row it moves to, and the rows where it has them.
    struct Move {
        WordPart Part;
        ptrdiff_t First;
        ptrdiff_t Second;
        int CoveredFrom;
        int CoveredTo;
    };
    const ptrdiff_t rowStep = page.RowStep();
    std::vector<Move> moves;
    for (const WordPart& part : WordParts(page, shear)) {
        const bool down = shear.Direction > 0;
        // The row step is the page's but is applied to the copy, which must have the same row
        // layout. For a distance of 3 on 100 rows, columns going down have sources for rows 3 to
        // 99, those going up for rows 0 to 96.
        moves.push_back({part, -shear.Direction * part.FirstBit * rowStep, -shear.Direction * part.SecondBit * rowStep,
                         down ? part.Distance : 0, down ? page.Height() : page.Height() - part.Distance});
    }
    const ColumnSource source(page, shear);
    const auto wordAt = [](const uint8_t* address) {
        uint32_t word = 0;
        std::memcpy(&word, address, sizeof word);
        return word;
    };
    // Without interpolation each part comes from a single row, and most rows have every part's source row: those are
    // moved without asking.
    int allCoveredFrom = 0;
    int allCoveredTo = page.Height();
    bool singleRows = true;
    for (const Move& move : moves) {
        allCoveredFrom = std::max(allCoveredFrom, move.CoveredFrom);
        allCoveredTo = std::min(allCoveredTo, move.CoveredTo);
        singleRows = singleRows && move.First == move.Second;
    }
    for (int y = 0; y < page.Height(); ++y) {
        uint8_t* target = page.Row(y);
        const uint8_t* old = source.RowFor(y, 0);
        const auto merge = [&](const Move& move, uint32_t moved) {
            const size_t at = move.Part.Offset;
            // A word can hold parts with different distances as well as columns that stay, so only
            // the bits under the mask are replaced.
            const uint32_t merged = (wordAt(target + at) & ~move.Part.Mask) | (moved & move.Part.Mask);
            std::memcpy(target + at, &merged, sizeof merged);
        };
        if (singleRows && y >= allCoveredFrom && y < allCoveredTo) {
            for (const Move& move : moves) merge(move, wordAt(old + move.First + move.Part.Offset));
            continue;
        }
        for (const Move& move : moves) {
            const size_t at = move.Part.Offset;
            merge(move, y >= move.CoveredFrom && y < move.CoveredTo
                            ? wordAt(old + move.First + at) & wordAt(old + move.Second + at)
                            : wordAt(source.FillRow() + at));
        }
    }
}

void ShearColumns(TDIB& page, const Shearing& shear) {
    if (shear.MixesBytes(page)) {
        MixColumns(page, shear);
    } else {
        MoveColumns(page, shear);
    }
}

/// How far the shears move the edges that lie opposite the fixed corner.
struct Displacement {
    // The cosine of an angle less 90 degrees is its sine. At 1 degree and 1000 rows, the bottom
    // goes 0.01745 * 1000, rounded 17 pixels, to the left.
    Displacement(const TDIB& page, double hAngle, double vAngle)
        : BottomToLeft(Round(std::cos(DegToRad(hAngle) - std::numbers::pi / 2) * page.Height())),
          RightDown(Round(std::sin(DegToRad(vAngle)) * page.Width())) {}

    int BottomToLeft;
    int RightDown;
};

/// Adds strips on the sides to which the shears will move the picture.
void Enlarge(TDIB& page, const Displacement& move, int fillColor) {
    TDIB larger = NewLike(page, CheckedAdd(page.Width(), std::abs(move.BottomToLeft)),
                          CheckedAdd(page.Height(), std::abs(move.RightDown)));
    const int left = std::max(move.BottomToLeft, 0);
    const int top = std::max(-move.RightDown, 0);
    const int end = left + page.Width();
    const size_t bits = page.StorageBits();
    for (int y = 0; y < larger.Height(); ++y) {
        // Rows above and below the picture start as repeats of its first or last row, and keep
        // that unless a colour is given.
        const int sourceY = std::clamp(y - top, 0, page.Height() - 1);
        const auto fillAt = [&](int x) { return fillColor >= 0 ? fillColor : page.GetPixelValue(x, sourceY); };
        CopyBits(larger.Row(y), left * bits, page.Row(sourceY), 0, page.Width() * bits);
        if (sourceY != y - top && fillColor >= 0) FillRun(larger, y, left, page.Width(), fillColor);
        FillRun(larger, y, 0, left, fillAt(0));
        FillRun(larger, y, end, larger.Width() - end, fillAt(page.Width() - 1));
    }
    page.ReplaceContent(std::move(larger));
}

std::optional<int> FillOf(const TDIB& page, int fillColor) {
    if (fillColor == kFillFromEdge) return std::nullopt;
    return fillColor >= 0 ? fillColor : page.GetWhiteValue();
}

}  // namespace

double AutoDeskew(TDIB& page, double maxAngle, double accuracyAngle, int step, int skipEdgePixel, int fillColor,
                  bool interpolate) {
    const double angle = DetectSkew(page, maxAngle, accuracyAngle, step, skipEdgePixel);
    CorrectSkew(page, angle, angle, fillColor, interpolate, /*increaseSize=*/false);
    return angle;
}

void CorrectSkew(TDIB& page, double hAngle, double vAngle, int fillColor, bool interpolate, bool increaseSize) {
    if (!interpolate) vAngle = hAngle;
    // An empty page has to leave here, before its height and width become divisors.
    if (page.IsEmpty() || (interpolate && !IsMonoGrayOrColor(page))) return;
    const Displacement move(page, hAngle, vAngle);
    if (move.RightDown == 0 && (move.BottomToLeft == 0 || !interpolate)) return;

    const std::optional<int> fill = FillOf(page, fillColor);
    // The divisors are the sizes before `Enlarge`: 17 pixels over 1000 rows must stay a slope of
    // 0.017 when strips make the page higher.
    const Shearing rows{1.0 * std::abs(move.BottomToLeft) / page.Height(), hAngle < 0 ? 1 : -1, interpolate, fill};
    const Shearing columns{1.0 * std::abs(move.RightDown) / page.Width(), vAngle < 0 ? -1 : 1, interpolate, fill};
    if (increaseSize) Enlarge(page, move, fillColor);

    // The two shears do not commute, so their order matters. With one angle for both, as without
    // interpolation, this is false and the rows go first.
    const bool columnsFirst = hAngle > 0 && vAngle < 0;
    if (!columnsFirst) ShearRows(page, rows);
    if (move.RightDown != 0) ShearColumns(page, columns);
    if (columnsFirst) ShearRows(page, rows);
}

void CorrectSkewGenericNoInterpolation(TDIB& page, double angle, int fillColor, bool increaseSize) {
    CorrectSkew(page, angle, angle, fillColor, /*interpolate=*/false, increaseSize);
}

void CorrectSkew1Bit(TDIB& page, double hAngle, double vAngle, int fillColor, bool increaseSize) {
    RequireFormat(page, pf1bit);
    CorrectSkew(page, hAngle, vAngle, fillColor, /*interpolate=*/true, increaseSize);
}

void CorrectSkew8Bit(TDIB& page, double hAngle, double vAngle, int fillColor, bool increaseSize) {
    RequireFormat(page, pf8bit);
    CorrectSkew(page, hAngle, vAngle, fillColor, /*interpolate=*/true, increaseSize);
}

void CorrectSkew24Bit(TDIB& page, double hAngle, double vAngle, int fillColor, bool increaseSize) {
    RequireFormat(page, pf24bit);
    CorrectSkew(page, hAngle, vAngle, fillColor, /*interpolate=*/true, increaseSize);
}

int BlendRGB(int first, int second, double firstWeight, double secondWeight) {
    int blend = 0;
    for (const int shift : {0, 8, 16}) {
        const auto channel = [&](int value) { return value >> shift & UINT8_MAX; };
        // The weights need not add up to 1. A sum above 255 wraps instead of being capped: 300
        // becomes 44.
        blend |= (Round(firstWeight * channel(first) + secondWeight * channel(second)) & UINT8_MAX) << shift;
    }
    return blend;
}

}  // namespace quorio
