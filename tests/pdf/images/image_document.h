// The least of a document that an image object needs, and an independent reader's view of it.

#pragma once

#include <string>
#include <vector>

#include "pdf/images/pdf_image.h"
#include "pdf/objects/structure.h"
#include "platform/graphics/bitmap.h"

namespace quorio::testing {

class ImageDocument {
public:
    ImageDocument();

    bool Add(std::string_view file, int options = 0);

    /// An entry of the image's dictionary in PDF syntax; empty when there is none.
    std::string Entry(std::string_view key) const;
    pdf::TPDFStream& Stream() const { return *pdf::ResolveAs<pdf::TPDFStream>(Image.IndRef()); }

    /// The image on a white page, at its own size, as pdftoppm draws it. A complaint fails the test.
    platform::TBitmap Rendered() const;

    pdf::TPDFStructure Structure;
    std::vector<pdf::TPDFObject*> Objects;
    pdf::TPDFImage Image{Structure, "Im1"};
};

/// The side of the squares that test pictures are made of; large enough for their centres to survive JPEG and seams.
inline constexpr int kSquare = 8;

/// Squares in no regular order: white and black, or those and the three primaries.
platform::TBitmap Squares(int width, int height, bool coloured);

/// How many of the squares' centres are plainly of different colours.
int CountDifferentSquares(const platform::TBitmap& actual, const platform::TBitmap& expected);

}  // namespace quorio::testing
