// Images that are written into a content stream: BI, a dictionary with abbreviated keys and names, ID, the data, EI.
//
// Nothing tells the length of the data, and the data may itself contain "EI". So the end is worked out wherever the
// coding allows it (from the size, the JPEG markers, or the end mark of Flate and ASCII85), and is otherwise taken to
// be the first "EI" that plain text follows.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pdf/objects/structure.h"

namespace quorio::pdf {

/// The texts are PDF syntax with the abbreviations written out.
struct TPDFInlineImage {
    int Width = 0;
    int Height = 0;
    int BitsPerComponent = 0;
    std::string ColorSpace;               ///< a device space or a resource's family is given without its slash
    TPDFObject* ColorSpaceObj = nullptr;  ///< the resource that /CS names; it counts before the text
    std::string Filter;
    std::string DecodeParms;
    std::string ImageData;  ///< may end in the white space before EI
    size_t ImageStart = 0;  ///< where the data begins in the content, and where it has ended
    size_t ImageEnd = 0;
    bool ImageMask = false;
    std::string Decode;
};

/// Reads the image whose keys start at `position`, which counts from 0, and moves `position` past its EI. Without an
/// EI the result is false and the position is the end of the text.
bool ReadInlineImage(std::string_view text, size_t& position, TPDFInlineImage& image,
                     const TPDFFindObjectEvent& lookup = {}, TPDFObject* resources = nullptr);

/// The image as an image XObject of `store`, without its `ColorSpaceObj`, which belongs to another store.
TPDFStream& ToImageStream(const TPDFInlineImage& image, TPDFStructure& store);

}  // namespace quorio::pdf
