// Undoes the general filters of an image stream, and finds out which image codec the remaining data is for.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/objects/dictionary.h"
#include "pdf/objects/stream.h"

namespace quorio::pdf {

enum class ImageCodec : uint8_t { None, DCT, JPX, CCITT, JBIG2 };

/// Borrows the stream, which must outlive it, and the codec's parameters, which are the document's.
class FilteredImage {
public:
    /// An image codec does not end the chain, and of several the last one counts. Throws `ELimitError` where a filter
    /// would give more than a stream may hold.
    FilteredImage(const TPDFStream& source, const TPDFFindObjectEvent& lookup);

    /// The filter's own result, or the stream's bytes where no filter changed them.
    std::string_view Data() const { return FUnfiltered ? std::string_view(*FUnfiltered) : FRaw; }
    ImageCodec Codec() const { return FCodec; }

    /// A parameter of the codec as it stands; null when it is absent.
    TPDFObject* Parameter(std::string_view key) const { return FParms != nullptr ? FParms->GetRaw(key) : nullptr; }

private:
    std::string_view FRaw;
    std::optional<std::string> FUnfiltered;
    ImageCodec FCodec = ImageCodec::None;
    const TPDFDictionary* FParms = nullptr;
};

}  // namespace quorio::pdf
