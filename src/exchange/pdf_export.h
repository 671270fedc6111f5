// Saving an image as a page of a new PDF, or as a further page of an existing one.
//
// The page takes the image's size at its resolution. A 1-bit image is stored as Group 4 and a 4-bit one as it is, both
// without loss; deeper ones become JPEG. A failure throws, and leaves the stream or file as it was: the engine's
// failures as exchange/pdf_errors.h says, those of the page and its image as exchange/image_pages.h says, and a file's
// `EOSError`. A save to a file waits for any other save of it (base/files.h).

#pragma once

#include <string>
#include <vector>

#include "base/stream.h"
#include "image/core/dib.h"
#include "image/formats/tiff.h"

namespace quorio {

/// Texts are UTF-8.
struct PDFSaveOptions {
    int JPEGQFactor = 80;
    /// For a new document: the list that pdf_import.h describes, or its beginning. Creator and producer are always
    /// ours.
    std::vector<std::string> PDFInfo;
    /// The path of an outline item for the page, such as "Invoices|2024{1,0,0.8,0,0}|March". The braces hold bold,
    /// italic, red, green and blue. Titles that exist already, in any letter case, are followed and not made again.
    std::string PDFBookmark;
    /// Makes a new document PDF/A-1b.
    bool PDFA = false;
};

/// A new document is written at the stream's position; one that is appended to is the whole stream.
void PDFSaveToStream(Stream& stream, const TDIB& image, SaveMode mode, const PDFSaveOptions& options = {});
void PDFSaveToFile(const std::string& fileName, const TDIB& image, SaveMode mode, const PDFSaveOptions& options = {});

}  // namespace quorio
