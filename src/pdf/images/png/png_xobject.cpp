/*
 * Builds PDF image streams from a loaded PNG reader, passing its zlib data on without recoding it.
 * An import first gets its read options here, then the loaded reader goes to `NewStreamFromPNG`,
 * which returns either the alpha as a grey image or the colours with an optional soft mask or
 * profile. Colour images begin as grey ones and have their colour space replaced where needed.
 */
#include "pdf/images/png/png_xobject.h"

#include "base/text.h"
#include "pdf/images/image_xobject.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

using enum PngImport;

ImageXObject GreyImage(const TPNGReader& png, const std::string& data, int bitDepth) {
    ImageXObject image;
    image.Width = static_cast<int>(png.Width());
    image.Height = static_cast<int>(png.Height());
    image.BitsPerComponent = bitDepth;
    image.ColorSpace = kGraySpace;
    image.Filter = kFlateFilter;
    image.Data = data;
    return image;
}

TPDFStream* NewAlphaStream(TPDFStructure& structure, const TPNGReader& png) {
    if (png.AlphaData().empty()) return nullptr;
    return NewImageStream(structure, GreyImage(png, png.AlphaData(), png.AlphaBitDepth()));
}

ImageXObject ColourImage(const TPNGReader& png) {
    ImageXObject image = GreyImage(png, png.ImageData(), png.ImageBitDepth());
    const bool isIndexed = png.ColorType() == codecs::PngColours::Palette;
    if (isIndexed) image.ColorSpace = IndexedSpace(png.MakePDFPalette());
    if (png.ColourSamples() > 1) image.ColorSpace = kRGBSpace;
    if (png.EmbeddedPredictor()) {
        // PDF assumes one colour when `Colors` is absent, which suits palette indices. An 8-bit
        // RGB image 100 pixels wide gets "/Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns
        // 100".
        const std::string colors = isIndexed ? "" : "/Colors " + std::to_string(png.ColourSamples()) + " ";
        image.DecodeParms = "<< /Predictor 15 " + colors + "/BitsPerComponent " +
                            std::to_string(image.BitsPerComponent) + " /Columns " + std::to_string(image.Width) + " >>";
    }
    return image;
}

/// The profile takes the place of the device space, also where that is the base of a palette.
void ApplyProfile(TPDFStructure& structure, const std::string& compressedProfile, ImageXObject& image) {
    // This has to be settled before the colour space is replaced, since both the component count
    // and the name to look for depend on it.
    const bool isGrey = image.ColorSpace == kGraySpace;
    TPDFStream* profile = structure.NewStream(compressedProfile, false);
    profile->Dictionary()->AddNumber("N", isGrey ? 1 : 3);
    // The reader hands the profile over as a zlib stream, so the filter is named here.
    profile->Dictionary()->AddName("Filter", "FlateDecode");
    const std::string space = "[ /ICCBased " + structure.MakeIndirect(profile)->Output() + " ]";
    image.ColorSpace = ReplaceAll(image.ColorSpace, isGrey ? kGraySpace : kRGBSpace, space);
}

}  // namespace

PngReadOptions ReadOptionsFor(PngImport import) {
    // The reduction happens while the reader loads, and nothing here converts samples. The same
    // kind of import must therefore be used for the options and for `NewStreamFromPNG`.
    return {.DownSampleImage = import == ReducedColour || import == MaskedReduced,
            .DownSampleAlpha = import == MaskedReducedAlpha || import == ReducedAlpha || import == MaskedReduced};
}

TPDFStream* NewStreamFromPNG(TPDFStructure& structure, const TPNGReader& png, PngImport import) {
    // This also guards the imports that want only the alpha, as empty image data is the sign of a
    // file that could not be used.
    if (png.ImageData().empty()) return nullptr;
    if (import == Alpha || import == ReducedAlpha) return NewAlphaStream(structure, png);

    const bool isMasked = import == MaskedReducedAlpha || import == MaskedReduced || import == Masked;
    TPDFIndRef* softMask = isMasked ? structure.MakeIndirect(NewAlphaStream(structure, png)) : nullptr;
    ImageXObject image = ColourImage(png);
    // The profile must be applied before the image is moved into its stream.
    if (import == ColourWithProfile && !png.ICCData().empty()) ApplyProfile(structure, png.ICCData(), image);
    TPDFStream* stream = NewImageStream(structure, std::move(image));
    if (softMask != nullptr) stream->Dictionary()->Add("SMask", softMask);
    return stream;
}

}  // namespace quorio::pdf
