// The operations of TPDFImage that edit the image's dictionary and samples.

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "pdf/images/image_xobject.h"
#include "pdf/images/pdf_image.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

using enum TPDFImage::TPDFMaskType;

constexpr int kByteMax = 255;

/// 0 for any space but the three device spaces.
int ComponentsOf(std::string_view colorSpace) {
    if (colorSpace == "DeviceGray") return 1;
    if (colorSpace == "DeviceRGB") return 3;
    return colorSpace == "DeviceCMYK" ? 4 : 0;
}

/// Of an indexed space, the name of its base.
std::string_view BaseSpaceName(const TPDFDictionary& image) {
    // In an array such as [/Indexed /DeviceRGB 255 ...] the base stands second, after the name of
    // the family.
    const auto* array = image.Get<TPDFArray>("ColorSpace");
    return array != nullptr ? array->NameAt(1) : image.NameValue("ColorSpace");
}

/// Whether the array is all "0 1" or all "1 0", with a pair for each component.
bool IsWholeRange(const std::vector<double>& decode, int components) {
    if (components == 0 || decode.size() != size_t{2} * components || (decode[0] != 0 && decode[0] != 1)) return false;
    // Each value must be 1 minus the one before it, so 0 1 0 1 passes and 0 1 1 0 does not.
    // `Reverse` relies on this alternation.
    return std::adjacent_find(decode.begin(), decode.end(), [](double one, double next) { return next != 1 - one; }) ==
           decode.end();
}

bool CanBeStencil(const TPDFDictionary& image) {
    // A missing /BitsPerComponent passes, since PDF takes a stencil to have one bit. A named
    // colour space rules the image out, because a stencil may not have one.
    return (!image.Has("BitsPerComponent") || image.IntValue("BitsPerComponent") == 1) &&
           (!image.Has("Decode") || IsWholeRange(image.NumbersValue("Decode"), 1)) &&
           image.Get<TPDFName>("ColorSpace") == nullptr;
}

// The limits come in pairs, lowest and highest for each component, which is how PDF reads an array
// under /Mask. They arrive as fractions and are scaled to raw sample values: 0.2 becomes 51 where
// the largest sample is 255.
void SetColourKey(TPDFDictionary& image, std::vector<double> limits, int maxSample) {
    for (double& limit : limits) limit = RoundSaturated(std::clamp(limit, 0.0, 1.0) * maxSample);
    image.AddNumbers("Mask", limits);
}

std::string GreyLevelsOf(std::string_view rgb) {
    const ByteSpan samples = AsBytes(rgb);
    std::string levels(samples.size() / 3, '\0');
    for (size_t i = 0; i < levels.size(); ++i) {
        // The weights add up to 0.9999, so white comes to 254.97 and needs the rounding to stay
        // 255. Pure red comes to 76.2 and is stored as 76.
        const double level = 0.2989 * samples[3 * i] + 0.587 * samples[3 * i + 1] + 0.114 * samples[3 * i + 2];
        levels[i] = static_cast<char>(std::lrint(level));
    }
    return levels;
}

}  // namespace

TPDFImage::TPDFMaskType TPDFImage::GetMaskType() const {
    // An image that has a mask of its own cannot serve as one.
    if (FImageDictionary == nullptr || FImageDictionary->Has("Mask") || FImageDictionary->Has("SMask"))
        return mtUnknown;
    if (FImageDictionary->BoolValue("ImageMask")) return CanBeStencil(*FImageDictionary) ? mtStencilMask : mtUnknown;
    return FImageDictionary->NameValue("ColorSpace") == "DeviceGray" ? mtSoftMask : mtUnknown;
}

void TPDFImage::SetImageMask(double fromRed, double fromGreen, double fromBlue, double toRed, double toGreen,
                             double toBlue) {
    if (FImageDictionary == nullptr) return;
    const int bits = FImageDictionary->IntValue("BitsPerComponent");
    const std::string_view space = BaseSpaceName(*FImageDictionary);
    // A one-bit sample is 0 or 1, and the red pair alone is written for it, whatever the space is.
    // Depths other than 1 and 8 leave the dictionary unchanged.
    if (bits == 1) {
        SetColourKey(*FImageDictionary, {fromRed, toRed}, 1);
    } else if (bits == 8 && space == "DeviceGray") {
        SetColourKey(*FImageDictionary, {fromRed, toRed}, kByteMax);
    } else if (bits == 8 && space == "DeviceRGB") {
        SetColourKey(*FImageDictionary, {fromRed, toRed, fromGreen, toGreen, fromBlue, toBlue}, kByteMax);
    }
}

void TPDFImage::SetImageMaskCMYK(double fromC, double fromM, double fromY, double fromK, double toC, double toM,
                                 double toY, double toK) {
    if (FImageDictionary == nullptr) return;
    SetColourKey(*FImageDictionary, {fromC, toC, fromM, toM, fromY, toY, fromK, toK}, kByteMax);
}

bool TPDFImage::SetImageMaskFromImage(int objNum, int genNum, TPDFMaskType maskType) {
    if (FImageDictionary == nullptr || maskType == mtUnknown) return false;
    // Only the reference is written, and an entry of the other kind stays. The image referred to
    // is made fit by its own `SetImageAsMask`.
    FImageDictionary->AddReference(maskType == mtStencilMask ? "Mask" : "SMask", objNum, genNum);
    return true;
}

