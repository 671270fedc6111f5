// Turns one image of a document, an XObject or an inline image, into a picture to draw or a file to hand out.
//
//     TPDFImageDecoder decoder;
//     decoder.Context.OnFindObject = findObject;
//     decoder.LoadFromPDFStream(stream);
//     if (!decoder.LoadException()) decoder.Draw(canvas, matrix, fillColor);
//
// A decoder is configured, loaded once, and then read or drawn any number of times. The filters and codecs yield
// samples, and the colour space makes a bitmap of them; the steps are in decoding/. The bitmap stays as small as it
// can: an image of one component keeps its samples and gets a palette, so a scanned page is never widened to be drawn.
// Files are encoded only when somebody asks for them.
//
// The results (bitmaps, samples, descriptions) are the decoder's, and a pointer to one lasts as long as the decoder.
// Of the document, the decoder borrows what its context reaches and the dictionary of the stream that it loads.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pdf/canvas/xform.h"
#include "pdf/images/decoding/image_context.h"
#include "pdf/images/image_list_item.h"
#include "pdf/images/inline_image.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

class DEZORoredez;
namespace jbig2 {
class Allowance;
}
class FilteredImage;
struct ColouredImage;
struct ImageDictionary;
struct SampleBuffer;
enum class ImageCodec : uint8_t;

enum class TPDFImageDecodeMode : uint8_t {
    dmToBitmap,  ///< a picture to draw
    dmToNative,  ///< JPEG and fax data as a file, without decoding it; a picture for the rest
    dmToVIZO,    ///< a picture, and its raw samples
};

/// A decoder that is shared lends its pictures to drawings that are painted later; see `platform::Picture::Owner`.
class TPDFImageDecoder : public std::enable_shared_from_this<TPDFImageDecoder> {
public:
    /// `mtStencil`: the image is itself a mask, through which the fill colour is painted.
    enum class TPDFMaskType : uint8_t { mtNone, mtStencil, mtExplicit, mtSoft, mtColorKey };

    TPDFImageDecoder();
    ~TPDFImageDecoder();

    // To be set before loading

    ImageContext Context;
    TPDFImageDecodeMode DecodeMode = TPDFImageDecodeMode::dmToBitmap;

    /// Masked images are delivered as PNG with opacity, and only plain RGB images as JPEG.
    bool IsImageExtraction = false;

    /// The image is the mask of another one: its own masks are not read, and white is where it is opaque.
    bool ChildMask = false;

    /// The size at which the image is drawn, in inches; kept for the caller.
    double HorizontalSize = 0;
    double VerticalSize = 0;

    /// Replaces the decoder's own manager. It must live as long as the decoder, or until `ReleaseContext`.
    void SetColorManager(TPDFColorManager& manager) { Context.ColorManager = &manager; }

    // Loading. Damaged data gives as much of the picture as it holds, or none: what it throws is caught, and only a
    // size that is impossible (`ERangeError`) or beyond our limits (`ELimitError`), or memory running out, sets
    // `LoadException`. What passes on is `EFunctionCost`, from a colour space whose functions use up the allowance
    // of the task. Without a colour manager or a JBIG2 allowance in `Context`, loading puts the decoder's own there.
    // It leaves in `Context.LastICCProfile` the last ICC profile that it read, for the next decoder to start from, and
    // spends the JBIG2 allowance. While a mask, palette, profile or globals stream is read, `OnDecrypt` and
    // `OnEncrypt` change it and back.

    /// The stream must be in plain text. Its dictionary is borrowed, and needed again by `GetFormatDesc`.
    void LoadFromPDFStream(TPDFStream& source);
    void LoadFromInlineImage(const TPDFInlineImage& image);

    /// The image's size is impossible, or too large for memory.
    bool LoadException() const { return FLoadException; }
    /// Empty unless the image is sound but coded in what is not decoded; then that coding.
    const std::string& Unsupported() const { return FUnsupported; }
    bool DrawException() const { return FDrawException; }

    /// Whether there is anything to draw.
    bool ValidImage() const { return FBitmap || !FNativeData.empty(); }

    // The image as its dictionary describes it

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int BitsPerComponent() const { return FBitsPerComponent; }
    bool Interpolate() const { return FInterpolate; }
    TPDFMaskType MaskType() const { return FMaskType; }

