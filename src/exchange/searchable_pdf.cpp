#include "exchange/searchable_pdf.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/files.h"
#include "base/text.h"
#include "base/unicode.h"
#include "codecs/tiff.h"
#include "exchange/image_files.h"
#include "exchange/image_pages.h"
#include "exchange/pdf_errors.h"
#include "image/formats/signatures.h"
#include "pdf/document/features/metadata.h"

namespace quorio {
namespace {

using pdf::InfoKey;
using pdf::TVavezUZO;
using platform::XmlElement;

constexpr int kJpegQuality = 80;
constexpr int kAssumedResolution = 200;
constexpr int kRenderingResolution = 300;
constexpr int kInvisibleText = 3;
constexpr double kNaturalScaling = 100;

void Protect(TVavezUZO& pdf, const TPDFInfo& info) {
    const int permissions = (info.AllowPrint ? pdf::kMayPrint : 0) | (info.AllowCopy ? pdf::kMayCopy : 0) |
                            (info.AllowEdit ? pdf::kMayChange : 0);
    if (pdf.Encrypt(Utf8ToUtf16(info.OwnerPassword), Utf8ToUtf16(info.UserPassword), pdf::CipherStrength::RC4With40Bits,
                    pdf::EncodePermissions(permissions))) {
        return;
    }
    // A file that is encrypted already stays as it is, which will do unless it was to need a password.
    const int errorCode = pdf.LastErrorCode();
    if (errorCode != pdf::kAlreadyEncrypted || !info.UserPassword.empty()) RaisePDFError(errorCode);
}

void Describe(TVavezUZO& pdf, const TPDFInfo* info, bool appends) {
    const std::u16string version = info != nullptr && info->FullPDFA ? u"1.4" : u"1.3";
    if (!appends || pdf.GetInformation(InfoKey::Version) < version) pdf.SetInformation(InfoKey::Version, version);
    if (info != nullptr) {
        pdf.SetInformation(InfoKey::Author, Utf8ToUtf16(info->Author));
        pdf.SetInformation(InfoKey::Title, Utf8ToUtf16(info->Title));
        pdf.SetInformation(InfoKey::Subject, Utf8ToUtf16(info->Subject));
        pdf.SetInformation(InfoKey::Keywords, Utf8ToUtf16(info->Keyword));
    }
    pdf.SetInformation(InfoKey::Creator, info != nullptr ? Utf8ToUtf16(info->Creator) : u"");
    pdf.SetInformation(InfoKey::Producer, u"Quorvale PDF Library");
}

/// The elements that hold the words of the first pages.
std::vector<XmlElement> WordPages(const platform::XmlDocument* xml) {
    if (xml == nullptr) return {};
    return SameText(xml->Root().Name(), "document") ? xml->Root().Children() : std::vector{xml->Root()};
}

/// The pages of the input file, with a resolution each.
class InputPages {
public:
    explicit InputPages(const std::string& fileName) : FFile(fileName), FCount(CountPagesFromStream(FFile)) {
        if (FCount < 1) throw EQuorvaleException(fileName + " has no pages");
        FFile.Seek(0);
        if (IsTIFFStream(FFile)) FTiff.emplace(FFile);
    }

    int Count() const { return FCount; }

    TDIB Load(int page) {
        TDIB image;
        if (!FTiff) {
            FFile.Seek(0);
            LoadFromStream(image, FFile,
                           {.Page = page, .RenderingResolution = kRenderingResolution, .AutoColorReduction = true});
        } else {
            LoadTIFFPage(image, *FTiff, page);
        }
        if (image.XResolution() <= 0) image.SetXResolution(kAssumedResolution);
        if (image.YResolution() <= 0) image.SetYResolution(image.XResolution());
        return image;
    }

private:
    FileStream FFile;
    int FCount;
    std::optional<codecs::TiffReader> FTiff;
};

int WholePoints(int pixels, int dpi) {
    return Round(PixelsToPoints(pixels, dpi));
}

void DrawScan(TVavezUZO& pdf, const TDIB& image) {
    AddPageImage(pdf, image, kJpegQuality);
    const int width = std::max(WholePoints(image.Width(), image.XResolution()), 1);
    const int height = std::max(WholePoints(image.Height(), image.YResolution()), 1);
    ResizePage(pdf, width, height);
    pdf.DrawImage(0, 0, width, height);
}

void DrawWords(TVavezUZO& pdf, const XmlElement& page, const TDIB& image) {
    pdf.SetTextMode(kInvisibleText);
    double scaling = kNaturalScaling;
    for (const XmlElement& word : page.Children()) {
        const auto points = [&](std::string_view attribute, int dpi) -> double {
            return WholePoints(ParseInt(Trim(word.Attribute(attribute).value_or(""))).value_or(0), dpi);
        };
        const double width = points("w", image.XResolution());
        const double height = points("h", image.YResolution());
        const std::u16string text = Utf8ToUtf16(word.Text());

        pdf.SetTextSize(std::abs(height));
        const double naturalWidth = pdf.GetTextWidth(text) * kNaturalScaling / scaling;
        const double wanted =
            width != 0 && naturalWidth != 0 ? width * kNaturalScaling / naturalWidth : kNaturalScaling;
        if (wanted != scaling) pdf.SetTextScaling(wanted);
        scaling = wanted;

        const double baseline = points("y", image.YResolution()) + height + pdf.GetTextDescent();
        pdf.DrawText(points("x", image.XResolution()), baseline, text);
    }
}

[[noreturn]] void FailToSave(const std::string& fileName, std::string_view reason) {
    throw Exception("Unable to save file " + fileName + ": " + std::string(reason));
}

/// Held from before the output is read until it has been saved, so that no other save comes between.
SaveLock LockOutput(const std::string& fileName) {
    try {
        return SaveLock(fileName);
    } catch (const Exception& error) {
        FailToSave(fileName, error.what());
    }
}

}  // namespace

void CreateSearchablePDF(const std::string& outputFileName, const std::string& inputFileName,
                         const platform::XmlDocument* xml, const TPDFInfo* info, const TPageImageEvent& onPageImage) {
    const bool isPDFA = info != nullptr && info->FullPDFA;
    const SaveLock lock = LockOutput(outputFileName);
    TVavezUZO pdf;
    const bool appends = LoadForAppending(pdf, outputFileName);
    if (appends) AppendPage(pdf);
    Describe(pdf, info, appends);
    if (info != nullptr && info->Security && !isPDFA) Protect(pdf, *info);
    pdf.SetOrigin(pdf::PageCorner::TopLeft);
    pdf.CompressFonts(true);
    pdf.SetJPEGQuality(info != nullptr && info->JpegQFactor > 0 ? info->JpegQFactor : kJpegQuality);
    if (isPDFA && xml != nullptr && pdf.AddTrueTypeFont(Utf8ToUtf16(info->FontForHiddenText), /*embed=*/true) == 0) {
        throw EQuorvaleException("Unable to embed the font for the hidden text");
    }

    InputPages input(inputFileName);
    const std::vector<XmlElement> wordPages = WordPages(xml);
    for (int page = 0; page < input.Count(); ++page) {
        if (page > 0) AppendPage(pdf);
        TDIB image = input.Load(page);
        if (onPageImage) onPageImage(image);
        DrawScan(pdf, image);
        if (page < std::ssize(wordPages)) DrawWords(pdf, wordPages[page], image);
    }

    if (isPDFA) pdf.SetPDFAMode(pdf::kPDFA1b);
    if (!pdf.SaveToFile(lock)) FailToSave(outputFileName, pdf.LastSaveError());
}

}  // namespace quorio
