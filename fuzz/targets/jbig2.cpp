// JBIG2 segments, as a PDF embeds them or as a whole file.

#include <array>

#include "harness.h"
#include "pdf/images/jbig2/jbig2_decoder.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    pdf::TEngineJBIG2Decoder decoder;
    std::array<uint8_t, 64> row{};
    if (decoder.LoadFromByteArray(input)) decoder.GetPackedRow(decoder.Height() - 1, row);
}

}  // namespace quorio::fuzz
