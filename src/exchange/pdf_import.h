// Reading a PDF into an image: a page as it is rendered, or a picture as it is embedded.
//
// Pages and images count from 0. Every failure throws: a document that does not load as exchange/pdf_errors.h says,
// and one that we cannot decipher, where a page or a picture is to be read from it, as `RequireReadable` does. An
// information list receives, as UTF-8, the author, title, subject, keywords, creator and producer, and then the XMP
// packet, in place of what it held; null is none wanted. It is filled as soon as the document is open, even when the
// page then fails. The image changes only when the call succeeds, and keeps the handle it has (`TDIB::ReplaceContent`).

#pragma once

#include <string>
#include <vector>

#include "base/stream.h"
#include "image/core/dib.h"

namespace quorio {

/// The images that the pages use, each once.
int PDFCountImagesFromStream(Stream& inStream);

/// Gives the number of pages. The image has 24 bits, unless it may be reduced and fewer will do. A page that does not
/// exist throws `Exception` "PDF invalid page number N", and one that cannot be drawn `Exception` "PDF " followed by
/// the renderer's complaint, or "PDF page cannot be rendered". From a `FileStream`, the document may come from the
/// process's table of exchange/kept_documents.h, and goes back into it when the page succeeds.
int PDFLoadPageFromStream(Stream& inStream, TDIB& image, int page, std::vector<std::string>* pdfInfo,
                          int renderingResolution, bool autoColorReduction);

/// `PDFLoadPageFromStream` on the document kept for the file of this name, without opening the file, when the file's
/// stamps alone prove it unchanged; false, and nothing done, when they do not or no document is kept for it.
bool PDFLoadKeptPage(const std::string& fileName, TDIB& image, int page, std::vector<std::string>* pdfInfo,
                     int renderingResolution, bool autoColorReduction);

/// Gives the number of images, and leaves `image` alone when `page` names none of them. The document is taken to be a
/// scan, with each image filling the page that uses it first: that page says how the image is turned, and its size
/// gives the resolution. The image's file is read as the raster format that its filter names, never as a document.
/// Throws `EQuorvaleException` "PDF image cannot be decoded", or why its coding is not decoded, and what
/// `LoadRasterFromStream` throws of the embedded file.
int PDFLoadImageFromStream(Stream& inStream, TDIB& image, int page, std::vector<std::string>* pdfInfo);

}  // namespace quorio
