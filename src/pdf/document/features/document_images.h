// The images that can be drawn on a document's pages: those made from files or samples, and those found among the
// objects of a loaded file. The document owns them, and gives each a resource name of its own.
//
// Finding an image only notes where it is. It is decoded when Image first asks for it, so taking one picture out of a
// long scan costs one picture, and an image that cannot be decoded is kept without data instead of throwing.
//
// An image lives until ReleaseImage, or until the document is loaded again, made blank or destroyed; a found one keeps
// its stream, of the document's store, until it is decoded. Every image that is made or found gets a name, and throws
// as document.h says of random names; only NewImageFromStream throws more, as it says.

#pragma once

#include <string>
#include <string_view>

#include "pdf/images/pdf_image.h"

namespace quorio::pdf {

class TPDFDocument;
class TPDFStream;

/// An image of the file in the stream; null, and nothing changes, when that cannot be carried over. `options` are as
/// for TPDFImage::NewImageFromStream; besides, 2 lets a large bitmap become JPEG and -1 uses ImageGDIPlusSettings.
/// Passes on what the stream throws, and what a damaged GIF file throws there.
TPDFImage* NewImageFromStream(TPDFDocument& document, Stream& inStream, int options, int compress);
/// See TPDFImage::NewImageDirectFromString. Null on failure.
TPDFImage* NewImageDirectFromString(TPDFDocument& document, std::string source, int width, int height,
                                    int bitsPerComponent, std::u16string_view colorSpace, std::u16string_view filter,
                                    std::u16string_view decode, bool interpolate);

/// Adds an image XObject of the document. Its ImageData is a BMP file with `fullConvert`; without, JPEG and fax data
/// are wrapped as they are.
void AddImageFromStream(TPDFDocument& document, TPDFStream& imageStream, int objNum, int genNum, bool fullConvert);
/// Adds the images that the pages name in their own resources, forms, patterns and annotations: each once, in the
/// order of first use, and each with the number of the page that uses it first. Gives their number.
int FindImagesMode1(TPDFDocument& document, bool fullConvert);
/// Adds every image of the object table, used or not, and gives their number. Decodes every entry of the table.
int FindImagesMode2(TPDFDocument& document, bool fullConvert);

int ImageCount(TPDFDocument& document);
/// Counted from 0; null out of range. An image that cannot be decoded has no ImageData.
TPDFImage* Image(TPDFDocument& document, int index);
/// The number of the page that uses the image at `index` first, counted from 1: a picture belongs with that page, which
/// need not have the image's own number. 0 when that is not known: out of range, not found on a page, or found on one
/// that the tree does not name by reference.
int ImagePage(TPDFDocument& document, int index);
bool IsImage(TPDFDocument& document, const TPDFImage* image);
/// Frees the image; what it has put into the document stays. False when it is not one of the document's.
bool ReleaseImage(TPDFDocument& document, const TPDFImage* image);

/// How the document's images are drawn when they are converted.
TGDIPlusSettings& ImageGDIPlusSettings(TPDFDocument& document);

}  // namespace quorio::pdf
