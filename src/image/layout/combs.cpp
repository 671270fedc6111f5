/*
 * Pairs vertical lines with the boxes or baselines that they belong to, and erases both. A finder
 * collects the structures first, and then tags each matching line with the structure's index. The
 * matching remover reads the separators back by that index, so the list of structures must keep
 * its order in between. Before erasing, it checks the separators against the pitch that follows
 * from the number of characters.
 */
#include "image/layout/combs.h"

#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "image/core/rect_relations.h"
#include "image/layout/line_removal.h"

namespace quorio {
namespace {

/// Lists each vertical line with the index of each structure that it belongs to.
template <class Structures, class Test>
int TagSeparators(const TDIB& image, const FormLineSearch& search, const Structures& structures, TBlobList& separators,
                  Test belongsTo) {
    TBlobList vertLines;
    FindUniqueVLines(image, search.Vertical(), vertLines);
    int index = 0;
    for (const auto& structure : structures) {
        for (const TBlobItem& line : vertLines) {
            // A line that belongs to two structures, such as boxes that share an edge, is listed
            // once for each.
            if (belongsTo(line.Rect, structure)) separators.AddRectWithTag(line.Rect, index);
        }
        ++index;
    }
    return index;
}

// The second and third test keep out lines that meet the side at its corners, as the box's own
// left and right sides do.
bool MeetsBetweenTheEnds(const TRect& cap, const TRect& side) {
    return RectsIntersect(cap, side) && !RectsIntersect(cap, SquareFromLeftEdge(side)) &&
           !RectsIntersect(cap, SquareFromRightEdge(side));
}

bool Reaches(const TRect& piece, const TRect& line, int maxDist) {
    // A piece from 100 to 160 reaches 30 columns to each side when no distance is given, and so
    // looks for lines from 70 to 190. It is widened only sideways, so pieces at different heights
    // stay apart.
    const int reach = maxDist != 0 ? maxDist : (piece.Right - piece.Left) / 2;
    const TRect widened{CheckedSub(piece.Left, reach), piece.Top, CheckedAdd(piece.Right, reach), piece.Bottom};
    return !IsEmptyHalfOpen(Intersection(widened, line));
}

void JoinPieces(TBlobList& lines, int maxDist) {
    // A joined line is longer and may now reach pieces that were passed over before, hence the
    // repetition. Each join removes a piece, so this ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (TBlobItem& line : lines) {
            for (TBlobItem& piece : lines) {
                if (&piece == &line || IsNullRect(piece.Rect) || !Reaches(piece.Rect, line.Rect, maxDist)) continue;
                // The absorbed piece is only blanked here and removed after the pass, because both
                // loops are still walking the list.
                line.Rect = MergeRects(line.Rect, std::exchange(piece.Rect, {}));
                joined = true;
            }
        }
        lines.RemoveIf([](const TBlobItem& line) { return IsNullRect(line.Rect); });
    }
}

std::vector<TRect> SeparatorsOf(const TBlobList& separators, int tag) {
    std::vector<TRect> rects;
    for (const TBlobItem& separator : separators) {
        if (separator.Tag == tag) rects.push_back(separator.Rect);
    }
    return rects;
}

/// The columns from `First` to `Last`, in equal cells.
struct Comb {
    int First;
    int Last;
    int Cells;
    bool (*IsOnPitch)(double fractionOfCell);

    bool HasSeparatorAt(int x) const {
        if (Cells <= 0) return true;
        // Columns 100 to 500 with 8 cells give a pitch of 50. A separator at 252 lies 3.04 cells
        // in, and its 0.04 is on the pitch; one at 270 has 0.4 and is spared. One at 248 has 0.96,
        // just short of the next border, which is why the tests accept both ends of the range.
        const double pitch = static_cast<double>(Last - First) / Cells;
        // More than about two cells per column would make the division below one by zero; nothing
        // counts as a separator then.
        if (Round(pitch) == 0) return false;
        const int wholeCells = (x - First) / Round(pitch);
        return IsOnPitch(std::abs(wholeCells - (x - First) / pitch));
    }
};

// The more loosely a comb is drawn, the further a separator may stray.
bool IsOnBoxPitch(double fraction) {
    return fraction < 0.05 || fraction > 0.95;
}
bool IsOnTickPitch(double fraction) {
    return fraction < 0.075 || fraction > 0.925;
}
bool IsOnLooseTickPitch(double fraction) {
    return fraction <= 0.1 || fraction >= 0.9;
}

/// Tells whether any was erased.
bool EraseSeparators(TDIB& image, const std::vector<TRect>& separators, const Comb& comb, bool reconnectChars = false) {
    bool erased = false;
    for (const TRect& separator : separators) {
        // Judged by its centre, so a thick separator is not shifted by its width.
        if (!comb.HasSeparatorAt(RectCenterX(separator))) continue;
        EraseLine(image, Axis::Vertical, separator, {.CleanBorder = true, .ReconnectChars = reconnectChars});
        erased = true;
    }
    return erased;
}

}  // namespace

