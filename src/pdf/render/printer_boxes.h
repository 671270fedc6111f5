// The parts of a printed page that need a second pass, because what lies there is translucent or patterned and has to
// be sent as pixels. They are kept as a few rectangles that do not overlap; neighbours are merged where that wastes
// little. All edges are inclusive.

#pragma once

#include <optional>
#include <vector>

#include "base/rect.h"
#include "pdf/canvas/xform.h"

namespace quorio::pdf {

class TPrinterBBoxArray {
public:
    /// The largest coordinates of the device.
    explicit TPrinterBBoxArray(TPoint limit) : FLimit(limit) {}

    const std::vector<TRect>& Boxes() const { return FBoxes; }

    /// The whole pixels of the device that lie between two corners; nothing when there are none.
    std::optional<TRect> AdjustBBox(const BoxF& box) const;

    /// Whether one rectangle holds all that is on the device of the box.
    bool IsBBoxInPrinterArray(const BoxF& box) const;

    void AddToPrinterBBoxArray(const BoxF& box);

private:
    void Insert(const TRect& box);
    bool MergeOnePair();

    TPoint FLimit;
    std::vector<TRect> FBoxes;
};

}  // namespace quorio::pdf
