// The boxes found on a form, each as the four strips of its ruling.

#pragma once

#include <vector>

#include "base/rect.h"

namespace quorio {

struct TRectBoxItem {
    TRect Top;
    TRect Left;
    TRect Right;
    TRect Bottom;
    TRect Area;  ///< the smallest rectangle around the four
};

class TRectBoxList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    void Add(const TRect& left, const TRect& top, const TRect& right, const TRect& bottom);

    /// The reference lasts until the next `Add`. Throws `ERangeError` "Indice non valido per RectBox" for a bad index.
    TRectBoxItem& GetRectBox(int index);

private:
    std::vector<TRectBoxItem> FItems;
};

}  // namespace quorio
