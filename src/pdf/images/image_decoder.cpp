/*
 * Turns an image stream and its dictionary into a bitmap with an optional mask, or keeps its
 * compressed data as a JPEG or TIFF file. Both entry points lead to Load, which reads the
 * dictionary, then the masks, then the data; the later steps rely on fields the earlier ones set,
 * above all FMaskType. A mask is decoded by a child decoder that hands over its bitmap. Drawing
 * and export choose by what loading left behind: FNativeData, FBitmap or neither.
 */
#include "pdf/images/image_decoder.h"

#include <algorithm>
#include <new>

#include "base/stream.h"
#include "codecs/jpeg2000.h"
#include "pdf/canvas/drawing_canvas.h"
#include "pdf/colour/colour_manager.h"
#include "pdf/colour/function_allowance.h"
#include "pdf/images/decoding/bilevel_images.h"
#include "pdf/images/decoding/image_description.h"
#include "pdf/images/decoding/photo_images.h"
#include "pdf/images/decoding/sample_buffer.h"
#include "pdf/images/jbig2/budget.h"
#include "pdf/images/png/png_palette.h"
#include "pdf/images/png/png_writer.h"
#include "platform/graphics/image_file.h"

namespace quorio::pdf {
namespace {

using enum platform::BitmapFormat;
using enum TPDFImageDecodeMode;
using enum TPDFImageDecoder::TPDFMaskType;
using enum TPDFImageListItemType;
using platform::TBitmap;

constexpr int kCompactForm = 0;
constexpr int kReadableForm = 1;

std::optional<ColouredImage> DecodePicture(const FilteredImage& filtered, const ImageDictionary& image,
                                           const ImageContext& context) {
    switch (filtered.Codec()) {
        case ImageCodec::DCT: return DecodeDCT(filtered.Data(), image, context);
        case ImageCodec::JPX: return DecodeJPX(filtered.Data(), image, context);
        case ImageCodec::CCITT: return DecodeCCITT(FaxData(filtered, context), image);
        case ImageCodec::JBIG2:
            return DecodeJBIG2(filtered.Data(), context.StreamData(As<TPDFIndRef>(filtered.Parameter("JBIG2Globals"))),
                               image, *context.JBIG2Time);
        case ImageCodec::None: break;
    }
    return DecodeSamples(filtered.Data(), image);
}

/// Whether the samples mean nothing without a palette, a tint transform or the like, which a bare file would lose.
bool NeedsItsColorSpace(const ImageColorSpace& space) {
    return space.ColourOf && !space.IsDevice();
}

/// CMYK files are left out: their decode array only repeats what the file's own marker says.
bool JpegStandsAlone(const ImageDictionary& image) {
    return !NeedsItsColorSpace(image.ColorSpace) && (!image.Inverted || image.ColorSpace.Name == "DeviceCMYK");
}

/// A fax file has no colours but black for a sample of 0 and white for 1.
bool FaxStandsAlone(const ImageColorSpace& space) {
    // A palette of black then white passes, as does one with fewer than two entries. White then
    // black fails, and so does a one-component tint space, so KeepNativeFile leaves these to be
    // decoded.
    if (!NeedsItsColorSpace(space) || space.Components != 1) return true;
    if (!space.IsIndexed()) return false;
    const auto colourOf = [&](uint8_t index) { return space.ColourOf(ByteSpan(&index, 1)); };
    return space.IndexedHival < 1 || (colourOf(0) == platform::kBlack && colourOf(1) == platform::kWhite);
}

/// The same indices and colours, a byte for each.
TBitmap WithByteIndices(const TBitmap& bitmap) {
    TBitmap wide(bitmap.Width(), bitmap.Height(), pf8bit);
    wide.SetPalette(bitmap.Palette());
    const int bits = bitmap.BitsPerPixel();
    for (int y = 0; y < wide.Height(); ++y) {
        const ByteSpan packed = bitmap.ScanLine(y);
        size_t x = 0;
        for (uint8_t& index : wide.ScanLine(y)) index = platform::IndexAt(packed, bits, x++);
    }
    return wide;
}

size_t SizeOf(const std::optional<TBitmap>& bitmap) {
    return bitmap ? bitmap->Bytes().size() : 0;
}

}  // namespace

TPDFImageDecoder::TPDFImageDecoder() = default;
TPDFImageDecoder::~TPDFImageDecoder() = default;

void TPDFImageDecoder::LoadFromPDFStream(TPDFStream& source) {
    FDictionary = source.Dictionary();
    Load(source, nullptr);
}

void TPDFImageDecoder::LoadFromInlineImage(const TPDFInlineImage& image) {
    TPDFStructure store;
    Load(ToImageStream(image, store), image.ColorSpaceObj);
}

// Only EFunctionCost is rethrown. Handlers are tried in order, so the general one has to come
// last. Fields set before a throw stay, so the size can be known for an image without a bitmap.
void TPDFImageDecoder::Load(TPDFStream& source, TPDFObject* colorSpace) try {
    const FunctionAllowance allowance;
    if (Context.ColorManager == nullptr) {
        FPrivateColorManager = std::make_unique<TPDFSimpleColorManager>();
        SetColorManager(*FPrivateColorManager);
    }
    // LoadMask copies Context to the child after this point, so image and mask spend one JBIG2
    // allowance.
    if (Context.JBIG2Time == nullptr) {
        FPrivateJBIG2Time = std::make_unique<jbig2::Allowance>();
        Context.JBIG2Time = FPrivateJBIG2Time.get();
    }
    ImageDictionary image = ReadImageDictionary(source, colorSpace);
    if (FWidth < 0 || FHeight < 0) throw ERangeError("An image cannot have a negative size");
    // A child never looks for masks, which ends the recursion after one level. A stencil skips
    // them too, since ReadImageDictionary has already set its FMaskType.
    if (!ChildMask && FMaskType == mtNone) ReadMasks(source, image);
    DecodeFilters(source, image);
} catch (const EFunctionCost&) {
    throw;  // not the image's fault alone: the task has spent its time
} catch (const ERangeError&) {
    FLoadException = true;
} catch (const ELimitError&) {
    FLoadException = true;
} catch (const codecs::EJpeg2000Unsupported& refusal) {
    FUnsupported = refusal.what();
} catch (const std::bad_alloc&) {
    FLoadException = true;
} catch (const Exception&) {
    // Data that cannot be decoded costs its own image and nothing more, as in other readers: the page around it is
    // whole, and says nothing of it. Only what is beyond our bounds above makes the page incomplete.
}

ImageDictionary TPDFImageDecoder::ReadImageDictionary(TPDFStream& source, TPDFObject* colorSpace) {
    const auto value = [&](std::string_view key) { return Context.Value(&source, key); };
    ImageDictionary image;
    image.IsMask = ChildMask;
    image.Width = IntegerOf(value("Width")).value_or(0);
    image.Height = IntegerOf(value("Height")).value_or(0);
    image.BitsPerComponent = IntegerOf(value("BitsPerComponent")).value_or(0);
    image.ColorSpace = ReadColorSpace(colorSpace != nullptr ? colorSpace : value("ColorSpace"), Context);
    // Taken before grey replaces a stencil's colour space, so a stencil reports the name its
    // dictionary gives; a child mask overwrites it further down.
    FColorSpace = image.ColorSpace.Name;

    const bool isImageMask = BooleanOf(value("ImageMask")).value_or(false);
    if (isImageMask) {
        if (image.BitsPerComponent == 0) image.BitsPerComponent = 1;
        image.ColorSpace = DeviceGraySpace();
    }
    // The top index for an indexed space, such as 15 for 4 bits, and 1 for other spaces. The clamp
    // keeps the shift defined when the dictionary gives 0 bits or a huge number.
    const int highest = image.ColorSpace.IsIndexed() ? (1 << std::clamp(image.BitsPerComponent, 1, 8)) - 1 : 1;
    image.Inverted = DecodeRunsDownFrom(value("Decode"), highest);

    // The samples that paint would be black as grey levels, but a mask is white where the image shows.
    if (isImageMask && ChildMask) {
        image.Inverted = !image.Inverted;
        FColorSpace = image.ColorSpace.Name;
    } else if (isImageMask) {
        FMaskType = mtStencil;
    }
    FWidth = image.Width;
    FHeight = image.Height;
    FBitsPerComponent = image.BitsPerComponent;
    FInterpolate = BooleanOf(value("Interpolate")).value_or(FInterpolate);
    return image;
}

// An SMask that yields a bitmap wins, then a Mask stream; Mask is tried as a colour key array only
// when neither gave one. The key is stored in the image description, so this must run before
// DecodeFilters.
void TPDFImageDecoder::ReadMasks(TPDFStream& source, ImageDictionary& image) {
    TPDFObject* mask = source.Dictionary()->GetRaw("Mask");
    if (LoadMask(source.Dictionary()->GetRaw("SMask"))) {
        FMaskType = mtSoft;
    } else if (LoadMask(mask)) {
        FMaskType = mtExplicit;
    } else if (const auto* key = As<TPDFArray>(Context.FindObject(mask))) {
        FMaskType = mtColorKey;
        image.ColourKey = key->Numbers();
    }
}

bool TPDFImageDecoder::LoadMask(TPDFObject* mask) {
    // Undecodable mask data leaves the child without a bitmap, so this returns false and ReadMasks
    // tries the next kind. The descriptions are made here because the child is gone when the
    // lambda ends.
    Context.WithStream(mask, [&](TPDFStream& stream) {
        TPDFImageDecoder child;
        child.Context = Context;
        child.ChildMask = true;
        child.LoadFromPDFStream(stream);
        FMaskBitmap = std::move(child.FBitmap);
        FMaskFormatDesc0 = child.GetFormatDesc(nullptr, kCompactForm, true);
        FMaskFormatDesc1 = child.GetFormatDesc(nullptr, kReadableForm, true);
    });
    return FMaskBitmap.has_value();
}

void TPDFImageDecoder::DecodeFilters(TPDFStream& source, const ImageDictionary& image) {
    const FilteredImage filtered(source, Context.OnFindObject);
    // A kept file ends the work here and FBitmap stays empty. If the file would not stand alone,
    // the image is decoded as in the other modes.
    if (DecodeMode == dmToNative && KeepNativeFile(filtered, image)) return;
    std::optional<ColouredImage> picture = DecodePicture(filtered, image, Context);
    if (!picture || picture->Bitmap.IsEmpty()) return;
    // This has to come first: it stores the bitmap and settles FMaskType and FFileFormat, which
    // the choices below read.
    Keep(std::move(*picture), image);

    if (DecodeMode == dmToVIZO) {
        FSamples = std::make_unique<SampleBuffer>(FMaskType == mtStencil ? MakeStencilBuffer(*FBitmap, PaintedBit())
                                                                         : MakeSampleBuffer(*FBitmap, MaskBitmap()));
    } else if (DeliversPng(filtered.Codec())) {
        // Only the type is noted. NativeImageData encodes the PNG when asked, and FNativeData
        // stays empty, so Draw still uses the bitmap.
        FNativeType = nitPNG;
        FNativeIsNegative = FMaskType == mtStencil && !(IsImageExtraction && filtered.Codec() == ImageCodec::CCITT);
    }
}

bool TPDFImageDecoder::KeepNativeFile(const FilteredImage& filtered, const ImageDictionary& image) {
    const bool isStencil = FMaskType == mtStencil;
    if (filtered.Codec() == ImageCodec::DCT) {
        if (IsImageExtraction && (FColorSpace != "DeviceRGB" || FMaskType != mtNone)) return false;
        if (!JpegStandsAlone(image)) return false;
        FNativeData = JpegFileOf(filtered.Data());
        FNativeType = nitJPEG;
    } else if (filtered.Codec() == ImageCodec::CCITT) {
        const FaxData fax(filtered, Context);
        if (!fax.FitsTiff() || !FaxStandsAlone(image.ColorSpace) || (IsImageExtraction && isStencil)) return false;
        // The file's tag tells which runs are black, and a reader heeds it; a stencil's file is its mask.
        const bool hasBlackPaper = fax.BlackIs1 != image.Inverted;
        FNativeData = fax.ToTiff(FHeight, hasBlackPaper != isStencil);
        FNativeIsNegative = isStencil;
        FNativeType = nitTIFF;
    }
    return FNativeType != nitUnknown;
}

// A stencil is brought to one bit a pixel, as PaintedBit and stencil drawing work with bit values,
// and a key mask is ignored for it. Otherwise a key mask replaces the mask bitmap, and an indexed
// image then counts as mtExplicit.
void TPDFImageDecoder::Keep(ColouredImage picture, const ImageDictionary& image) {
    FBitmap = std::move(picture.Bitmap);
    FFileFormat = picture.FileFormat;
    if (FMaskType == mtStencil) {
        FBitmap->SetPixelFormat(pf1bit);
        FFileFormat = pf1bit;
    } else if (picture.KeyMask) {
        FMaskBitmap = std::move(picture.KeyMask);
        if (image.ColorSpace.IsIndexed()) FMaskType = mtExplicit;
    }
}

bool TPDFImageDecoder::DeliversPng(ImageCodec codec) const {
    const bool isStencil = FMaskType == mtStencil;
    const bool extractsMask = IsImageExtraction && FMaskType != mtNone;
    const bool prefersPng = DecodeMode == dmToBitmap && !ChildMask;
    switch (codec) {
        case ImageCodec::None:
            // In dmToBitmap, unmasked samples become a PNG unless their file format is pf1bit;
            // those with a soft mask do so only for extraction.
            return extractsMask || (prefersPng && (isStencil || (FMaskType == mtNone && FFileFormat != pf1bit)));
        case ImageCodec::DCT: return extractsMask;
        case ImageCodec::CCITT: return isStencil && (prefersPng || IsImageExtraction);
        case ImageCodec::JBIG2: return isStencil;
        case ImageCodec::JPX: break;
    }
    return false;
}

// Needs a decoded stencil. If entry 0 of its palette is black, the 0 bits paint, otherwise the 1
// bits do.
int TPDFImageDecoder::PaintedBit() const {
    return FBitmap->Palette()[0] == platform::kBlack ? 0 : 1;
}

// A kept file is drawn in preference to a bitmap, and with neither nothing is drawn. A standard
// exception does not reach the caller but sets FDrawException.
void TPDFImageDecoder::Draw(DEZORoredez& canvas, const TPDFXForm& matrix, uint32_t fillColor) try {
    const ImageCorners corners = ImageCorners::OfUnitSquare(matrix);
    if (!FNativeData.empty()) {
        ViewStream file(FNativeData);
        canvas.DrawAnyImagePoints(corners, file);
    } else if (FBitmap && FMaskType == mtStencil) {
        if (FSamples) FSamples->FillStencilColor(fillColor);
        platform::Picture picture =
            platform::Picture::Stencil(*FBitmap, PaintedBit(), platform::FromColorRef(fillColor));
        // The lock gives null, not an exception, when no shared_ptr owns this decoder.
        picture.Owner = weak_from_this().lock();
        canvas.DrawPicture(picture, corners);
    } else if (FBitmap) {
        platform::Picture picture(*FBitmap);
        picture.Mask = MaskBitmap();
        picture.Owner = weak_from_this().lock();
        canvas.DrawPicture(picture, corners);
    }
} catch (const std::exception&) {
    FDrawException = true;
}

std::string TPDFImageDecoder::GetFormatDesc(TPDFDictionary* source, int options, bool child) const {
    const bool isReadable = options == kReadableForm;
    const DescribedImage image{source != nullptr ? source : FDictionary, child,
                               isReadable ? FMaskFormatDesc1 : FMaskFormatDesc0};
    if (image.Dictionary == nullptr) return {};
    return isReadable ? ReadableFormatDesc(image, FBitsPerComponent, Context) : CompactFormatDesc(image, Context);
}

// JPEG and TIFF come back as kept, a PNG is encoded anew on each call, and an unknown type yields
// a BMP, or an empty string if nothing was decoded.
std::string TPDFImageDecoder::NativeImageData() const {
    if (FNativeType == nitPNG) return EncodePng();
    return FNativeType == nitUnknown ? BitmapAsString() : FNativeData;
}

std::string TPDFImageDecoder::EncodePng() const {
    if (FMaskType == mtStencil) {
        std::string file = platform::EncodeImage(*FBitmap, platform::ImageEncoder::Png);
        // The colours are swapped in the encoded file, so FBitmap keeps the palette that
        // PaintedBit reads.
        if (FNativeIsNegative) PngPalettePatch(file).Swap();
        return file;
    }
    TPNGWriter writer(*FBitmap);
    writer.SetAlphaChannel(MaskBitmap(), false);
    return writer.SaveToString();
}

std::string TPDFImageDecoder::BitmapAsString() const {
    if (!FBitmap) return {};
    const auto encode = [](const TBitmap& bitmap) {
        return platform::EncodeImage(bitmap, platform::ImageEncoder::Bmp);
    };
    if (FBitmap->PixelFormat() == FFileFormat) return encode(*FBitmap);
    // For pf8bit the indices are widened and keep their palette, so a 4-bit index 9 becomes the
    // byte 9; other formats go through Converted.
    return encode(FFileFormat == pf8bit ? WithByteIndices(*FBitmap) : FBitmap->Converted(FFileFormat));
}

// The halves round down, so 5 by 4 pixels gives column 2, row 2. The result is 0 without a bitmap,
// which includes an image kept as its native file.
uint32_t TPDFImageDecoder::GetCenterColor() const {
    return FBitmap ? platform::ToColorRef(FBitmap->Pixel(FBitmap->Width() / 2, FBitmap->Height() / 2)) : 0;
}

// Counts what is held now, so a PNG still to be encoded adds nothing.
size_t TPDFImageDecoder::ImageDataSize() const {
    return SizeOf(FBitmap) + SizeOf(FMaskBitmap) + FNativeData.size() +
           (FSamples ? FSamples->Image.DataSizeBytes() : 0);
}

}  // namespace quorio::pdf
