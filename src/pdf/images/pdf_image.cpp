// Building an image from a file, binding it to a stream, and saving its bytes. Editing is in pdf_image_editing.cpp.

#include "pdf/images/pdf_image.h"

#include <algorithm>

#include "base/files.h"
#include "base/numbers.h"
#include "base/stream.h"
#include "base/unicode.h"
#include "codecs/tiff.h"
#include "pdf/canvas/drawing_canvas.h"
#include "pdf/images/bitmap_xobject.h"
#include "pdf/images/png/png_xobject.h"
#include "pdf/images/tiff/tiff_reader.h"
#include "pdf/images/tiff/tiff_samples.h"
#include "pdf/images/tiff/tiff_xobject.h"
#include "pdf/objects/structure.h"
#include "pdf/objects/text_utilities.h"
#include "platform/graphics/bmp_file.h"
#include "platform/graphics/image_file.h"

namespace quorio::pdf {
namespace {

using platform::BitmapFormat;
using platform::TBitmap;
using enum TPDFImageType;

constexpr int kMaxPlainSamples = 4;
constexpr int kWordBits = 16;

// Turns a failed decoding into an empty result, which the callers report as false.
std::optional<TBitmap> TryDecode(std::string_view file, int frame) {
    try {
        return platform::DecodeImage(file, {.Frame = frame});
    } catch (const Exception&) {
        return std::nullopt;
    }
}

TBitmap LaidOnWhite(const TBitmap& picture, const TGDIPlusSettings& settings) {
    TBitmap paper(picture.Width(), picture.Height(), BitmapFormat::pf32bit);
    paper.Fill(platform::kWhite);
    {
        // The block ends the canvas before `paper`, which it draws on through a pointer, is
        // returned.
        DEZORoredez canvas;
        canvas.UseGDIPlusModel(&paper, settings);
        canvas.DrawBitmap(picture, ImageCorners::OfRectangle(0, 0, paper.Width(), paper.Height()));
    }
    return paper;
}

/// The colours of a page over white paper where it is translucent, as a loaded page shows them.
std::optional<TBitmap> ColoursOnPaper(std::string_view file, int frame) try {
    ViewStream stream(file);
    codecs::TiffReader reader(stream);
    const codecs::TiffPage& page = reader.SelectPage(frame);
    TBitmap picture(page.Width, page.Height, BitmapFormat::pf24bit);
    reader.ReadColours(platform::RowsOf(picture));
    return picture;
} catch (const Exception&) {
    return std::nullopt;
}

/// PDF has no colour space with opacity, or other samples beside the colours.
bool HasColoursAndMore(const TTIFFPage& page) {
    return page.PhotometricInterpretation == TTIFFPhotometricInterpretation::piRGB && page.SamplesPerPixel > 3;
}

/// Whether the page has more samples than PDF takes, in a coding that is simple to undo.
bool NeedsUnpacking(const TTIFFPage& page) {
    // Four uncompressed samples, as in CMYK, pass as they are, and a fifth calls for unpacking.
    // With `ttComp` one extra sample is enough.
    return (page.Compression == TTIFFCompression::ttNone && page.SamplesPerPixel > kMaxPlainSamples) ||
           (page.Compression == TTIFFCompression::ttComp && page.ExtraSamples > 0);
}

// The fax filter may carry its parameters as a suffix: "CCITTFaxDecodeBlackIs1T4" gives `/K 0` and
// `/BlackIs1 true` under the plain filter name. Without "T4", K is -1, which is Group 4 coding.
// The "?" stands for any other filter and matches no variant; an unknown suffix likewise leaves
// the name whole and adds no parameters. `image.Width` must be set before the call, as `/Columns`
// comes from it.
void SetDirectFilter(std::string_view filter, ImageXObject& image) {
    constexpr std::string_view kFaxFilter = "CCITTFaxDecode";
    const std::string_view variant = filter.starts_with(kFaxFilter) ? filter.substr(kFaxFilter.size()) : "?";
    const bool isFax = variant.empty() || variant == "BlackIs1" || variant == "T4" || variant == "BlackIs1T4";
    if (isFax) {
        image.DecodeParms = std::string("<< /K ") + (variant.ends_with("T4") ? "0" : "-1") + " /Columns " +
                            std::to_string(image.Width) +
                            (variant.starts_with("BlackIs1") ? " /BlackIs1 true >>" : " >>");
    }
    TPDFName name;
    name.SetTo(std::string(isFax ? kFaxFilter : filter));
    image.Filter = name.Output();
}

}  // namespace

std::string NewImageName() {
    return "Quor_PDFIm" + NewUniqueID();
}

bool TPDFImage::NewImageFromStream(Stream& inStream, int options) {
    // Checked first, so that a refusal leaves the stream where it was.
    if (!FStructure->OnNewIndObj) return false;
    inStream.Seek(0);
    std::string file = inStream.ReadToEnd();
    const bool isRendered = options < 0;
    // `options` means different things by kind of file. Negative values ask for a rendering and
    // count frames from -1: -3 gives -(-3 + 1) = 2, the third. Adding before negating keeps the
    // lowest int from overflowing. Otherwise frames count from 1, with 0 taken as 1, so 3 gives 2
    // as well. For a PNG the number is the import mode instead, and negative ones become 0.
    const int frame = isRendered ? -(options + 1) : std::max(options, 1) - 1;
    switch (DetectImageType(file)) {
        case itJPEG: return NewImageFromJPEG(std::move(file));
        case itBMP: return isRendered ? NewImageFromRendering(file, frame) : NewImageFromBMP(file);
        case itTIFF: return isRendered ? NewImageFromRendering(file, frame) : NewImageFromTIFF(file, frame);
        case itPNG: return NewImageFromPNG(file, static_cast<PngImport>(std::max(options, 0)));
        // Decoded without `TryDecode`, so a damaged GIF throws, where a damaged BMP gives false.
        case itGIF: return NewImageFromBitmap(platform::DecodeImage(file), nullptr, Deflation::Forced);
        case itWMF:  // a metafile is a recording of calls to Windows, and only Windows can play it
        case itEMF:
        case itUnknown: break;
    }
    return false;
}

bool TPDFImage::NewImageFromJPEG(std::string file) {
    const TJPEGInfo info = ReadJPEGInfo(file);
    if (!info.HasFrame()) return false;
    // Copied here because `file` is moved into the image below.
    if (NeedData) ImageData = file;
    // JFIF numbers its units 0 for none, 1 for inches and 2 for centimetres; `ResolutionUnit`
    // counts them from 1.
    SetResolution(info.XDensity, info.YDensity, static_cast<ResolutionUnit>(info.Units + 1));
    Register(NewImageStream(*FStructure, DescribeJPEG(std::move(file))), itJPEG, info.Width, info.Height);
    return true;
}

bool TPDFImage::NewImageFromBMP(std::string_view file) {
    const std::optional<TBitmap> bitmap = TryDecode(file, 0);
    if (!bitmap) return false;
    // A BMP brings new densities but leaves the unit as it was set.
    SetResolution(RoundSaturated(bitmap->Dpi().X), RoundSaturated(bitmap->Dpi().Y), DPIUnits);
    return NewImageFromBitmap(*bitmap, nullptr, Deflation::AsSet);
}

bool TPDFImage::NewImageFromPNG(std::string_view file, PngImport import) {
    // The mode comes from a caller's plain number, so one beyond the last enumerator must be
    // turned away before it is used.
    if (import > PngImport::ColourWithProfile) return false;
    TPNGReader png(ReadOptionsFor(import));
    png.LoadFromString(file);
    TPDFStream* stream = NewStreamFromPNG(*FStructure, png, import);
    if (stream == nullptr) return false;
    if (NeedData) ImageData = png.ImageData();
    SetResolution(static_cast<int>(png.HorizontalDPI()), static_cast<int>(png.VerticalDPI()), ResolutionUnit::PerInch);
    // A soft mask never has more bits than its image.
    FContains16Bit = stream->Dictionary()->IntValue("BitsPerComponent") == kWordBits;
    Register(stream, itPNG, static_cast<int>(png.Width()), static_cast<int>(png.Height()));
    return true;
}

bool TPDFImage::NewImageFromTIFF(std::string_view file, int frame) {
    TPDFTIFF tiff;
    tiff.LoadFromString(file, frame);
    // The frame was chosen while loading; the 1 is the page within what was loaded.
    const TTIFFPage& page = tiff.GetPageInfo(1);
    SetResolution(page.XRes, page.YRes, ResolutionUnit::PerInch);
    // With a single sample per pixel, planar and interleaved storage are the same, so the planar
    // flag does not matter there.
    const bool hasPlanes = page.PlanarConfiguration == TTIFFPlanarConfiguration::pcPlanar && page.SamplesPerPixel != 1;
    if (!tiff.ValidTIFF() || tiff.HasJPEGTags() || hasPlanes) return false;

    // This test goes before `NeedsUnpacking`, since an uncompressed RGB page with five samples
    // meets both, and here its opacity is laid over white. Pages that meet neither test keep their
    // own coding in the PDF.
    if (HasColoursAndMore(page)) {
        const std::optional<TBitmap> picture = ColoursOnPaper(file, frame);
        return picture && NewImageFromBitmap(*picture, &page, Deflation::AsSet);
    }
    if (NeedsUnpacking(page)) {
        const auto bitmap = page.Compression == TTIFFCompression::ttComp ? CompDecode(page) : SimpleExtract(page);
        return bitmap && NewImageFromBitmap(*bitmap, &page, Deflation::AsSet);
    }
    TPDFStream* stream = NewStreamFromTIFFPage(*FStructure, page, ForceInline);
    if (stream == nullptr) return false;
    const bool isJPEG = page.Compression == TTIFFCompression::ttJPEG;
    // A single strip is kept as the image's data; the data of several strips is not one JPEG file,
    // so `ImageData` is left alone.
    if (NeedData && isJPEG && page.Strips.size() == 1) ImageData = page.Strips.front();
    Register(stream, isJPEG ? itJPEG : itTIFF, page.Width, page.Height);
    return true;
}

bool TPDFImage::NewImageFromRendering(std::string_view file, int frame) {
    std::optional<TBitmap> picture = TryDecode(file, frame);
    if (!picture) return false;
    // Comes before the change to 24 bits, which has no room for opacity.
    if (picture->HasTransparency()) picture = LaidOnWhite(*picture, GDIPlusSettings);
    if (DetectImageType(file) == itTIFF) picture->SetPixelFormat(BitmapFormat::pf24bit);
    return NewImageFromBitmap(*picture, nullptr, Deflation::Forced);
}

bool TPDFImage::NewImageFromBitmap(const TBitmap& bitmap, const TTIFFPage* page, Deflation deflation) {
    if (bitmap.IsEmpty()) return false;
    // What is kept for saving is a BMP of the decoded picture, not the file that it came from.
    if (NeedData) ImageData = platform::EncodeBmp(bitmap);
    const BitmapImport import{.Page = page,
                              .Deflate = Compress == 1 || (Compress == 0 && deflation == Deflation::Forced),
                              .AllowJPEG = RecompressImage,
                              .FromMetafile = EMFImageType == 1};
    TPDFStream* stream = NewImageStream(*FStructure, DescribeBitmap(bitmap, import));
    stream->Dictionary()->AddName("Name", FName);
    Register(stream, page != nullptr ? itTIFF : itBMP, bitmap.Width(), bitmap.Height());
    return true;
}

bool TPDFImage::NewImageDirectFromString(std::string source, int width, int height, int bitsPerComponent,
                                         std::u16string_view colorSpace, std::u16string_view filter,
                                         std::u16string_view decode, bool interpolate) {
    ImageXObject image;
    image.Width = width;
    image.Height = height;
    image.BitsPerComponent = bitsPerComponent;
    image.ColorSpace = EncodeCodePage(colorSpace);
    image.Decode = EncodeCodePage(decode);
    image.Data = std::move(source);
    // An empty filter means that the samples are stored plain. The width is already set, as
    // `SetDirectFilter` needs it.
    if (!filter.empty()) SetDirectFilter(EncodeCodePage(filter), image);

    TPDFStream* stream = NewImageStream(*FStructure, std::move(image));
    stream->Dictionary()->AddName("Name", FName);
    stream->Dictionary()->AddBoolean("Interpolate", interpolate);
    // Stored samples come from no file, so the kind and size of one stay as they were; the dictionary has the size.
    Register(stream, ImageType, FWidth, FHeight);
    return true;
}

// The common last step of the imports: it makes the stream an indirect object and points this
// image at it. `FColorSpace` is filled for JPEG alone and otherwise keeps its earlier value.
void TPDFImage::Register(TPDFStream* stream, TPDFImageType type, int width, int height) {
    FImageDictionary = stream->Dictionary();
    FIndRef = FStructure->MakeIndirect(stream);
    ImageType = type;
    FWidth = width;
    FHeight = height;
    if (type == itJPEG) FColorSpace = FImageDictionary->NameValue("ColorSpace");
}

void TPDFImage::SetResolution(int horizontal, int vertical, ResolutionUnit unit) {
    HDPI = horizontal;
    VDPI = vertical;
    DPIUnits = unit;
}

// Binds the image to an object that the document already has. If the reference leads to no stream,
// a new dictionary stands in, so that `FImageDictionary` is not left null or pointing at the
// former image. `ImageType` and `ImageData` stay as they were.
void TPDFImage::Populate(int objNum, int genNum, int imWidth, int imHeight) {
    FIndRef = FStructure->NewIndirectRef(objNum, genNum);
    FWidth = imWidth;
    FHeight = imHeight;
    const TPDFStream* stream = ImageStream();
    FImageDictionary = stream != nullptr ? stream->Dictionary() : FStructure->NewDictionary();
}

TPDFStream* TPDFImage::ImageStream() const {
    // Looked up at each call and null when the reference leads to no stream, so callers must
    // check.
    return ResolveAs<TPDFStream>(FIndRef);
}

// False means either that there is no data or that the writing failed. The imports fill
// `ImageData` only if `NeedData` was set beforehand.
bool TPDFImage::SaveToStream(Stream& outStream) const try {
    if (!ImageData.empty()) outStream.Write(ImageData);
    return !ImageData.empty();
} catch (const Exception&) {
    return false;
}

bool TPDFImage::SaveToFile(std::u16string_view fileName) const try {
    // Without data the file is not touched, so an existing one survives.
    if (!ImageData.empty()) ReplaceFile(Utf16ToUtf8(fileName), ImageData);
    return !ImageData.empty();
} catch (const Exception&) {
    return false;
}

}  // namespace quorio::pdf
