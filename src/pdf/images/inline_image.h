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
    std::string ColorSpace;  ///< a device space or a resource's family is given without its slash
    /// The resource that /CS names, borrowed from the document; it counts before the text. Null when /CS names none.
    TPDFObject* ColorSpaceObj = nullptr;
    std::string Filter;
    std::string DecodeParms;
    std::string ImageData;  ///< may end in the white space before EI
    size_t ImageStart = 0;  ///< where the data begins in the content, and where it has ended
    size_t ImageEnd = 0;
    bool ImageMask = false;
    std::string Decode;
};

/// Reads the inline images of one text, in the order in which they come.
///
/// The data of an image whose coding has an end mark runs to that mark. When the mark is missing, the search for it
/// runs to the end of the text, and a page of many such images would be searched to its end for each of them. So the
/// reader remembers where its last search began and what it found, and a later search that starts within that reach
/// takes the answer: reading all the images of a text takes time in proportion to its length.
class InlineImageReader {
public:
    /// The reader borrows the text, which must outlive it.
    explicit InlineImageReader(std::string_view text = {}) : FText(text) {}

    /// Reads the image whose keys start at `position`, which counts from 0, and moves `position` past its EI. Without
    /// an EI the result is false and the position is the end of the text. `image` is cleared first, and filled as far
    /// as the text went. `lookup` finds the colour space among the `resources`; what it throws passes on.
    bool Read(size_t& position, TPDFInlineImage& image, const TPDFFindObjectEvent& lookup = {},
              TPDFObject* resources = nullptr);

private:
    /// The first end mark of ASCII85 at or after `from`; npos when there is none.
    size_t FindEndMark(size_t from);

    std::string_view FText;
    size_t FMarkSearchFrom = std::string_view::npos;
    size_t FMarkFound = std::string_view::npos;  ///< by the search from `FMarkSearchFrom`
};

/// How many bytes the readers of this thread have searched for the ends of images, all told. Reading all the images
/// of a text searches it in proportion to its length, however many images it holds; tests hold the count to that.
size_t InlineImageBytesSearched();

/// Reads one image, as `InlineImageReader::Read` does. For the images of a whole text, use one reader.
bool ReadInlineImage(std::string_view text, size_t& position, TPDFInlineImage& image,
                     const TPDFFindObjectEvent& lookup = {}, TPDFObject* resources = nullptr);

/// The image as an image XObject of `store`, which owns it, without its `ColorSpaceObj`, which belongs to another
/// store.
TPDFStream& ToImageStream(const TPDFInlineImage& image, TPDFStructure& store);

}  // namespace quorio::pdf
