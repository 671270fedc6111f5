/*
 * Reads and writes the numbers of an array as the edges of a rectangle. The constructor takes
 * pointers to the number objects and exchanges pointers, not values, so that left and bottom start
 * as the smaller ones. Getters and setters go through Read and Write, which take a null pointer as
 * 0 and as nothing to do, so a view that is no rectangle needs no checks of its own.
 */
#include "pdf/objects/rectangle.h"

#include "pdf/objects/array.h"

namespace quorio::pdf {
namespace {

constexpr int kCoordinateCount = 4;

double Read(const TPDFNumeric* edge) {
    return edge != nullptr ? edge->AsDouble() : 0;
}

void Write(TPDFNumeric* edge, double value) {
    if (edge != nullptr) edge->SetTo(value);
}

bool AreOrdered(const TPDFNumeric* low, const TPDFNumeric* high) {
    return Read(high) >= Read(low);
}

void OrderValues(TPDFNumeric* low, TPDFNumeric* high) {
    if (AreOrdered(low, high)) return;
    const double larger = Read(low);
    Write(low, Read(high));
    Write(high, larger);
}

}  // namespace

TPDFRectangle::TPDFRectangle(const TPDFArray* array) {
    if (array == nullptr || array->Count() != kCoordinateCount || !array->AllItemsNumeric()) return;
    FLLX = array->Get<TPDFNumeric>(0);
    FLLY = array->Get<TPDFNumeric>(1);
    FURX = array->Get<TPDFNumeric>(2);
    FURY = array->Get<TPDFNumeric>(3);
    // For [100 0 20 50] left becomes the third item, 20, and right the first, 100, so a later
    // SetLeft writes to the third item.
    if (!AreOrdered(FLLX, FURX)) std::swap(FLLX, FURX);
    if (!AreOrdered(FLLY, FURY)) std::swap(FLLY, FURY);
}

double TPDFRectangle::Left() const {
    return Read(FLLX);
}
double TPDFRectangle::Bottom() const {
    return Read(FLLY);
}
double TPDFRectangle::Right() const {
    return Read(FURX);
}
double TPDFRectangle::Top() const {
    return Read(FURY);
}

double TPDFRectangle::GetDimension(TPDFDimension dimension) const {
    using enum TPDFDimension;
    switch (dimension) {
        case pdLeft: return Left();
        case pdTop: return Top();
        case pdWidth: return Width();
        case pdHeight: return Height();
        case pdRight: return Right();
        case pdBottom: return Bottom();
    }
    return 0;
}

void TPDFRectangle::SetLeft(double value) {
    Write(FLLX, value);
}
void TPDFRectangle::SetBottom(double value) {
    Write(FLLY, value);
}
void TPDFRectangle::SetRight(double value) {
    Write(FURX, value);
}
void TPDFRectangle::SetTop(double value) {
    Write(FURY, value);
}

void TPDFRectangle::Fix() {
    // The pointers keep their edges here: left 30 and right 10 become left 10 and right 30 in the
    // array itself.
    OrderValues(FLLX, FURX);
    OrderValues(FLLY, FURY);
}

}  // namespace quorio::pdf
