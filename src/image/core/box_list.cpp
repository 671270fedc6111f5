/*
 * Adds boxes with their enclosing rectangle worked out once, so a strip changed later through
 * `GetRectBox` leaves `Area` as it was.
 */
#include "image/core/box_list.h"

#include "base/errors.h"

namespace quorio {

void TRectBoxList::Add(const TRect& left, const TRect& top, const TRect& right, const TRect& bottom) {
    FItems.push_back({top, left, right, bottom, BoundingRect(BoundingRect(top, left), BoundingRect(right, bottom))});
}

TRectBoxItem& TRectBoxList::GetRectBox(int index) {
    if (index < 0 || index >= Count()) throw ERangeError("Indice non valido per RectBox");
    return FItems[index];
}

}  // namespace quorio
