// One image resource of a document. It has two uses.
//
// An image file is added to a document by `NewImageFromStream`, which makes an XObject of it in the object store.
// Whatever PDF has a filter for keeps its coded bytes: JPEG, most PNG files, and nearly every kind of TIFF page.
//
//     TPDFImage image(structure, NewImageName());
//     if (image.NewImageFromStream(file, 0)) resources->Add(image.Name(), image.IndRef());
//
// An image that a document has already is bound by `Populate`, and is given its bytes as a file of their own kind.
//
// Either can then be edited. The editing operations do nothing where the dictionary does not suit them. The PDF objects
// belong to the store, and outlive the image; the image keeps a pointer to the store, which must outlive it, and the
// pointers that it hands out are borrowed from the store.

#pragma once

#include <string>
#include <string_view>

#include "base/stream.h"
#include "pdf/canvas/drawing_settings.h"
#include "pdf/images/image_type.h"

namespace quorio::platform {
class TBitmap;
}

namespace quorio::pdf {

class TPDFDictionary;
class TPDFIndRef;
class TPDFStream;
class TPDFStructure;
struct TTIFFPage;

/// "Quor_PDFIm" and eight random digits.
std::string NewImageName();

/// The options of `NewImageFromStream` for a PNG file. "Reduced" samples are cut from 16 bits to 8.
enum class PngImport {
    Colour,
    Alpha,  ///< the alpha channel is the image
    MaskedReducedAlpha,
    ReducedColour,
    ReducedAlpha,
    MaskedReduced,
    Masked,  ///< the alpha channel is the soft mask of the colours
    ColourWithProfile,
};

class TPDFImage {
public:
    /// What an image can serve as. The image decoder has another enumeration, for the masks that an image has.
    enum class TPDFMaskType { mtUnknown, mtStencilMask, mtSoftMask };

    enum class ResolutionUnit { Unknown, AspectRatio, PerInch, PerCentimetre };

    TPDFImage(TPDFStructure& structure, std::string name) : FStructure(&structure), FName(std::move(name)) {}

    /// Builds the XObject from the whole stream. `options` is the page of a TIFF file, from 1 (0 is the first too), or
    /// a `PngImport`. Page `-options` of a TIFF or BMP file is decoded and stored anew, which suits every kind of page.
    ///
    /// False, with nothing built, for a file that cannot be carried over, for Windows metafiles, and when the store
    /// cannot number new objects; the resolution may still have been set. A damaged GIF file throws
    /// `codecs::ECodecError`, and so does, with `RecompressImage`, a colour picture of more than 65500 pixels a side,
    /// which JPEG cannot hold. `ELimitError` comes for a GIF file too large to decode, for a decoded picture that would
    /// be too large once widened to the depth that it must take, and for a TIFF page whose LZW strips, which have to
    /// be unpacked, decode to more than a stream may hold. The stream is read from position 0 to its end, where it is
    /// left, and what reading it throws passes on.
    bool NewImageFromStream(Stream& inStream, int options);

    /// Builds the XObject from samples that are in their stored form. `colorSpace` and `decode` are PDF syntax. The
    /// `filter` is a name, where "CCITTFaxDecode" means Group 4 unless "T4" ends it; "BlackIs1" may stand before that.
    /// Always true: without a way to number new objects, `IndRef` stays null. `Width`, `Height` and `ImageType` are
    /// left as they were, and the dictionary alone has the size.
    bool NewImageDirectFromString(std::string source, int width, int height, int bitsPerComponent,
                                  std::u16string_view colorSpace, std::u16string_view filter,
                                  std::u16string_view decode, bool interpolate);

    /// Binds the image to a stream of the document. Where the number names no stream, the image gets a new empty
    /// dictionary of the store, which the editing operations then change to no effect.
    void Populate(int objNum, int genNum, int imWidth, int imHeight);

    const std::string& Name() const { return FName; }
    void SetName(std::string newName) { FName = std::move(newName); }

    /// Both are null until the image is built or bound. A TIFF page of several pieces is a form on the unit square.
    TPDFIndRef* IndRef() const { return FIndRef; }
    TPDFDictionary* ImageDictionary() const { return FImageDictionary; }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    /// Of a JPEG image: "DeviceGray", "DeviceRGB" or "DeviceCMYK".
    const std::string& ColorSpace() const { return FColorSpace; }

