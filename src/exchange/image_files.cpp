/*
 * Chooses the reader, page counter or writer for an image. Reading goes by content: the first
 * bytes are matched against a table of signature tests, and the stream is put back so that the
 * reader starts where the caller left it. Writing goes by extension alone. PDF has its own loading
 * path, since a page can be rendered or an embedded picture taken.
 */
#include "exchange/image_files.h"

#include <array>

#include "base/files.h"
#include "base/text.h"
#include "exchange/pdf_export.h"
#include "exchange/pdf_import.h"
#include "exchange/pdf_page_count.h"
#include "image/formats/bmp.h"
#include "image/formats/gif.h"
#include "image/formats/jpeg.h"
#include "image/formats/png.h"
#include "image/formats/signatures.h"

namespace quorio {
namespace {

constexpr int kJpegQuality = 80;

struct Signature {
    FileFormat Format;
    bool (*Matches)(Stream&);
};

// The first match wins. A format needs an entry here to be loaded or counted, even one that
// SaveToFile has no branch for, such as JPEG 2000.
constexpr std::array<Signature, 7> kSignatures{{
    {FileFormat::BMP, IsBMPStream},
    {FileFormat::TIFF, IsTIFFStream},
    {FileFormat::PNG, IsPNGStream},
    {FileFormat::GIF, IsGIFStream},
    {FileFormat::JPEG, IsJPEGStream},
    {FileFormat::PDF, IsPDFStream},
    {FileFormat::JPEG2000, IsJPEG2000Stream},
}};

FileFormat FormatOf(Stream& stream, const char* complaint) {
    const int64_t position = stream.Position();
    const std::string head = stream.ReadUpTo(kSignatureReach);
    // Put back before the tests, so a stream of unknown content also keeps its position. The tests
    // see only the bytes in head.
    stream.Seek(position);
    ViewStream first(head);
    for (const Signature& signature : kSignatures) {
        if (signature.Matches(first)) return signature.Format;
    }
    throw EQuorvaleException(complaint);
}

void LoadPDF(TDIB& image, Stream& stream, const LoadOptions& options) {
    // AutoColorReduction counts only for a rendered page; the embedded image is loaded without it.
    if (options.RenderingResolution > 0) {
        PDFLoadPageFromStream(stream, image, options.Page, options.PDFInfo, options.RenderingResolution,
                              options.AutoColorReduction);
    } else {
        PDFLoadImageFromStream(stream, image, options.Page, options.PDFInfo);
    }
}

/// With its dot; empty when the last part of the name has none.
std::string_view ExtensionOf(std::string_view fileName) {
    // Searching for both characters at once keeps a directory's dot out: a/b.TIF gives .TIF, but
    // scan.v2/page meets the slash first and gives nothing. The result points into fileName.
    const size_t dot = fileName.find_last_of("./");
    return dot != std::string_view::npos && fileName[dot] == '.' ? fileName.substr(dot) : "";
}

}  // namespace

LoadResult LoadFromStream(TDIB& image, Stream& stream, const LoadOptions& options) {
    const FileFormat format = FormatOf(stream, "Invalid file format !");
    if (format != FileFormat::PDF) return LoadRasterFromStream(image, stream, format, options.Page);
    LoadPDF(image, stream, options);
    return {FileFormat::PDF};
}

LoadResult LoadFromFile(TDIB& image, const std::string& fileName, const LoadOptions& options) {
    // A page of a document that is kept for the file is drawn without opening the file, which costs a host that shows
    // small pages as much as drawing them.
    if (options.RenderingResolution > 0 && PDFLoadKeptPage(fileName, image, options.Page, options.PDFInfo,
                                                           options.RenderingResolution, options.AutoColorReduction)) {
        return {FileFormat::PDF};
    }
    // A page that no kept document could supply ends here too, and the content then decides the
    // format.
    FileStream file(fileName);
    return LoadFromStream(image, file, options);
}

int CountPagesFromStream(Stream& stream, bool onlyImagesInPDF) {
    switch (FormatOf(stream, "Invalid graphic file type !")) {
        case FileFormat::TIFF: return CountTIFFPages(stream);
        case FileFormat::PDF:
            return onlyImagesInPDF ? PDFCountImagesFromStream(stream) : PDFCountPagesFromStream(stream);
        // Every other recognised format counts as 1 without a look past its signature.
        default: return 1;
    }
}

int CountPagesFromFile(const std::string& fileName, bool onlyImagesInPDF) {
    FileStream file(fileName);
    return CountPagesFromStream(file, onlyImagesInPDF);
}

void SaveToFile(const TDIB& image, const std::string& fileName, std::string_view defaultExt,
                TTiffCompression defaultCompression) {
    // A given defaultExt overrides the name: a.bmp with .png is written as PNG under the name
    // a.bmp. It needs its dot, since png alone matches no branch.
    const std::string_view extension = defaultExt.empty() ? ExtensionOf(fileName) : defaultExt;
    const std::string kind = LowerCase(extension);
    if (kind == ".bmp") {
        SaveBMPToFile(image, fileName);
    } else if (kind == ".png") {
        SavePNGToFile(image, fileName);
    } else if (kind == ".gif") {
        SaveGIFToFile(image, fileName);
    } else if (kind == ".tif" || kind == ".tiff") {
        SaveTIFFToFile(image, fileName, SaveMode::Append,
                       {.Compression = defaultCompression, .Author = kLibraryAuthor});
    } else if (kind == ".jpg" || kind == ".jpeg") {
        SaveJPEGToFile(image, fileName, /*progressive=*/false, kJpegQuality);
    } else if (kind == ".pdf") {
        PDFSaveToFile(fileName, image, SaveMode::Append, {.JPEGQFactor = kJpegQuality});
    } else {
        // Shows the extension as it was given, before lower-casing; a name without one leaves the
        // front of the message empty.
        throw EQuorvaleException(std::string(extension) + " is unknown extension type!");
    }
}

}  // namespace quorio
