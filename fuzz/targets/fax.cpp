// Fax data, behind two bytes of width and one that chooses the coding and its options.

#include <vector>

#include "base/byte_reader.h"
#include "harness.h"
#include "pdf/images/fax/ccitt_decoder.h"

namespace quorio::fuzz {

// Decodes what follows the three header bytes into a buffer of 64 rows, by one of three codings.
void Fuzz(std::string_view input) {
    constexpr int kHeight = 64;
    enum Choice { kGroup4 = 1, kMixed = 2, kAligned = 4, kFillBits = 8, kLowBitFirst = 16 };

    ByteReader reader(input);
    // The width can be 0 to 65535; an input of fewer than three bytes ends in an EReadError.
    const int width = reader.U16BE();
    const int choices = reader.U8();
    const std::string_view data = input.substr(reader.Position());
    const pdf::TEngineCCITTDecoder decoder(width, kHeight,
                                           {.FillOrder = (choices & kLowBitFirst) != 0 ? 2 : 1,
                                            .EncodedByteAlign = (choices & kAligned) != 0,
                                            .FillBits = (choices & kFillBits) != 0});
    std::vector<uint8_t> rows(decoder.Stride() * kHeight);
    // Group 4 outranks mixed: choices of 3 still runs DecodeT6, 2 runs DecodeT42D, and 20 runs
    // DecodeT41D with aligned, low-bit-first data.
    if ((choices & kGroup4) != 0) {
        decoder.DecodeT6(rows, data);
    } else if ((choices & kMixed) != 0) {
        decoder.DecodeT42D(rows, data);
    } else {
        decoder.DecodeT41D(rows, data);
    }
}

}  // namespace quorio::fuzz
