// An image as PDF stores it (ISO 32000, 8.9): coded samples, and what it takes to read them.
//
// Each file format is first turned into this description, which touches no document. So a file that fails leaves
// nothing behind, and one description can become a stream object or an inline image.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFStream;
class TPDFStructure;

inline constexpr std::string_view kGraySpace = "/DeviceGray";
inline constexpr std::string_view kRGBSpace = "/DeviceRGB";
inline constexpr std::string_view kCMYKSpace = "/DeviceCMYK";
inline constexpr std::string_view kFlateFilter = "/FlateDecode";
inline constexpr std::string_view kDCTFilter = "/DCTDecode";

/// The texts are PDF syntax, and an empty one leaves its entry out.
struct ImageXObject {
    int Width = 0;
    int Height = 0;
    int BitsPerComponent = 8;
    std::string ColorSpace;
    std::string Decode;
    std::string Filter;
    std::string DecodeParms;
    std::string Data;
};

/// A new stream in the store, which owns it; it is not yet an indirect object.
TPDFStream* NewImageStream(TPDFStructure& structure, ImageXObject image);

/// From "BI" to "EI", with the short names.
std::string InlineImageText(ImageXObject image);

/// The JPEG file as it stands. Its size is 0 when it has no frame header.
ImageXObject DescribeJPEG(std::string file);

/// The /Decode array that exchanges light and dark: "[ 1 0 ]" for one component.
std::string InvertedDecode(int components);

/// Of red, green and blue bytes: "/DeviceRGB 1 <000000FFFFFF>", and the indexed colour space made of such a text.
std::string PaletteText(std::string_view colours);
std::string IndexedSpace(std::string_view paletteText);

}  // namespace quorio::pdf
