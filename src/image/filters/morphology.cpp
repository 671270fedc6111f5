#include "image/filters/morphology.h"

#include <algorithm>

#include "base/numbers.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/filters/bit_neighbours.h"

namespace quorio {
namespace {

using Word = BitPlane::Word;
using Around = const BitNeighbours&;

int ValueOrWhite(const TDIB& image, int x, int y) {
    return image.Contains(x, y) ? image.GetPixelValue(x, y) : image.GetWhiteValue();
}

template <class Rule>
TDIB MappedCopy(const TDIB& image, Rule rule) {
    RequireFormat(image, pf1bit);
    RequirePixels(image);
    TDIB result = NewLike(image, image.Width(), image.Height());
    MapNeighbourhoods(BitPlane::Ink(image), rule).StoreInto(result, image.GetBlackValue());
    return result;
}

void SpreadInside(TDIB& image, int value) {
    if (image.PixelFormat() != pf1bit || image.IsEmpty()) return;
    const BitPlane plane = BitPlane::Matching(image, value);
    BitPlane spread =
        MapNeighbourhoods(plane, [](Around around) { return around.Centre | around.AnySide() | around.AnyCorner(); });
    CopyBorder(plane, spread);
    spread.StoreInto(image, value);
}

/// Lengthens each run at both ends, and transposes the result.
BitPlane WidenedAndTurned(const BitPlane& plane, int radius) {
    radius = std::clamp(radius, 0, plane.Width());
    BitPlane widened(plane.Width(), plane.Height());
    for (int y = 0; y < plane.Height(); ++y) {
        plane.ForEachRun(y, [&](int left, int right) {
            widened.Fill(y, std::max(left - radius, 0), std::min(right + radius, plane.Width() - 1), /*set=*/true);
        });
    }
    return widened.Transposed();
}

}  // namespace

int GetWest(const TDIB& image, int x, int y) {
    return ValueOrWhite(image, x - 1, y);
}

int GetEast(const TDIB& image, int x, int y) {
    return ValueOrWhite(image, x + 1, y);
}

int GetNorth(const TDIB& image, int x, int y) {
    return ValueOrWhite(image, x, y - 1);
}

int GetSouth(const TDIB& image, int x, int y) {
    return ValueOrWhite(image, x, y + 1);
}

TDIB Erode(const TDIB& image) {
    return MappedCopy(image, [](Around around) { return around.Centre & around.AllSides(); });
}

TDIB Dilate(const TDIB& image) {
    return MappedCopy(image, [](Around around) { return around.Centre | around.AnySide(); });
}

TDIB Darkize(const TDIB& image) {
    return MappedCopy(image, [](Around around) { return around.North | around.Centre | around.South; });
}

void DilateAscent(TDIB& image) {
    SpreadInside(image, image.GetBlackValue());
}

void ErodeAscent(TDIB& image) {
    SpreadInside(image, image.GetWhiteValue());
}

void Thick(TDIB& image, int radius) {
    RequireFormat(image, pf1bit);
    WidenedAndTurned(WidenedAndTurned(BitPlane::Ink(image), radius), radius).StoreInto(image, image.GetBlackValue());
}

void Outline(TDIB& image, bool noStrong) {
    RequirePixels(image);
    const BitPlane ink = BitPlane::Ink(image);
    BitPlane exposed = MapNeighbourhoods(BitPlane::Matching(image, image.GetWhiteValue()), [&](Around white) {
        return white.AnySide() | (noStrong ? 0 : white.AnyCorner());
    });
    CopyBorder(ink, exposed);

    const int black = image.GetBlackValue();
    BlankAll(image);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = exposed.NextSet(y, 0); x < image.Width(); x = exposed.NextSet(y, x + 1)) {
            if (ink.Get(x, y)) image.SetPixelValue(x, y, black);
        }
    }
}

int Smooth(TDIB& image, int minStrongConnections, bool onlyBlack) {
    if (image.PixelFormat() != pf1bit) return 0;
    BitPlane ink = BitPlane::Ink(image);
    const BitPlane flips = MapNeighbourhoods(ink, [&](Around around) {
        return ~around.SidesAgree(minStrongConnections) & (onlyBlack ? around.Centre : ~Word{0});
    });
    const int count = FlipPixels(ink, flips);
    ink.StoreInto(image, image.GetBlackValue());
    return count;
}

TDIB ReduceDark(const TDIB& image, int blockWidth, int blockHeight) {
    RequireFormat(image, pf1bit);
    TDIB reduced(CheckedDiv(image.Width(), blockWidth), CheckedDiv(image.Height(), blockHeight), pf1bit,
                 CheckedDiv(image.XResolution(), blockWidth), CheckedDiv(image.YResolution(), blockHeight));
    RequirePixels(reduced);
    const BitPlane ink = BitPlane::Ink(image);
    BitPlane blocks(reduced.Width(), reduced.Height());
    for (int y = 0; y < reduced.Height() * blockHeight; ++y) {
        ink.ForEachRun(y, [&](int left, int right) {
            blocks.Fill(y / blockHeight, left / blockWidth, std::min(right / blockWidth, reduced.Width() - 1),
                        /*set=*/true);
        });
    }
    blocks.StoreInto(reduced, reduced.GetBlackValue());
    return reduced;
}

}  // namespace quorio
