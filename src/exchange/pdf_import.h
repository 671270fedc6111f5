// Reading a PDF into an image: a page as it is rendered, or a picture as it is embedded.
//
// Pages and images count from 0. Every failure throws. An information list receives, as UTF-8, the author, title,
// subject, keywords, creator and producer, and then the XMP packet.

#pragma once

#include <string>
#include <vector>

#include "base/stream.h"
#include "image/core/dib.h"

namespace quorio {

/// The images that the pages use, each once.
int PDFCountImagesFromStream(Stream& inStream);

/// Gives the number of pages. The image has 24 bits, unless it may be reduced and fewer will do.
int PDFLoadPageFromStream(Stream& inStream, TDIB& image, int page, std::vector<std::string>* pdfInfo,
                          int renderingResolution, bool autoColorReduction);

/// `PDFLoadPageFromStream` on the document kept for the file of this name, without opening the file, when the file's
/// stamps alone prove it unchanged; false, and nothing done, when they do not or no document is kept for it.
bool PDFLoadKeptPage(const std::string& fileName, TDIB& image, int page, std::vector<std::string>* pdfInfo,
                     int renderingResolution, bool autoColorReduction);

/// Gives the number of images, and leaves `image` alone when `page` names none of them. The document is taken to be a
/// scan, with image n filling page n: that page says how the image is turned, and its size gives the resolution.
int PDFLoadImageFromStream(Stream& inStream, TDIB& image, int page, std::vector<std::string>* pdfInfo);

}  // namespace quorio