bool TPDFImage::SetImageAsMask(TPDFMaskType maskType) {
    if (FImageDictionary == nullptr) return false;
    TPDFDictionary& image = *FImageDictionary;
    const bool isBilevel = image.IntValue("BitsPerComponent") == 1;
    // A stencil has no colour space, so it would fail the test for grey below. It gets one for
    // that test; a soft mask keeps it, and a stencil loses it again.
    if (image.BoolValue("ImageMask") && image.NameValue("ColorSpace").empty() && isBilevel && maskType != mtUnknown) {
        image.AddName("ColorSpace", "DeviceGray");
    }
    // This returns quietly where it cannot convert, so success is judged by the colour space
    // afterwards. An image that is grey already passes through unchanged.
    if (maskType == mtSoftMask) ConvertToGray();

    const bool isStencil = maskType == mtStencilMask && isBilevel;
    if (image.NameValue("ColorSpace") != "DeviceGray" || (!isStencil && maskType != mtSoftMask)) return false;
    image.AddBoolean("ImageMask", isStencil);
    if (isStencil) image.DeleteEntryByKeyName("ColorSpace");
    // PDF does not let a mask have a mask, so whatever the image had is dropped once it has
    // qualified.
    ClearImageMask();
    return true;
}

void TPDFImage::ClearImageMask() {
    if (FImageDictionary == nullptr) return;
    FImageDictionary->DeleteEntryByKeyName("Mask");
    FImageDictionary->DeleteEntryByKeyName("SMask");
}

bool TPDFImage::Reverse(bool reset) {
    if (FImageDictionary == nullptr) return false;
    TPDFDictionary& image = *FImageDictionary;
    // Without the entry PDF uses the default range, so removing it restores the stored look. The
    // result is true even if there was no entry.
    if (reset) {
        image.DeleteEntryByKeyName("Decode");
        return true;
    }
    const int components = ComponentsOf(image.NameValue("ColorSpace"));
    // A missing entry means 0 1 for each component, so the inverted array is written out in full.
    // With a space other than the three device ones the count is 0 and nothing is added.
    if (image.Get<TPDFArray>("Decode") == nullptr) {
        if (components > 0) image.Add("Decode", FStructure->Decode(InvertedDecode(components)));
        return false;
    }
    std::vector<double> decode = image.NumbersValue("Decode");
    // A stencil has no colour space to count by, but has one component. Turning the whole array
    // round equals swapping each pair only when the values alternate, as 0 1 0 1 becomes 1 0 1 0;
    // other ranges are refused, since their limits would move to another component.
    if (!IsWholeRange(decode, image.BoolValue("ImageMask") ? 1 : components)) return false;
    // A new array, since other images may share the old one.
    std::reverse(decode.begin(), decode.end());
    image.AddNumbers("Decode", decode);
    return true;
}

void TPDFImage::ConvertToGray() {
    TPDFStream* stream = ImageStream();
    if (stream == nullptr) return;
    TPDFDictionary& image = *stream->Dictionary();
    if (image.NameValue("ColorSpace") != "DeviceRGB" || image.IntValue("BitsPerComponent") != 8) return;
    // Samples under a filter that cannot be undone here, such as that of JPEG, count as empty, and
    // the image stays as it was.
    const std::string samples = stream->DecodesFully() ? stream->GetDecodedStream() : "";
    if (samples.empty()) return;

    stream->SetTo(GreyLevelsOf(samples), true);
    image.AddName("ColorSpace", "DeviceGray");
    // The parameters described the filter of the old samples and would mislead a reader of the new
    // ones.
    image.DeleteEntryByKeyName("DecodeParms");
    const std::vector<double> decode = image.NumbersValue("Decode");
    // Grey needs one pair where RGB had three. The first is kept, so an inverted 1 0 1 0 1 0
    // becomes 1 0 and the image stays inverted.
    if (decode.size() > 2) image.AddNumbers("Decode", {decode[0], decode[1]});
}

void TPDFImage::ClearImage() {
    TPDFStream* stream = ImageStream();
    if (stream == nullptr) return;
    // Three zero bytes are one black pixel of 8-bit RGB, which the entries below have to describe.
    stream->SetTo(std::string(3, '\0'), false);
    FWidth = FHeight = 1;
    TPDFDictionary& image = *stream->Dictionary();
    image.AddNumber("Width", FWidth);
    image.AddNumber("Height", FHeight);
    image.AddName("ColorSpace", "DeviceRGB");
    image.AddNumber("BitsPerComponent", 8);
    image.AddBoolean("ImageMask", false);
    // A colour key from 0 to 0 in each component matches the black pixel and so hides it.
    image.AddNumbers("Mask", {0, 0, 0, 0, 0, 0});
    // /SMask has to go because it would take precedence over the colour key.
    for (const std::string_view key : {"Decode", "DecodeParms", "SMask"}) image.DeleteEntryByKeyName(key);
}

void TPDFImage::SetOCG(TPDFIndRef* indRef) {
    if (FImageDictionary != nullptr && indRef != nullptr) FImageDictionary->Add("OC", indRef);
}

void TPDFImage::DeleteOCG() {
    if (FImageDictionary != nullptr) FImageDictionary->DeleteEntryByKeyName("OC");
}

TPDFDictionary* TPDFImage::GetMeasureDict() {
    return FImageDictionary != nullptr ? FImageDictionary->EnsureDictionary("Measure") : nullptr;
}

TPDFDictionary* TPDFImage::GetPtDataDict() {
    if (FImageDictionary == nullptr) return nullptr;
    // Point data that is there already is kept; a new dictionary is made only where the entry is
    // missing or is no dictionary.
    if (FImageDictionary->Get<TPDFDictionary>("PtData") == nullptr) {
        FImageDictionary->Add("PtData", FStructure->NewDictionary("PtData", "Cloud"));
    }
    return FImageDictionary->Get<TPDFDictionary>("PtData");
}

}  // namespace quorio::pdf
