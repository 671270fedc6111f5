// Loading and counting whatever a file holds, and saving in the format that a name asks for.
//
// A file is known by its content, never by its name: TIFF, BMP, JPEG, PNG, GIF, JPEG 2000 or PDF.
//
// Each call passes on what the format's own reader or writer throws (image/formats/, exchange/pdf_import.h,
// exchange/pdf_export.h), and a file that cannot be opened throws `EOSError`. A load that fails leaves the image as it
// was. One that succeeds gives it a new block, and with it a new handle, except a PDF's page or picture, which
// replaces its content under the handle it has (`TDIB::ReplaceContent`).

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "exchange/raster_files.h"
#include "image/core/dib.h"
#include "image/formats/tiff.h"

namespace quorio {

/// What the TIFF pages that the library saves on its own account carry as their author.
inline constexpr const char* kLibraryAuthor = "Quorvale Imaging Library";

struct LoadOptions {
    /// Counted from 0: the page of a TIFF or PDF, or the embedded image of a PDF that is not rendered. A PDF without
    /// that embedded image leaves the image as it was, and the load succeeds.
    int Page = 0;

    // For PDF only.
    int RenderingResolution = 0;      ///< in dpi; 0 or less takes an embedded image instead
    bool AutoColorReduction = false;  ///< a rendered page becomes grey or black and white if it looks so
    /// Receives the six information entries and the XMP text, in place of what it held; null when they are not wanted.
    /// Borrowed for the call, and filled even when the page then fails.
    std::vector<std::string>* PDFInfo = nullptr;
};

/// Replaces the image with the one at the stream's position. Throws `EQuorvaleException` "Invalid file format !" for
/// unknown content. A PDF page of a file is drawn from, and its document kept in, the process-wide table of
/// exchange/kept_documents.h.
LoadResult LoadFromStream(TDIB& image, Stream& stream, const LoadOptions& options = {});
LoadResult LoadFromFile(TDIB& image, const std::string& fileName, const LoadOptions& options = {});

/// 1 for the formats that hold a single image. Throws `EQuorvaleException` "Invalid graphic file type !" for unknown
/// content.
int CountPagesFromStream(Stream& stream, bool onlyImagesInPDF = false);
int CountPagesFromFile(const std::string& fileName, bool onlyImagesInPDF = false);

/// Saves in the format of `defaultExt` (".png", say) or, when that is empty, of the name's own extension.
/// An existing TIFF or PDF file receives a further page; other files are replaced. Throws `EQuorvaleException` ".xyz
/// is unknown extension type!" for an extension that names no format we write.
void SaveToFile(const TDIB& image, const std::string& fileName, std::string_view defaultExt = "",
                TTiffCompression defaultCompression = tcDefault);

}  // namespace quorio
