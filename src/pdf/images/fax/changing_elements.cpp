#include "pdf/images/fax/changing_elements.h"

#include <algorithm>

#include "base/errors.h"

namespace quorio::pdf::fax {
namespace {

/// Besides a change at every pixel, a valid row can have empty runs at both ends.
constexpr size_t kSpareChanges = 4;

/// The reference row ends with the width as a b1 of either colour and as their b2, so the search needs no other bound.
constexpr size_t kEndMarks = 3;

void PaintBlack(MutableByteSpan pixels, unsigned firstColumn, unsigned lastColumn) {
    const unsigned first = firstColumn / 8;
    const unsigned last = lastColumn / 8;
    const auto firstMask = static_cast<uint8_t>(0xFF >> firstColumn % 8);
    const auto lastMask = static_cast<uint8_t>(0xFF << (7 - lastColumn % 8));
    if (first == last) {
        pixels[first] |= firstMask & lastMask;
        return;
    }
    pixels[first] |= firstMask;
    std::fill(&pixels[first + 1], &pixels[last], 0xFF);
    pixels[last] |= lastMask;
}

}  // namespace

ChangingElements::ChangingElements(int width)
    : FWidth(width), FCapacity(width + kSpareChanges), FReference(kEndMarks, width) {}

void ChangingElements::FinishRow(int column, MutableByteSpan pixels, int paintLimit) {
    if (CurrentColour() == Colour::Black) FRow.push_back(column);
    for (size_t i = 0; i < FRow.size(); i += 2) {
        const int end = std::min(FRow[i + 1], paintLimit);
        if (FRow[i] < end) PaintBlack(pixels, FRow[i], end - 1);
    }

    while (!FRow.empty() && FRow.back() >= FWidth) FRow.pop_back();
    FRow.insert(FRow.end(), kEndMarks, FWidth);
    FRow.swap(FReference);
    FRow.clear();
    FB1Index = 0;
}

void ChangingElements::ThrowOverflow() {
    throw ELimitError("A fax row has more colour changes than pixels.");
}

}  // namespace quorio::pdf::fax