int FindCharRects(const TDIB& image, const FormLineSearch& search, TRectBoxList& boxes, TBlobList& separators) {
    FindRects(image, search, boxes);
    return TagSeparators(image, search, boxes, separators, [](const TRect& line, const TRectBoxItem& box) {
        // A separator has to meet both the top and the bottom side; a stroke that touches only one
        // is not listed.
        return MeetsBetweenTheEnds(SquareFromTopEdge(line), box.Top) &&
               MeetsBetweenTheEnds(SquareFromBottomEdge(line), box.Bottom);
    });
}

int FindCharSeparators(const TDIB& image, const FormLineSearch& search, TBlobList& baselines, TBlobList& separators) {
    FindUniqueHLines(image, search.Horizontal(), baselines);
    return TagSeparators(image, search, baselines, separators, [](const TRect& tick, const TBlobItem& baseline) {
        // Only the tick's lower end counts, so a line that merely crosses the baseline and ends
        // well below it is not a tick.
        return RectsIntersect(SquareFromBottomEdge(tick), baseline.Rect);
    });
}

int FindDiscCharSeparators(const TDIB& image, const FormLineSearch& search, TBlobList& baselines, TBlobList& separators,
                           int maxDist) {
    FindUniqueHLines(image, search.Horizontal(), baselines);
    // Must come before the tagging, since joining removes entries and so shifts the indices that
    // serve as tags.
    JoinPieces(baselines, maxDist);
    return TagSeparators(image, search, baselines, separators, [&](const TRect& tick, const TBlobItem& baseline) {
        // A tick 30 high reaches 10: ending at 195 above a baseline at 200, it belongs to it. The
        // same reach applies beyond the baseline's ends. In 64 bits the sums below cannot
        // overflow.
        const int64_t reach = maxDist != 0 ? maxDist : (tick.Bottom - tick.Top) / 3;
        const TRect& line = baseline.Rect;
        return tick.Bottom <= line.Top && line.Top - tick.Bottom < reach && line.Left - reach < tick.Right &&
               tick.Left < line.Right + reach;
    });
}

void RemoveCharRects(TDIB& image, const FormLineSearch& search, int characters, bool reconnectChars) {
    TRectBoxList boxes;
    TBlobList separators;
    FindCharRects(image, search, boxes, separators);
    for (int i = 0; i < boxes.Count(); ++i) {
        const TRectBoxItem& box = boxes.GetRectBox(i);
        EraseBox(image, box, reconnectChars);
        // The cells are measured from the middle of one side to the middle of the other, so the
        // thickness of the sides does not distort the pitch.
        const Comb comb{RectCenterX(box.Left), RectCenterX(box.Right), characters, IsOnBoxPitch};
        EraseSeparators(image, SeparatorsOf(separators, i), comb, reconnectChars);
    }
}

void RemoveCharSeparators(TDIB& image, const FormLineSearch& search, int characters) {
    TBlobList baselines;
    TBlobList separators;
    FindCharSeparators(image, search, baselines, separators);
    for (int i = 0; i < baselines.Count(); ++i) {
        const TRect& baseline = baselines.GetItem(i).Rect;
        EraseLine(image, Axis::Horizontal, baseline, {.CleanBorder = true});
        EraseSeparators(image, SeparatorsOf(separators, i), {baseline.Left, baseline.Right, characters, IsOnTickPitch});
    }
}

void RemoveDistCharSeparators(TDIB& image, const FormLineSearch& search, int characters, int maxDist) {
    TBlobList baselines;
    TBlobList separators;
    FindDiscCharSeparators(image, search, baselines, separators, maxDist);
    for (int i = 0; i < baselines.Count(); ++i) {
        const TRect& baseline = baselines.GetItem(i).Rect;
        const std::vector<TRect> ticks = SeparatorsOf(separators, i);
        Comb comb{baseline.Left, baseline.Right, characters, IsOnLooseTickPitch};
        for (const TRect& tick : ticks) {
            // Ticks may stand beyond the baseline's ends, and the comb then grows to their
            // centres. With a baseline from 100 to 500, a tick from 92 to 96 moves the start to
            // 94, and 8 cells get a pitch of 50.75.
            if (tick.Left < comb.First) comb.First = RectCenterX(tick);
            if (tick.Right > comb.Last) comb.Last = RectCenterX(tick);
        }
        // The separators go first, because their result decides about the baseline: a line whose
        // ticks are all off the pitch stays, and so does one without ticks.
        if (EraseSeparators(image, ticks, comb)) EraseLine(image, Axis::Horizontal, baseline, {.CleanBorder = true});
    }
}

}  // namespace quorio
