#include "exchange/image_pages.h"

#include "base/files.h"
#include "exchange/image_files.h"
#include "exchange/pdf_errors.h"
#include "image/formats/jpeg.h"
#include "image/formats/png.h"

namespace quorio {

bool LoadForAppending(pdf::TVavezUZO& pdf, const std::string& fileName) {
    if (!FileExists(fileName) || FileStream(fileName).Size() == 0) return false;
    if (pdf.LoadFromFile(fileName)) return true;
    // The file has just been opened and measured, so a file that "could not be opened" holds no PDF. The host passed
    // it as the file to write, and would look for a fault in opening it, so the text says what the fault is.
    const int errorCode = pdf.LastErrorCode();
    const std::string detail = pdf.LastLoadError() + pdf.LastRenderError() + pdf.LastSaveError();
    RaisePDFError(errorCode, errorCode == pdf::kCouldNotOpenInput && detail.empty()
                                 ? std::string_view("the file holds no PDF that can be read")
                                 : std::string_view(detail));
}

void AppendPage(pdf::TVavezUZO& pdf) {
    RequireReadable(pdf);
    if (pdf.NewPage() == 0) throw EQuorvaleException("Unable to add a page to the PDF");
}

void AddPageImage(pdf::TVavezUZO& pdf, const TDIB& image, int jpegQuality) {
    MemoryStream file;
    if (image.PixelFormat() == pf1bit) {
        SaveTIFFToStream(image, file, SaveMode::Replace, {.Compression = tcGroup4, .Author = kLibraryAuthor});
    } else if (image.PixelFormat() == pf4bit) {
        // PNG's data goes into the PDF as it is: four bits a pixel against its palette, compressed without loss.
        SavePNGToStream(image, file);
    } else if (image.PixelFormat() == pf8bit || image.PixelFormat() == pf24bit) {
        SaveJPEGToStream(image, file, /*progressive=*/false, static_cast<uint8_t>(jpegQuality));
    } else {
        // The JPEG writer would refuse it in words of JPEG, which the host did not ask for.
        throw EQuorvaleException("Invalid bit depth ! (a PDF page takes 1-, 4-, 8- and 24-bit images, not " +
                                 std::to_string(image.BitCount()) + "-bit ones)");
    }
    AddImageFile(pdf, file);
}

void AddImageFile(pdf::TVavezUZO& pdf, Stream& file) {
    file.Seek(0);
    if (pdf.AddImageFromStream(file, /*options=*/0) == 0) {
        throw EQuorvaleException("Unable to add the image to the PDF");
    }
}

void ResizePage(pdf::TVavezUZO& pdf, double width, double height) {
    if (!pdf.SetPageDimensions(width, height)) throw EQuorvaleException("Unable to set the size of the PDF page");
}

}  // namespace quorio
