/*
 * Paints over the gaps between dark pixels that lie within a given distance of each other on a
 * line. The dark pixels are first gathered in a bit plane, and the painting goes to the image, so
 * painted pixels never extend the reach. The row functions return a changed copy; the vertical one
 * turns the plane and paints its own argument.
 */
#include "image/layout/smear.h"

#include <algorithm>

#include "image/core/drawing.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/layout/plane_where.h"

namespace quorio {
namespace {

/// The end of the stretch that begins at the dark pixel x: step by step to the farthest dark pixel within reach.
int EndOfStretch(const BitPlane& dark, int y, int x, int distance) {
    // With dark pixels at 0, 4 and 9 of a long row and a distance of 5, the first step tries 5 and
    // falls back to 4, the next reaches 9, and the stretch ends there. The walk back cannot pass
    // x, which is dark itself.
    while (x < dark.Width() - 2) {
        int next = x + std::min(distance, dark.Width() - 1 - x);
        while (!dark.Get(next, y)) --next;
        if (next == x) break;
        x = next;
    }
    return x;
}

/// The plane's rows are the image's lines along the axis.
void PaintStretches(TDIB& image, Axis axis, const BitPlane& dark, int distance, int color) {
    // A negative distance would put `next` before x, where the walk back could leave the row.
    if (distance <= 0) return;
    for (int y = 0; y < dark.Height(); ++y) {
        for (int start = dark.NextSet(y, 0); start < dark.Width();) {
            const int end = EndOfStretch(dark, y, start, distance);
            // A lone dark pixel needs no painting, as it is already in the image.
            if (end > start) FillRect(image, SeenAlong(axis, {start, y, end, y}), color);
            start = dark.NextSet(y, end + 1);
        }
    }
}

TDIB SmearRows(const TDIB& image, TPixelFormat format, int distance) {
    constexpr int kLightestDark = 128;

    RequireFormat(image, format);
    TDIB smeared = Duplicate(image);
    if (format == pf8bit) {
        // The plane takes in every shade up to the limit, but the stretch is painted with 0, so
        // dark gray strokes within it turn to 0 as well.
        const BitPlane dark = PlaneWhere(image, [](int value) { return value <= kLightestDark; });
        PaintStretches(smeared, Axis::Horizontal, dark, distance, 0);
    } else {
        PaintStretches(smeared, Axis::Horizontal, BitPlane::Ink(image), distance, image.GetBlackValue());
    }
    return smeared;
}

}  // namespace

std::optional<TDIB> Smear(const TDIB& image, int distance) {
    // 4 bits are named apart because the shared test does not cover them. The image's own format
    // is then passed on, so the depth check in `SmearRows` holds.
    if (!IsMonoGrayOrColor(image) && image.PixelFormat() != pf4bit) return std::nullopt;
    return SmearRows(image, image.PixelFormat(), distance);
}

TDIB Smear1BitHorz(const TDIB& image, int distance) {
    return SmearRows(image, pf1bit, distance);
}

TDIB Smear4Bit(const TDIB& image, int distance) {
    return SmearRows(image, pf4bit, distance);
}

TDIB Smear8Bit(const TDIB& image, int distance) {
    return SmearRows(image, pf8bit, distance);
}

TDIB Smear24Bit(const TDIB& image, int distance) {
    return SmearRows(image, pf24bit, distance);
}

void Smear1BitVert(TDIB& image, int distance) {
    RequireFormat(image, pf1bit);
    PaintStretches(image, Axis::Vertical, BitPlane::Ink(image, Axis::Vertical), distance, image.GetBlackValue());
}

}  // namespace quorio
