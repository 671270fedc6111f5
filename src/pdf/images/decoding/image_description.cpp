/*
 * Builds the compact and the readable text from the entries of an image dictionary, without
 * decoding any pixels. Both formats draw on the same helpers for the colour space, the compression
 * and the kind of mask. The caller describes the mask first, with `IsMask` set, and hands that
 * text in as `MaskDesc` for the image, which appends it unchanged.
 */
#include "pdf/images/decoding/image_description.h"

#include "pdf/colour/colour_spaces.h"
#include "pdf/images/decoding/image_colour_space.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

enum class MaskKind { None, Stencil, Soft, Explicit };

ColorSpaceDescription DescribeName(std::string_view name) {
    if (name == "DeviceGray" || name == "CalGray") return {"Gray", 1};
    if (name == "DeviceRGB" || name == "CalRGB") return {"RGB", 3};
    if (name == "DeviceCMYK") return {"CMYK", 4};
    // Returning an unknown name unchanged is a signal: `ColorSpaceDesc` compares the text with the
    // family to see whether the name was translated.
    return {std::string(name), 1};
}

/// The text of an array that is not Indexed.
std::string DescribeFamily(std::string_view family, TPDFArray& space, const ImageContext& context) {
    const auto item = [&](int index) { return context.FindObject(space.GetItem(index)); };
    // An ICCBased space without an alternate name gives "ICC[]".
    if (family == "ICCBased") return "ICC[" + DescribeName(IccAlternateName(space)).Text + "]";
    if (family == "DeviceN") {
        const auto* names = As<TPDFArray>(item(1));
        return "DeviceN[" + std::to_string(names != nullptr ? names->Count() : 0) + "]";
    }
    if (family == "Separation")
        return PlainSpaceName(item(2)) == "DeviceCMYK" ? "Separation[CMYK]" : "Separation[Unknown]";
    return family == "Lab" ? "Lab" : "";
}

// Knows the full filter names alone; abbreviations such as "DCT", which `FilteredImage` accepts,
// come out as "Unknown".
std::string Compression(TPDFDictionary* image, const ImageContext& context) {
    TPDFObject* filter = context.Value(image, "Filter");
    if (filter == nullptr) return "Uncompressed";
    const std::string_view name = NameOf(filter);
    if (name == "FlateDecode") return "Flate";
    if (name == "DCTDecode") return "JPEG";
    if (name == "JPXDecode") return "JPEG2000";
    if (name == "CCITTFaxDecode") return "CCITT";
    return name == "JBIG2Decode" ? "JBIG2" : "Unknown";
}

// The order decides where a dictionary has several entries: `ImageMask` wins over `SMask`, and
// that over `Mask`. A `Mask` that is a colour key array is not a stream and counts as none. A mask
// is never given a mask of its own.
MaskKind MaskKindOf(const DescribedImage& image, const ImageContext& context) {
    if (image.IsMask) return MaskKind::None;
    if (BooleanOf(context.Value(image.Dictionary, "ImageMask")).value_or(false)) return MaskKind::Stencil;
    if (Is<TPDFStream>(context.Value(image.Dictionary, "SMask"))) return MaskKind::Soft;
    return Is<TPDFStream>(context.Value(image.Dictionary, "Mask")) ? MaskKind::Explicit : MaskKind::None;
}

std::string IntegerText(const DescribedImage& image, std::string_view key, const ImageContext& context) {
    // A missing or non-integer entry reads as "0", which `CompactFormatDesc` relies on to notice
    // an absent bit depth.
    return std::to_string(IntegerOf(context.Value(image.Dictionary, key)).value_or(0));
}

}  // namespace

ColorSpaceDescription ColorSpaceDesc(TPDFObject* space, const ImageContext& context) {
    space = context.FindObject(space);
    const std::string_view family = ColorSpaceFamily(space, context);
    auto* array = As<TPDFArray>(space);
    ColorSpaceDescription named = DescribeName(family);
    // "DeviceRGB" became "RGB" and is finished here, even as the head of an array. "Indexed" or
    // "Lab" came back unchanged, so an array of that family goes on to be described by its items.
    if (array == nullptr || named.Text != family) return named;
    if (family != "Indexed") return {DescribeFamily(family, *array, context)};
    if (!IsSoundIndexedSpace(*array, context)) return {};
    // Recurses one level at most, as a sound Indexed space has no Indexed base. The component
    // count stays 1, since a pixel is a single index.
    return {"Indexed[" + ColorSpaceDesc(array->GetItem(1), context).Text + "]"};
}

std::string CompactFormatDesc(const DescribedImage& image, const ImageContext& context) {
    const MaskKind mask = MaskKindOf(image, context);
    std::string text;
    const auto add = [&](std::string_view key, std::string_view value) {
        // For a mask each key gains an "M", so its width reads "MW:640;" and cannot be confused
        // with that of the image.
        text.append(image.IsMask ? "M" : "").append(key).append(":").append(value).append(";");
    };
    const std::string bits = IntegerText(image, "BitsPerComponent", context);
    add("W", IntegerText(image, "Width", context));
    add("H", IntegerText(image, "Height", context));
    // A stencil may leave out its bit depth because it has one bit per pixel by definition.
    add("BPC", mask == MaskKind::Stencil && bits == "0" ? "1" : bits);
    if (!image.IsMask) add("CS", ColorSpaceDesc(context.Value(image.Dictionary, "ColorSpace"), context).Text);
    add("C", Compression(image.Dictionary, context));
    if (mask == MaskKind::None) return text;
    add("M", mask == MaskKind::Stencil ? "Stencil" : mask == MaskKind::Soft ? "Soft" : "Explicit");
    // The mask's entries already carry their prefix, so they follow as they are.
    return text.append(image.MaskDesc);
}

std::string ReadableFormatDesc(const DescribedImage& image, int bitsPerComponent, const ImageContext& context) {
    const ColorSpaceDescription colours = ColorSpaceDesc(context.Value(image.Dictionary, "ColorSpace"), context);
    std::string text = IntegerText(image, "Width", context) + "x" + IntegerText(image, "Height", context) + " " +
                       std::to_string(int64_t{bitsPerComponent} * colours.CompCount) + "-bit " +
                       Compression(image.Dictionary, context) + " ";
    if (image.IsMask) return text;
    text += colours.Text;
    if (DecodeRunsDownFrom(context.Value(image.Dictionary, "Decode"), 1)) text += "Inverse ";
    const MaskKind mask = MaskKindOf(image, context);
    if (mask == MaskKind::Soft) text.append(" SoftMask ").append(image.MaskDesc);
    if (mask == MaskKind::Explicit) text.append(" ExplicitMask ").append(image.MaskDesc);
    return text;
}

}  // namespace quorio::pdf
