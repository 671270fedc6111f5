/*
 * Copies a strip and turns the bits of the copy where needed, leaving `Strips` untouched.
 */
#include "pdf/images/tiff/tiff_page.h"

#include "pdf/images/bit_order.h"

namespace quorio::pdf {

std::string TTIFFPage::StripData(size_t index) const {
    std::string data = Strips[index];
    if (FillOrder == kLowBitFirst) ReverseBits(AsMutableBytes(data));
    return data;
}

}  // namespace quorio::pdf
