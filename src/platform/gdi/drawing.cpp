/*
 * Paints solid areas and pictures onto a bitmap, one row of colours at a time, after Visible has
 * cut the wanted area to the target. Stretching works backwards from the target: SourceRanges
 * finds the source pixels behind each visible column and row, and a ColourMix merges them into one
 * colour.
 */
#include "platform/gdi/drawing.h"

#include <algorithm>
#include <cstdlib>

namespace quorio::platform {
namespace {

/// Columns or rows from `begin` up to, but without, `end`.
struct Range {
    int begin = 0;
    int end = 0;

    int Size() const { return end - begin; }
};

/// The part of an extent that lies on a target of `limit` pixels.
Range Visible(int64_t origin, int64_t extent, int limit) {
    // A negative extent is put in order by min and max: origin 10 with extent -4 gives 6 to 10. An
    // extent wholly off the target has both ends cut to the same edge, hence an empty range.
    const auto cut = [limit](int64_t at) { return static_cast<int>(std::clamp<int64_t>(at, 0, limit)); };
    return {cut(std::min(origin, origin + extent)), cut(std::max(origin, origin + extent))};
}

/// For each `visible` target pixel along one axis, the source pixels that make it.
std::vector<Range> SourceRanges(Range visible, int64_t origin, int64_t extent, int sourceSize, StretchMode mode) {
    const int64_t length = std::abs(extent);
    std::vector<Range> ranges;
    for (int at = visible.begin; at < visible.end; ++at) {
        // Steps count away from the origin, so a mirrored extent runs backwards: with origin 10
        // and extent -4, pixel 9 is step 0 and pixel 6 is step 3. An extent of 0 has no visible
        // pixels, so no division by a zero length is reached.
        const int64_t step = extent > 0 ? at - origin : origin - 1 - at;
        if (mode == StretchMode::KeepOne || length >= sourceSize) {
            // The centre of the target pixel picks the source pixel: 6 shrunk to 2 takes pixels 1
            // and 4.
            const auto middle = static_cast<int>((2 * step + 1) * sourceSize / (2 * length));
            ranges.push_back({middle, middle + 1});
        } else {
            // Neighbouring ranges share their boundary, so no source pixel is skipped or counted
            // twice: 5 shrunk to 2 gives 0 to 2 and 2 to 5. None is empty, because the source is
            // longer here.
            ranges.push_back(
                {static_cast<int>(step * sourceSize / length), static_cast<int>((step + 1) * sourceSize / length)});
        }
    }
    return ranges;
}

/// Gathers the source colours of one target pixel.
class ColourMix {
public:
    void Add(Colour colour) {
        FCommonBits &= colour;
        FAnyBits |= colour;
        FRed += colour >> 16 & 255;
        FGreen += colour >> 8 & 255;
        FBlue += colour & 255;
        ++FCount;
    }

    Colour Result(StretchMode mode) const {
        if (mode == StretchMode::KeepBlack) return FCommonBits;
        if (mode == StretchMode::Average) return Mean(FRed) << 16 | Mean(FGreen) << 8 | Mean(FBlue);
        // Serves KeepOne as well: its single colour ORed with black is itself.
        return FAnyBits;
    }

private:
    // Adding half the count rounds to nearest. At least one colour must have been added.
    Colour Mean(uint64_t sum) const { return static_cast<Colour>((sum + FCount / 2) / FCount); }

    Colour FCommonBits = kWhiteColour;
    Colour FAnyBits = kBlackColour;
    uint64_t FRed = 0;
    uint64_t FGreen = 0;
    uint64_t FBlue = 0;
    uint64_t FCount = 0;
};

}  // namespace

void FillArea(Bitmap& target, const Area& area, Colour colour) {
    const Range columns = Visible(area.x, area.width, target.Width());
    const Range rows = Visible(area.y, area.height, target.Height());
    const std::vector<Colour> colours(columns.Size(), colour & kWhiteColour);
    for (int y = rows.begin; y < rows.end; ++y) target.WriteColours(columns.begin, y, colours);
}

void DrawBitmap(Bitmap& target, int x, int y, const BitmapView& source) {
    const Range columns = Visible(x, source.width, target.Width());
    const Range rows = Visible(y, source.height, target.Height());
    // Off the target, the first column would lie outside the source: x = 200 on a width of 100
    // gives 100 - 200.
    if (columns.Size() == 0) return;
    std::vector<Colour> colours(columns.Size());
    for (int row = rows.begin; row < rows.end; ++row) {
        source.ReadColours(columns.begin - x, row - y, colours);
        target.WriteColours(columns.begin, row, colours);
    }
}

void StretchBitmap(Bitmap& target, const Area& area, const BitmapView& source, StretchMode mode) {
    // An empty source would still be given pixel 0 by SourceRanges.
    if (source.width == 0 || source.height == 0) return;
    const Range columns = Visible(area.x, area.width, target.Width());
    const Range rows = Visible(area.y, area.height, target.Height());
    const std::vector<Range> sourceColumns = SourceRanges(columns, area.x, area.width, source.width, mode);

    std::vector<Colour> sourceRow(source.width);
    std::vector<ColourMix> mixes;
    std::vector<Colour> targetRow(columns.Size());
    int y = rows.begin;
    for (const Range sourceRows : SourceRanges(rows, area.y, area.height, source.height, mode)) {
        mixes.assign(targetRow.size(), {});
        for (int sourceY = sourceRows.begin; sourceY < sourceRows.end; ++sourceY) {
            source.ReadColours(0, sourceY, sourceRow);
            for (size_t i = 0; i < mixes.size(); ++i) {
                for (int x = sourceColumns[i].begin; x < sourceColumns[i].end; ++x) mixes[i].Add(sourceRow[x]);
            }
        }
        for (size_t i = 0; i < mixes.size(); ++i) targetRow[i] = mixes[i].Result(mode);
        target.WriteColours(columns.begin, y++, targetRow);
    }
}

}  // namespace quorio::platform