    /// Whether a PNG file brought 16-bit samples, which need PDF 1.5.
    bool Contains16Bit() const { return FContains16Bit; }

    /// Both write `ImageData`. False when there is none or it cannot be written; an existing file then stays.
    bool SaveToStream(Stream& outStream) const;
    bool SaveToFile(std::u16string_view fileName) const;

    TPDFMaskType GetMaskType() const;

    /// Makes a range of colours transparent. Components run from 0 to 1; for grey only red counts.
    void SetImageMask(double fromRed, double fromGreen, double fromBlue, double toRed, double toGreen, double toBlue);
    void SetImageMaskCMYK(double fromC, double fromM, double fromY, double fromK, double toC, double toM, double toY,
                          double toK);

    /// Gives this image another one as its mask.
    bool SetImageMaskFromImage(int objNum, int genNum, TPDFMaskType maskType);

    /// Makes this image fit to be a mask: a stencil if it has one grey bit, a soft mask if it is or can become grey.
    /// Becoming grey rewrites the samples as `ConvertToGray` does, and throws as it does.
    bool SetImageAsMask(TPDFMaskType maskType);
    void ClearImageMask();

    /// Exchanges light and dark through /Decode, or with `reset` removes that entry. True when there was an entry to
    /// turn round; an image without one is inverted too, but gives false.
    bool Reverse(bool reset);

    /// For 8-bit RGB samples under general-purpose filters: replaces them by unfiltered grey levels. Throws
    /// `ELimitError` where the decoded samples would be larger than a stream may be.
    void ConvertToGray();

    /// Leaves one invisible pixel.
    void ClearImage();

    /// The optional content group that the image belongs to.
    void SetOCG(TPDFIndRef* indRef);
    void DeleteOCG();

    /// Both make the dictionary when it is missing; null when the image is neither built nor bound.
    TPDFDictionary* GetMeasureDict();
    TPDFDictionary* GetPtDataDict();

    // Settings for building.
    int Compress = 0;              ///< 1: the samples of a bitmap are deflated
    bool RecompressImage = false;  ///< large colour bitmaps become JPEG
    bool NeedData = false;         ///< `ImageData` receives the source
    bool ForceInline = false;      ///< the strips of a TIFF page become inline images even when they are large
    int EMFImageType = 0;          ///< 1: a bitmap out of a metafile, which is indexed if it can be, or inverted
    TGDIPlusSettings GDIPlusSettings;

    // What is known of the picture: set by building, or by whoever found the image in a document.
    TPDFImageType ImageType = TPDFImageType::itUnknown;
    std::string ImageData;
    bool ImageDataIsNegative = false;  ///< it has to be inverted to look like the page
    std::string Unsupported;           ///< without `ImageData`: what the image is coded in that cannot be decoded
    int HDPI = 0;
    int VDPI = 0;
    ResolutionUnit DPIUnits = ResolutionUnit::Unknown;
    uint32_t FillColor = 0xFFFFFF;  ///< the colour at the centre, with red in the lowest byte

private:
    enum class Deflation { AsSet, Forced };

    bool NewImageFromJPEG(std::string file);
    bool NewImageFromBMP(std::string_view file);
    bool NewImageFromPNG(std::string_view file, PngImport import);
    bool NewImageFromTIFF(std::string_view file, int frame);
    bool NewImageFromRendering(std::string_view file, int frame);
    bool NewImageFromBitmap(const platform::TBitmap& bitmap, const TTIFFPage* page, Deflation deflation);
    void Register(TPDFStream* stream, TPDFImageType type, int width, int height);
    void SetResolution(int horizontal, int vertical, ResolutionUnit unit);

    TPDFStream* ImageStream() const;

    TPDFStructure* FStructure;
    std::string FName;
    TPDFIndRef* FIndRef = nullptr;
    TPDFDictionary* FImageDictionary = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    std::string FColorSpace;
    bool FContains16Bit = false;
};

}  // namespace quorio::pdf
