// The general-purpose stream filters of PDF (ISO 32000, 7.4), one routine for each. TPDFStream runs them as a
// chain; the image decoder calls them singly.
//
// Damaged data is no error: a decoder returns what it had decoded before the damage. The one failure is a result
// beyond kMaxStreamBytes, which throws ELimitError.

#pragma once

#include <string>
#include <string_view>

#include "pdf/objects/predictor.h"

namespace quorio::pdf {

using TPDFFlateParms = TPDFPredictorParms;
using TPDFLZWParms = TPDFPredictorParms;

std::string FlateDecode(std::string_view data);
std::string FlateDecodeWithPredictor(std::string_view data, const TPDFFlateParms& parms);
/// A zlib stream at the default level; empty for empty data.
std::string FlateEncode(std::string_view data);
/// A zlib stream without compression; empty for empty data.
std::string FlateEncodeStored(std::string_view data);

std::string ASCII85Decode(std::string_view data);
/// In lines of a little over 70 characters, closed by "~>".
std::string ASCII85Encode(std::string_view data);
std::string ASCIIHexDecode(std::string_view data);
std::string RunLengthDecode(std::string_view data);

/// Where in a byte the first code begins: at the lowest bit as in GIF, or at the highest as in PDF and TIFF.
enum class TPDFLZWFillOrder { foBottom, foTop };

/// The LZW decoder. It keeps nothing between calls.
struct TPDFLZWDecompressor {
    TPDFLZWFillOrder FillOrder = TPDFLZWFillOrder::foTop;
    /// Whether codes widen one code sooner than they must, as is usual in PDF and TIFF.
    bool EarlyChange = false;
    /// The width of the first code in bits, from 2 to 12.
    int InitialCodeSize = 9;

    std::string Decompress(std::string_view input) const;
    std::string Decompress(std::string_view input, const TPDFLZWParms& parms) const;
};

}  // namespace quorio::pdf
