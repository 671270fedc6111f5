// The facade's operations on pages, on what is drawn on them, and on the outline that leads to them.

#include <algorithm>

#include "base/numbers.h"
#include "base/unicode.h"
#include "pdf/document/facade.h"
#include "pdf/document/features/document_fonts.h"
#include "pdf/document/features/document_images.h"
#include "pdf/document/features/metadata.h"
#include "pdf/document/features/optional_content_groups.h"
#include "pdf/document/features/outlines.h"
#include "pdf/document/pages/drawing_resources.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/document/pages/page_settings.h"
#include "pdf/document/pages/resources.h"
#include "pdf/document/painter/text.h"
#include "pdf/document/painter/text_state.h"
#include "pdf/document/painter/xobjects.h"
#include "pdf/fonts/writing/font.h"

namespace quorio::pdf {
namespace {

constexpr double kDefaultTextSize = 12;
constexpr int kHelveticaID = 4;

bool AllowsUnembeddedFonts(const TPDFDocument& document) {
    return PDFAModeFeature(document, TEnginePDFAFeature::pfUnembeddedFonts);
}

}  // namespace

TPDFPainter& TVavezUZO::PagePainter() const {
    return Painter(Pages());
}

double TVavezUZO::XToPoints(double x) const {
    const PageCorner origin{FSelDoc->Settings.Origin};
    const bool fromRight = origin == PageCorner::TopRight || origin == PageCorner::BottomRight;
    return fromRight ? Pages().PageWidth() - LengthToPoints(x) : LengthToPoints(x);
}

double TVavezUZO::YToPoints(double y) const {
    const PageCorner origin{FSelDoc->Settings.Origin};
    const bool fromTop = origin == PageCorner::TopLeft || origin == PageCorner::TopRight;
    return fromTop ? Pages().PageHeight() - LengthToPoints(y) : LengthToPoints(y);
}

// Pages

bool TVavezUZO::SelectPage(int pageNumber) {
    const double textSize = GetTextSize();
    Pages().SetPage(pageNumber);
    if (SelectFont(SelectedFont()) && textSize > 0) SetTextSize(textSize);
    return SelectedPage() == pageNumber;
}

int TVavezUZO::NewPage() {
    if (Pages().KidsArray() == nullptr) return 0;
    // Appending first makes a /Count that the kids do not bear out agree with them, as a tree whose nodes share kids
    // or hold themselves has none, so the new page's number is known only afterwards.
    Pages().NewPages(CheckedAdd(PageCount(), 1), 1, Pages().PageWidth(), Pages().PageHeight());
    SelectFont(SelectedFont());
    const int number = PageCount();
    if (SelectedPage() != number) return 0;
    if (PageRotation() != 0) RotatePage(Pages(), 0);  // inherited, and meant for the pages that were there
    return number;
}

void TVavezUZO::CompressPage() {
    Pages().Compress();
}

bool TVavezUZO::SetPageDimensions(double newPageWidth, double newPageHeight) {
    TPDFPageTree& pages = Pages();
    const auto resize = [&](double width, double height) {
        pages.SetPageWidth(width);
        pages.SetPageHeight(height);
        return pages.PageWidth() == width && pages.PageHeight() == height;
    };
    const double oldWidth = pages.PageWidth();
    const double oldHeight = pages.PageHeight();
    if (resize(LengthToPoints(newPageWidth), LengthToPoints(newPageHeight))) return true;
    resize(oldWidth, oldHeight);
    return false;
}

int TVavezUZO::PageRotation() const {
    return pdf::PageRotation(Pages());
}

int TVavezUZO::NearestPage(int page) const {
    return std::max(std::min(page, PageCount()), 1);
}

PageRenderSettings TVavezUZO::PrepareRendering(double dpi) {
    FLastRenderError.clear();
    PageRenderSettings rendering = Settings.Rendering;
    rendering.DPI = dpi * Settings.RenderScale;
    rendering.OCGStateList = GetViewOCGList(*FSelDoc);
    return rendering;
}

platform::TBitmap TVavezUZO::RenderPageToBitmap(double dpi, int page) {
    RenderedPage rendered = pdf::RenderPageToBitmap(Pages(), NearestPage(page), PrepareRendering(dpi));
    FLastRenderError = std::move(rendered.RenderError);
    return std::move(rendered.Bitmap);
}

void TVavezUZO::RenderPageInBands(double dpi, int page, const BandSink& take) {
    FLastRenderError = pdf::RenderPageInBands(Pages(), NearestPage(page), PrepareRendering(dpi), take);
}

void TVavezUZO::RenderPageToStream(double dpi, int page, RenderFormat format, Stream& target) {
    FLastRenderError = pdf::RenderPageToStream(Pages(), NearestPage(page), format, PrepareRendering(dpi), target);
}

// Images

int TVavezUZO::AddImageFromStream(Stream& inStream, int options) {
    TPDFImage* image = NewImageFromStream(*FSelDoc, inStream, options, FSelDoc->Settings.CompressImages);
    if (image == nullptr) return 0;
    if (image->Contains16Bit()) FSelDoc->SetMinimumVersion("1.5");
    FSelImage = image;
    return IDForObject(image);
}

bool TVavezUZO::SelectImage(int imageID) {
    auto* image = ObjectForID<TPDFImage>(imageID);
    if (!IsImage(*FSelDoc, image)) return false;
    FSelImage = image;
    return true;
}

bool TVavezUZO::DrawImage(double left, double top, double width, double height) {
    if (FSelImage == nullptr) return false;
    UseImage(Pages(), *FSelImage);
    pdf::DrawImage(PagePainter(), *FSelImage,
                   {XToPoints(left), YToPoints(top), LengthToPoints(width), LengthToPoints(height)});
    return true;
}

int TVavezUZO::FindImages() {
    switch (Settings.FindImagesMode) {
        case 1: return FindImagesMode1(*FSelDoc, /*fullConvert=*/false);
        case 2: return FindImagesMode2(*FSelDoc, /*fullConvert=*/false);
        case 3: return FindImagesMode1(*FSelDoc, /*fullConvert=*/true);
        case 4: return FindImagesMode2(*FSelDoc, /*fullConvert=*/true);
        default: return 0;
    }
}

int TVavezUZO::ImageCount() {
    FLastErrorCode = kNoError;
    return pdf::ImageCount(*FSelDoc);
}

int TVavezUZO::GetImageID(int index) {
    FLastErrorCode = kNoError;
    return index > 0 ? IDForObject(Image(*FSelDoc, index - 1)) : 0;
}

int TVavezUZO::GetImagePage(int index) {
    return ImagePage(*FSelDoc, index - 1);
}

bool TVavezUZO::SaveImageToStream(Stream& outStream) const {
    return FSelImage != nullptr && FSelImage->SaveToStream(outStream);
}

std::string_view TVavezUZO::SelectedImageData() const {
    return FSelImage != nullptr ? std::string_view(FSelImage->ImageData) : std::string_view();
}

TPDFImageType TVavezUZO::SelectedImageType() const {
    return FSelImage != nullptr ? FSelImage->ImageType : TPDFImageType::itUnknown;
}

std::string_view TVavezUZO::SelectedImageUnsupported() const {
    return FSelImage != nullptr ? std::string_view(FSelImage->Unsupported) : std::string_view();
}

bool TVavezUZO::ImageIsNegative() const {
    return FSelImage != nullptr && FSelImage->ImageDataIsNegative;
}

bool TVavezUZO::ReverseImage(bool reset) {
    return FSelImage != nullptr && FSelImage->Reverse(reset);
}

int TVavezUZO::ImageHorizontalResolution() const {
    return FSelImage != nullptr ? FSelImage->HDPI : 0;
}

int TVavezUZO::ImageVerticalResolution() const {
    return FSelImage != nullptr ? FSelImage->VDPI : 0;
}

// Fonts and text

int TVavezUZO::AddFont(TPDFFont* font) {
    const int id = IDForObject(font);
    SelectFont(id);
    return id;
}

int TVavezUZO::AddStandardFont(int standardFontID) {
    if (standardFontID < 0 || standardFontID >= kStandardFontCount) return 0;
    return AddFont(NewStdFont(*FSelDoc, StandardFontIndex{standardFontID + 1}));
}

int TVavezUZO::AddTrueTypeFont(std::u16string_view fontName, bool embed) {
    if (!embed && !AllowsUnembeddedFonts(*FSelDoc)) return 0;
    return AddFont(NewTrueTypeFont(*FSelDoc, EncodeCodePage(fontName), embed, Settings.LoadKernPairs));
}

int TVavezUZO::AddSubsettedTrueTypeFont(const platform::InstalledFace& face, std::u16string_view characters,
                                        int options, int leastAdvance) {
    return AddFont(NewSubsettedTrueTypeFont(*FSelDoc, face, characters, options, leastAdvance));
}

bool TVavezUZO::EnsureFont() {
    if (FSelFont != nullptr) return true;
    if (AllowsUnembeddedFonts(*FSelDoc)) return AddStandardFont(kHelveticaID) != 0;
    return AddTrueTypeFont(u"Arial", /*embed=*/true) != 0;
}

bool TVavezUZO::SelectFont(int fontID) {
    auto* font = ObjectForID<TPDFFont>(fontID);
    if (font == nullptr || !IsFont(*FSelDoc, font)) return false;
    FSelFont = font;
    if (Settings.RegisterFonts) UseFont(Pages(), font->Name(), font->IndRef());
    pdf::SelectFont(PagePainter(), font, kDefaultTextSize);
    return true;
}

void TVavezUZO::SetTextMode(int textMode) {
    pdf::SetTextMode(PagePainter(), textMode);
}

bool TVavezUZO::SetTextSize(double textSize) {
    if (!EnsureFont()) return false;
    pdf::SelectFont(PagePainter(), FSelFont, textSize);
    return true;
}

double TVavezUZO::GetTextSize() const {
    return PagePainter().State().TextSize;
}

void TVavezUZO::SetTextScaling(double scalePercentage) {
    pdf::SetTextScaling(PagePainter(), scalePercentage);
}

double TVavezUZO::GetTextWidth(std::u16string_view text) {
    FLastErrorCode = kNoError;
    return EnsureFont() ? WideTextWidth(PagePainter(), FSelFont->FixWideText(text)) * Scale() : 0;
}

double TVavezUZO::GetTextDescent() {
    FLastErrorCode = kNoError;
    return EnsureFont() ? TextDescent(PagePainter()) * Scale() : 0;
}

void TVavezUZO::AppendSpace() {
    if (EnsureFont()) pdf::AppendSpace(PagePainter());
}

bool TVavezUZO::CanShowText(std::u16string_view text) {
    if (!EnsureFont()) return false;
    // A font may show a character beyond U+FFFF with one code.
    size_t characters = 0;
    for (std::u16string_view rest = text; !rest.empty(); ++characters) TakeCodePoint(rest);
    return FSelFont->FixWideText(text).size() == characters;
}

void TVavezUZO::DrawText(double xPos, double yPos, std::u16string_view text) {
    if (text.empty() || !EnsureFont()) return;
    DrawWideText(PagePainter(), XToPoints(xPos), YToPoints(yPos), FSelFont->FixWideText(text));
}

void TVavezUZO::DrawTextRightToLeft(double xPos, double yPos, std::u16string_view text) {
    if (text.empty() || !EnsureFont()) return;
    DrawWideTextRightToLeft(PagePainter(), XToPoints(xPos), YToPoints(yPos), FSelFont->FixWideText(text));
}

// Outline items

int TVavezUZO::NewOutline(int parent, std::u16string_view title, int destPage, double destPosition) {
    auto* parentItem = ObjectForID<TPDFIndRef>(parent);
    if (parent != 0 && parentItem == nullptr) return 0;
    return IDForObject(pdf::NewOutline(*FSelDoc, parentItem, title, destPage, YToPoints(destPosition)));
}

std::u16string TVavezUZO::OutlineTitle(int outlineID) const {
    return pdf::OutlineTitle(ObjectForID<TPDFIndRef>(outlineID));
}

bool TVavezUZO::SetOutlineColor(int outlineID, double red, double green, double blue) {
    auto* item = ObjectForID<TPDFIndRef>(outlineID);
    pdf::SetOutlineColor(item, red, green, blue);
    return item != nullptr;
}

bool TVavezUZO::SetOutlineStyle(int outlineID, bool italic, bool bold) {
    auto* item = ObjectForID<TPDFIndRef>(outlineID);
    pdf::SetOutlineStyle(item, italic, bold);
    return item != nullptr;
}

int TVavezUZO::GetFirstOutline() {
    return IDForObject(FirstOutline(*FSelDoc));
}

int TVavezUZO::GetFirstChildOutline(int outlineID) {
    return IDForObject(FirstChildOutline(ObjectForID<TPDFIndRef>(outlineID)));
}

int TVavezUZO::GetNextOutline(int outlineID) {
    return IDForObject(NextOutline(ObjectForID<TPDFIndRef>(outlineID)));
}

std::vector<int> TVavezUZO::GetChildOutlines(int parent) {
    auto* parentItem = ObjectForID<TPDFIndRef>(parent);
    if (parent != 0 && parentItem == nullptr) return {};
    std::vector<int> ids;
    for (TPDFIndRef* child : ChildOutlines(*FSelDoc, parentItem)) ids.push_back(IDForObject(child));
    return ids;
}

}  // namespace quorio::pdf
