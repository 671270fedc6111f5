/*
 * Walks the filter chain of an image stream once, in order. General filters are undone step by
 * step, each on the output of the one before, while an image codec is merely noted with its
 * parameters.
 */
#include "pdf/images/decoding/image_filters.h"

#include "pdf/objects/filter_chain.h"

namespace quorio::pdf {
namespace {

ImageCodec CodecNamed(std::string_view name) {
    if (name == "DCTDecode" || name == "DCT" || name == "JPEGDecode") return ImageCodec::DCT;
    if (name == "CCITTFaxDecode" || name == "CCF") return ImageCodec::CCITT;
    if (name == "JBIG2Decode") return ImageCodec::JBIG2;
    return name == "JPXDecode" ? ImageCodec::JPX : ImageCodec::None;
}

}  // namespace

FilteredImage::FilteredImage(const TPDFStream& source, const TPDFFindObjectEvent& lookup) : FRaw(source.Stream()) {
    for (FilterStep step : ReadFilterChain(*source.Dictionary(), lookup)) {
        // Only images may abbreviate these two.
        if (step.Name == "AHx") step.Name = "ASCIIHexDecode";
        if (step.Name == "LZW") step.Name = "LZWDecode";

        if (const ImageCodec codec = CodecNamed(step.Name); codec != ImageCodec::None) {
            FCodec = codec;
            FParms = step.Parms;
        } else if (auto output = UndoFilter(step, Data())) {
            // `UndoFilter` may be reading from `FUnfiltered` through `Data()`, so its output is
            // moved in after it returns. A step without output leaves the data as it was.
            FUnfiltered = std::move(output);
        }
    }
}

}  // namespace quorio::pdf
