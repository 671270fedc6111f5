#include "pdf/render/printer_boxes.h"

#include <algorithm>
#include <array>

namespace quorio::pdf {
namespace {

/// Two rectangles are merged when they fill more than this share of the rectangle around them.
constexpr double kMergingShare = 0.8;

bool HasArea(const TRect& box) {
    return box.Right > box.Left && box.Bottom > box.Top;
}

double AreaOf(const TRect& box) {
    return static_cast<double>(box.Right - box.Left) * (box.Bottom - box.Top);
}

/// What is left of `box` above, below, left and right of a hole in it.
std::array<TRect, 4> PiecesAround(const TRect& box, const TRect& hole) {
    return {{{box.Left, box.Top, box.Right, hole.Top - 1},
             {box.Left, hole.Bottom + 1, box.Right, box.Bottom},
             {box.Left, hole.Top, hole.Left - 1, hole.Bottom},
             {hole.Right + 1, hole.Top, box.Right, hole.Bottom}}};
}

}  // namespace

std::optional<TRect> TPrinterBBoxArray::AdjustBBox(const BoxF& box) const {
    const BoxF ordered = platform::TransformedBounds(box, kIdentityXForm);
    if (!(ordered.Width() > 0 && ordered.Height() > 0)) return std::nullopt;
    const TRect pixels = Intersection(platform::TouchedPixels(ordered), {0, 0, FLimit.X, FLimit.Y});
    return HasArea(pixels) ? std::optional(pixels) : std::nullopt;
}

bool TPrinterBBoxArray::IsBBoxInPrinterArray(const BoxF& box) const {
    const auto pixels = AdjustBBox(box);
    return !pixels ||
           std::any_of(FBoxes.begin(), FBoxes.end(), [&](const TRect& listed) { return Encloses(listed, *pixels); });
}

void TPrinterBBoxArray::AddToPrinterBBoxArray(const BoxF& box) {
    const auto pixels = AdjustBBox(box);
    if (!pixels) return;
    Insert(*pixels);

    // A merged rectangle may cut others into pieces that ask to be merged again, so the rounds are counted.
    size_t rounds = FBoxes.size() * FBoxes.size();
    while (rounds > 0 && MergeOnePair()) --rounds;
}

void TPrinterBBoxArray::Insert(const TRect& box) {
    std::vector<TRect> boxes{box};
    for (const TRect& listed : FBoxes) {
        if (const TRect common = Intersection(listed, box); HasArea(common)) {
            const auto pieces = PiecesAround(listed, common);
            std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(boxes), HasArea);
        } else {
            boxes.push_back(listed);
        }
    }
    FBoxes = std::move(boxes);
}

bool TPrinterBBoxArray::MergeOnePair() {
    for (auto later = std::ssize(FBoxes) - 1; later > 0; --later) {
        for (auto earlier = later - 1; earlier >= 0; --earlier) {
            const TRect both = BoundingRect(FBoxes[later], FBoxes[earlier]);
            if (AreaOf(FBoxes[later]) + AreaOf(FBoxes[earlier]) <= kMergingShare * AreaOf(both)) continue;
            FBoxes.erase(FBoxes.begin() + later);
            FBoxes.erase(FBoxes.begin() + earlier);
            Insert(both);
            return true;
        }
    }
    return false;
}

}  // namespace quorio::pdf
