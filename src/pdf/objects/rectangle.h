// A view of a four-number array, such as a /MediaBox, as a rectangle. A file may give any two opposite corners;
// the view sorts out which number is which edge and leaves the array as it is. The setters write through to it.
//
// The view keeps pointers to the four number objects, which belong to the array's store: it must not outlive them, and
// it does not see an item that the array is given later.

#pragma once

namespace quorio::pdf {

class TPDFArray;
class TPDFNumeric;

enum class TPDFDimension { pdLeft, pdTop, pdWidth, pdHeight, pdRight, pdBottom };

class TPDFRectangle {
public:
    /// Anything but an array of four direct numbers is no rectangle: it reads as 0 and ignores writes.
    explicit TPDFRectangle(const TPDFArray* array);

    bool IsRectangle() const { return FLLX != nullptr; }

    double Left() const;
    double Bottom() const;
    double Right() const;
    double Top() const;
    double Width() const { return Right() - Left(); }
    double Height() const { return Top() - Bottom(); }
    double GetDimension(TPDFDimension dimension) const;

    void SetLeft(double value);
    void SetBottom(double value);
    void SetRight(double value);
    void SetTop(double value);
    /// Exchanges the values of opposite edges that the setters have moved past each other.
    void Fix();

private:
    TPDFNumeric* FLLX = nullptr;
    TPDFNumeric* FLLY = nullptr;
    TPDFNumeric* FURX = nullptr;
    TPDFNumeric* FURY = nullptr;
};

}  // namespace quorio::pdf
