#include "exchange/pdf_import.h"

#include <optional>

#include "base/files.h"
#include "base/numbers.h"
#include "base/unicode.h"
#include "base/units.h"
#include "exchange/kept_documents.h"
#include "exchange/page_reduction.h"
#include "exchange/pdf_errors.h"
#include "exchange/raster_files.h"
#include "image/core/flip_rotate.h"
#include "image/core/whole_image.h"
#include "pdf/document/facade.h"

namespace quorio {
namespace {

using pdf::InfoKey;
using pdf::TVavezUZO;

void TellInformation(TVavezUZO& pdf, std::vector<std::string>* pdfInfo) {
    if (pdfInfo == nullptr) return;
    pdfInfo->clear();
    for (int key = static_cast<int>(InfoKey::Author); key <= static_cast<int>(InfoKey::Producer); ++key) {
        pdfInfo->push_back(Utf16ToUtf8(pdf.GetInformation(InfoKey{key})));
    }
    pdfInfo->push_back(Utf16ToUtf8(pdf.GetDocumentMetadata()));
}

std::unique_ptr<TVavezUZO> Opened(Stream& inStream, std::vector<std::string>* pdfInfo) {
    bool loaded = false;
    std::unique_ptr<TVavezUZO> pdf = TVavezUZO::Reading(inStream, loaded);
    CheckPDFResult(loaded, *pdf);
    RequireReadable(*pdf);
    TellInformation(*pdf, pdfInfo);
    return pdf;
}

bool IsStill(const FileStream& file, const FileIdentity& identity) noexcept {
    try {
        return file.Identity() == identity;
    } catch (const EOSError&) {
        return false;
    }
}

TDIB RenderPDFPage(TVavezUZO& pdf, int page, int resolution, bool autoColorReduction) {
    if (page < 0 || page >= pdf.PageCount()) throw Exception("PDF invalid page number " + std::to_string(page));
    // The page is reduced band by band as it is drawn, so that its 32-bit pixels are not all in memory at once; only
    // a page of more drawing calls than its record holds comes whole, as a single band.
    std::optional<PageReduction> reduction;
    pdf.RenderPageInBands(resolution, page + 1, [&](const platform::TBitmap& band, int pageHeight) {
        if (!reduction) reduction.emplace(band.Width(), pageHeight, autoColorReduction);
        reduction->Add(band);
    });
    if (!pdf.LastRenderError().empty()) throw Exception("PDF " + pdf.LastRenderError());
    if (!reduction) throw Exception("PDF page cannot be rendered");
    TDIB image = std::move(*reduction).Finish();
    image.SetXResolution(resolution);
    image.SetYResolution(resolution);
    return image;
}

/// The raster format of the image's file; none for what the image list never hands out.
std::optional<FileFormat> FormatOf(pdf::TPDFImageType type) {
    switch (type) {
        case pdf::TPDFImageType::itJPEG: return FileFormat::JPEG;
        case pdf::TPDFImageType::itTIFF: return FileFormat::TIFF;
        case pdf::TPDFImageType::itPNG: return FileFormat::PNG;
        case pdf::TPDFImageType::itBMP: return FileFormat::BMP;
        default: return std::nullopt;
    }
}

// The file of a large scan is as large as its image, so it is read where it lies. It is read as the format that the
// image's filter names, whatever its bytes look like: told by its content, a document posing as its own JPEG image
// would be opened as a document, and so on as deep as the file nests them.
TDIB LoadSelectedImage(TVavezUZO& pdf) {
    ViewStream file(pdf.SelectedImageData());
    // The host learns why, as it does of the image's file alone, when the coding is one that is not decoded.
    const std::string_view unsupported = pdf.SelectedImageUnsupported();
    const std::optional<FileFormat> format = FormatOf(pdf.SelectedImageType());
    if (file.Size() == 0 || !format)
        throw EQuorvaleException(unsupported.empty() ? "PDF image cannot be decoded" : std::string(unsupported));
    TDIB image;
    LoadRasterFromStream(image, file, *format);
    if (pdf.ImageIsNegative()) Invert(image);
    return image;
}

int ResolutionOver(int pixels, double points) {
    return points > 0 ? Round(pixels / (points / kPointsPerInch)) : 0;
}

/// Turns the image as the selected page is displayed, and gives it the resolution that it has there.
void FitToPage(TDIB& image, TVavezUZO& pdf) {
    double pageWidth = pdf.PageWidth();
    double pageHeight = pdf.PageHeight();
    const int rotation = (pdf.PageRotation() % 360 + 360) % 360;
    if (rotation == 90) Rotate90(image);
    if (rotation == 180) Rotate180(image);
    if (rotation == 270) Rotate270(image);
    if (rotation == 90 || rotation == 270) std::swap(pageWidth, pageHeight);

    const bool liesCrosswise = (image.Width() - image.Height()) * (pageWidth - pageHeight) < 0;
    if (liesCrosswise) Rotate270(image);

    image.SetXResolution(pdf.ImageHorizontalResolution());
    image.SetYResolution(pdf.ImageVerticalResolution());
    if (image.XResolution() != 0 && image.YResolution() != 0) return;
    image.SetXResolution(ResolutionOver(image.Width(), pageWidth));
    image.SetYResolution(ResolutionOver(image.Height(), pageHeight));
}

}  // namespace

int PDFCountImagesFromStream(Stream& inStream) {
    bool loaded = false;
    const std::unique_ptr<TVavezUZO> pdf = TVavezUZO::Reading(inStream, loaded);
    CheckPDFResult(loaded, *pdf);
    return pdf->FindImages();
}

int PDFLoadPageFromStream(Stream& inStream, TDIB& image, int page, std::vector<std::string>* pdfInfo,
                          int renderingResolution, bool autoColorReduction) {
    // The state of the file is taken before it is read: a change while it is read makes the next call read it again.
    auto* file = dynamic_cast<FileStream*>(&inStream);
    const std::optional<FileState> state = file ? std::optional(StateOf(*file)) : std::nullopt;
    std::unique_ptr<TVavezUZO> pdf = state ? TakeKeptDocument(*file, *state) : nullptr;
    bool keeps = state.has_value();
    if (pdf) {
        TellInformation(*pdf, pdfInfo);
    } else {
        pdf = Opened(inStream, pdfInfo);
        // What was read during a change may mix two states of the file, and be larger than the size it was kept for.
        keeps = keeps && IsStill(*file, state->Identity);
    }
    pdf->Settings.Rendering.KeepsImages = keeps;
    image.ReplaceContent(RenderPDFPage(*pdf, page, renderingResolution, autoColorReduction));
    const int pages = pdf->PageCount();
    if (keeps) KeepDocument(*state, file->FileName(), std::move(pdf));
    return pages;
}

bool PDFLoadKeptPage(const std::string& fileName, TDIB& image, int page, std::vector<std::string>* pdfInfo,
                     int renderingResolution, bool autoColorReduction) {
    const std::optional<FileState> state = StateOf(fileName);
    std::unique_ptr<TVavezUZO> pdf = state ? TakeProvenDocument(*state) : nullptr;
    if (!pdf) return false;
    TellInformation(*pdf, pdfInfo);
    pdf->Settings.Rendering.KeepsImages = true;
    image.ReplaceContent(RenderPDFPage(*pdf, page, renderingResolution, autoColorReduction));
    KeepDocument(*state, fileName, std::move(pdf));
    return true;
}

int PDFLoadImageFromStream(Stream& inStream, TDIB& image, int page, std::vector<std::string>* pdfInfo) {
    const std::unique_ptr<TVavezUZO> pdf = Opened(inStream, pdfInfo);
    const int found = pdf->FindImages();
    if (page < 0 || page >= pdf->ImageCount()) return found;

    pdf->SelectImage(pdf->GetImageID(page + 1));
    TDIB embedded = LoadSelectedImage(*pdf);
    // The image belongs with the page that shows it, which in a scan is the page of its own number, but not where a
    // page without an image comes first.
    const int shownOn = pdf->GetImagePage(page + 1);
    pdf->SelectPage(shownOn > 0 ? shownOn : page + 1);
    FitToPage(embedded, *pdf);
    image.ReplaceContent(std::move(embedded));
    return found;
}

}  // namespace quorio