    /// "DeviceGray", "DeviceRGB", "DeviceCMYK", "Indexed", "Lab", "Separation", "DeviceN", any other name, or empty.
    const std::string& ColorSpace() const { return FColorSpace; }

    /// Compact with `options` 0, readable with 1; see decoding/image_description.h. A null `source` stands for the
    /// image's own dictionary, and `child` describes it as a mask.
    std::string GetFormatDesc(TPDFDictionary* source, int options, bool child = false) const;

    // Results

    /// Paints the image into the unit square under `matrix`. A stencil takes `fillColor`, which is 0x00BBGGRR, and the
    /// samples of `dmToVIZO` keep it. A failure is caught and sets `DrawException`.
    void Draw(DEZORoredez& canvas, const TPDFXForm& matrix, uint32_t fillColor);

    /// Lets go of what loading borrowed in `Context`, so that the image may be drawn after the renderer that lent it is
    /// gone. The descriptions need the context, and are not to be asked for after that.
    void ReleaseContext() { Context = {}; }

    /// Of 1, 8, 24 or 32 bits; null when nothing was decoded. A stencil has 1 bit and is black where it paints.
    const platform::TBitmap* Bitmap() const { return FBitmap ? &*FBitmap : nullptr; }

    /// White where the image is opaque, and of any size; null without a mask.
    const platform::TBitmap* MaskBitmap() const { return FMaskBitmap ? &*FMaskBitmap : nullptr; }

    /// Null unless the mode is `dmToVIZO`; see decoding/sample_buffer.h.
    const SampleBuffer* Samples() const { return FSamples.get(); }

    /// The format of `NativeImageData`; with `nitUnknown` that gives the same as `BitmapAsString`.
    TPDFImageListItemType NativeType() const { return FNativeType; }

    std::string NativeImageData() const;

    /// Whether `NativeImageData` has to be inverted to look like the page: the PNG or TIFF file of a stencil, which is
    /// white where it paints.
    bool NativeIsNegative() const { return FNativeIsNegative; }

    /// A BMP file; empty without a bitmap. It has 1 bit for fax and JBIG2 data, stencils and 1-bit grey, 8 bits for fax
    /// data that codes bytes, the file's own depth for plain JPEG 2000, and otherwise 24 bits.
    std::string BitmapAsString() const;
    std::string ImageData() const { return BitmapAsString(); }

    /// As 0x00BBGGRR; 0 without a bitmap.
    uint32_t GetCenterColor() const;

    /// The bytes that the results take up.
    size_t ImageDataSize() const;

private:
    void Load(TPDFStream& source, TPDFObject* colorSpace);
    ImageDictionary ReadImageDictionary(TPDFStream& source, TPDFObject* colorSpace);
    void ReadMasks(TPDFStream& source, ImageDictionary& image);
    bool LoadMask(TPDFObject* mask);
    void DecodeFilters(TPDFStream& source, const ImageDictionary& image);
    bool KeepNativeFile(const FilteredImage& filtered, const ImageDictionary& image);
    void Keep(ColouredImage picture, const ImageDictionary& image);
    bool DeliversPng(ImageCodec codec) const;
    int PaintedBit() const;
    std::string EncodePng() const;

    std::unique_ptr<TPDFColorManager> FPrivateColorManager;
    std::unique_ptr<jbig2::Allowance> FPrivateJBIG2Time;
    TPDFDictionary* FDictionary = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    int FBitsPerComponent = 0;
    std::string FColorSpace;
    bool FInterpolate = true;
    bool FLoadException = false;
    std::string FUnsupported;
    bool FDrawException = false;

    TPDFMaskType FMaskType = TPDFMaskType::mtNone;
    std::optional<platform::TBitmap> FMaskBitmap;
    std::string FMaskFormatDesc0;
    std::string FMaskFormatDesc1;

    std::optional<platform::TBitmap> FBitmap;
    platform::BitmapFormat FFileFormat = platform::BitmapFormat::pf24bit;
    std::unique_ptr<SampleBuffer> FSamples;
    TPDFImageListItemType FNativeType = TPDFImageListItemType::nitUnknown;
    std::string FNativeData;  ///< a JPEG or TIFF file
    bool FNativeIsNegative = false;
};

}  // namespace quorio::pdf
