#include "image/filters/thinning.h"

#include <array>
#include <string_view>
#include <utility>

#include "image/core/requirements.h"
#include "image/filters/bit_neighbours.h"

namespace quorio {
namespace {

using Word = BitPlane::Word;

/// The pixels whose black neighbours form one arc of two to six. Such a pixel joins nothing and ends no line.
Word OnASimpleEdge(const BitNeighbours& around) {
    const std::array ring{around.North, around.NorthEast, around.East, around.SouthEast,
                          around.South, around.SouthWest, around.West, around.NorthWest};
    Word oneArc = 0;
    Word moreArcs = 0;
    Word twoBlack = 0;
    Word twoWhite = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Word next = ring[(i + 1) % ring.size()];
        const Word arcStarts = ~ring[i] & next;
        moreArcs |= oneArc & arcStarts;
        oneArc |= arcStarts;
        twoBlack |= ring[i] & next;
        twoWhite |= ~(ring[i] | next);
    }
    return oneArc & ~moreArcs & twoBlack & twoWhite;
}

/// A stroke is peeled from its two sides in turn, or one two pixels thick would vanish.
BitPlane PeeledOnce(const BitPlane& ink) {
    const BitPlane half = MapNeighbourhoods(ink, [](const BitNeighbours& around) {
        return around.Centre & (~OnASimpleEdge(around) | (around.East & around.South & (around.North | around.West)));
    });
    return MapNeighbourhoods(half, [](const BitNeighbours& around) {
        return around.Centre & (~OnASimpleEdge(around) | (around.North & around.West & (around.East | around.South)));
    });
}

/// 'D' where a pixel can go. The row is NW W SW S as a binary number, the column SE E NE N.
constexpr std::string_view kCornerTable[] = {
    "...D.DDD....DDDD", "....D.DDD...DDDD", "................", "D...DDDDD...DDDD",
    ".D.D...D.....D.D", "D..D..D.DD.DD.D.", "DD.D.D.D.....D.D", "DD.DD.D.DD.DD.D.",
    ".D.D.D.D.....D.D", ".....D.D.....D.D", "................", ".....D.D.....D.D",
    "DD.D.D.D.....D.D", "DD.DD.D.DD.DD.D.", "DD.D.D.D.....D.D", "DD.DD.D.DD.DD.D.",
};

/// One pixel after the other: each removal changes what its neighbours are needed for.
void RemoveCorners(BitPlane& ink) {
    for (int y = 1; y < ink.Height() - 1; ++y) {
        for (int x = ink.NextSet(y, 1); x < ink.Width() - 1; x = ink.NextSet(y, x + 1)) {
            const auto digits = [&](int side) {
                return ink.Get(x + side, y + side) << 3 | ink.Get(x + side, y) << 2 | ink.Get(x + side, y - side) << 1 |
                       ink.Get(x, y - side);
            };
            if (kCornerTable[digits(-1)][digits(1)] == 'D') ink.Clear(x, y);
        }
    }
}

}  // namespace

void Thin(TDIB& image, bool retain8Connection) {
    RequireFormat(image, pf1bit);
    BitPlane ink = BitPlane::Ink(image);
    for (BitPlane peeled = PeeledOnce(ink); peeled != ink; peeled = PeeledOnce(ink)) ink = std::move(peeled);
    if (retain8Connection) RemoveCorners(ink);
    ink.StoreInto(image, image.GetBlackValue());
}

}  // namespace quorio
