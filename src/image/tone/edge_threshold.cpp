/*
 * Separates ink from paper by the edges around it instead of by one grey level. `LabelSides` marks
 * the pixels near edges as the dark or bright side and leaves flat ones undecided. Small dark
 * specks may then be dropped, and two votes settle whole regions by their neighbours, the first
 * filling dark areas and the second confirming them as ink. The labels live in an 8-bit image
 * beside the grey one, which is rewritten only at the end.
 */
#include "image/tone/edge_threshold.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/page_buffers.h"
#include "image/core/requirements.h"
#include "image/measure/edge_window.h"
#include "image/measure/focus.h"
#include "image/measure/local_area.h"
#include "image/measure/run_components.h"
#include "image/measure/threshold_selectors.h"

namespace quorio {
namespace {

enum Label : uint8_t { kDark, kUndecided, kBright, kInk, kLabelCount };

TDIB LabelSides(const TDIB& image, int areaW, int areaH, int minActivity) {
    const int reachX = std::clamp(areaW / 2, 1, image.Width());
    const int reachY = std::max(areaH / 2, 1);
    const TDIB smoothed = GetMedArea(image, 3, 3);
    TDIB labels = Activity(smoothed);
    // The limit has to be found now, while `labels` still holds the activity; the loop below
    // replaces it with labels.
    if (minActivity < 0) minActivity = MinimumErrorThreshold(CalcHisto(labels));

    const EdgeRepeatingCopy source(smoothed, reachX);
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* row = labels.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            // The nine samples added below include the centre, so the result is the eight others
            // less eight times the centre. With a centre of 100, three samples of 200 and the rest
            // 100 it is 1200 - 900 = 300: darker than its surroundings, hence `kDark`.
            int laplacian = -9 * *source.At(x, y);
            for (const int dy : {-reachY, 0, reachY}) {
                const uint8_t* middle = source.At(x, int64_t{y} + dy);
                laplacian += middle[-reachX] + middle[0] + middle[reachX];
            }
            row[x] = row[x] < minActivity || laplacian == 0 ? kUndecided : laplacian > 0 ? kDark : kBright;
        }
    }
    return labels;
}

void DropSpecks(TDIB& labels, int sizeLimit) {
    ForEachComponent(BitPlane::Matching(labels, kDark), ctFull, [&](const RunComponent& speck) {
        // A component of exactly `sizeLimit` pixels is still dropped; for a larger one the loop
        // does not start.
        for (int y = speck.Rect.Top; y <= speck.Rect.Bottom && speck.Pixels <= sizeLimit; ++y) {
            std::replace(labels.Row(y) + speck.Rect.Left, labels.Row(y) + speck.Rect.Right + 1, kDark, kUndecided);
        }
    });
}

/// Relabels each region of `from` that touches more pixels of `pro` than of `contra`.
void Vote(TDIB& labels, Label from, Label to, Label pro, Label contra) {
    PageVector<int> lastCountedBy(static_cast<size_t>(labels.Width()) * labels.Height());
    int number = 0;
    ForEachComponent(BitPlane::Matching(labels, from), ctStrong, [&](const RunComponent& region) {
        ++number;
        std::array<int, kLabelCount> votes{};
        for (const PixelRun& run : region.Runs) {
            // The widened run also covers the region's own pixels, but their label is neither
            // `pro` nor `contra` in the calls below.
            const TRect around = ClipToImage(labels, {run.Left - 1, run.Y - 1, run.Right + 1, run.Y + 1});
            for (int y = around.Top; y <= around.Bottom; ++y) {
                int* countedBy = &lastCountedBy[static_cast<size_t>(y) * labels.Width()];
                // A pixel next to several runs votes once per region, as the exchange reveals
                // whether this region has already counted it. New numbers save clearing the buffer
                // between regions.
                for (int x = around.Left; x <= around.Right; ++x)
                    votes[labels.Row(y)[x]] += std::exchange(countedBy[x], number) != number;
            }
        }
        // A tie leaves the region as it was.
        if (votes[pro] <= votes[contra]) return;
        for (const PixelRun& run : region.Runs)
            std::fill(labels.Row(run.Y) + run.Left, labels.Row(run.Y) + run.Right + 1, to);
    });
}

}  // namespace

void EdgeThreshold(TDIB& image, int areaW, int areaH, int minActivity, int spotSizeLimit, BinaryOutput output) {
    MakeGrey(image);
    TDIB labels = LabelSides(image, areaW, areaH, minActivity);
    if (spotSizeLimit > 1) DropSpecks(labels, spotSizeLimit);
    // This must precede the next vote, which holds undecided neighbours against a dark region: the
    // flat inside of a broad stroke has to be dark by then.
    Vote(labels, kUndecided, kDark, kDark, kBright);
    Vote(labels, kDark, kInk, kBright, kUndecided);
    Remap(
        image, [&](int /*level*/, int label) { return output.For(label == kInk); }, labels);
    if (output.Convert1Bit) output.SplitAt(image, 128);
}

}  // namespace quorio
