/*
 * Turns an image description into a stream object of a document or into the text of an inline
 * image, and builds such a description from a JPEG file. Colour space, filter and decode entries
 * travel as PDF text; the stream form parses them into objects, while the inline form pastes them
 * into a header and shortens the names. Small helpers write the decode and palette texts.
 */
#include "pdf/images/image_xobject.h"

#include <array>

#include "base/bytes.h"
#include "base/text.h"
#include "pdf/images/image_type.h"
#include "pdf/objects/filters.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {
namespace {

// Replaces plain substrings, so it is given the header alone; coded data could hold one of these
// names by chance.
std::string Abbreviated(std::string text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kShortNames{{
        {kGraySpace, "/G"},
        {kRGBSpace, "/RGB"},
        {kCMYKSpace, "/CMYK"},
        {kFlateFilter, "/Fl"},
        {kDCTFilter, "/DCT"},
        {"/LZWDecode", "/LZW"},
        {"/RunLengthDecode", "/RL"},
        {"/CCITTFaxDecode", "/CCF"},
    }};
    for (const auto& [name, shortName] : kShortNames) text = ReplaceAll(text, name, shortName);
    return text;
}

/// A reader finds the end of inline data by decoding it, and the end of a zlib stream is the easiest to find.
void WrapInFlate(ImageXObject& image) {
    image.Data = FlateEncodeStored(image.Data);
    // Filters are undone in array order, so the one applied last comes first.
    image.Filter = "[ /FlateDecode " + image.Filter + " ]";
    // Parameters match filters by position; the null keeps the old ones beside the old filter, now
    // second.
    if (!image.DecodeParms.empty()) image.DecodeParms = "[ null " + image.DecodeParms + " ]";
}

}  // namespace

TPDFStream* NewImageStream(TPDFStructure& structure, ImageXObject image) {
    // The data is moved out here, but the other members of `image` are still intact for the
    // entries below.
    TPDFStream* stream = structure.NewStream(std::move(image.Data), false);
    TPDFDictionary& dictionary = *stream->Dictionary();
    const auto addParsed = [&](std::string_view key, std::string_view text) {
        // An empty text would give the parser nothing to read, so its key is left out.
        if (!text.empty()) dictionary.Add(key, structure.Decode(text));
    };
    dictionary.AddName("Type", "XObject");
    dictionary.AddName("Subtype", "Image");
    dictionary.AddNumber("Width", image.Width);
    dictionary.AddNumber("Height", image.Height);
    addParsed("ColorSpace", image.ColorSpace);
    addParsed("Decode", image.Decode);
    dictionary.AddNumber("BitsPerComponent", image.BitsPerComponent);
    addParsed("Filter", image.Filter);
    addParsed("DecodeParms", image.DecodeParms);
    return stream;
}

std::string InlineImageText(ImageXObject image) {
    if (image.Filter == "/LZWDecode") WrapInFlate(image);
    std::string header = "/W " + std::to_string(image.Width) + " /H " + std::to_string(image.Height) + " /CS " +
                         image.ColorSpace + " /BPC " + std::to_string(image.BitsPerComponent);
    if (!image.Decode.empty()) header += " /D " + image.Decode;
    if (!image.Filter.empty()) header += " /F " + image.Filter;
    if (!image.DecodeParms.empty()) header += " /DP " + image.DecodeParms;
    // The line break after ID is the single byte that separates it from the data, and the one
    // before EI keeps that keyword apart from the last data byte.
    return "BI\n" + Abbreviated(std::move(header)) + "\nID\n" + image.Data + "\nEI";
}

ImageXObject DescribeJPEG(std::string file) {
    constexpr int kInks = 4;
    // Must come before `file` is moved into the description below.
    const TJPEGInfo info = ReadJPEGInfo(file);
    ImageXObject image;
    image.Width = info.Width;
    image.Height = info.Height;
    // Three components, and any count other than 1 or 4, end up as RGB.
    image.ColorSpace = info.Components == 1 ? kGraySpace : kRGBSpace;
    if (info.Components == kInks) {
        image.ColorSpace = kCMYKSpace;
        image.Decode = InvertedDecode(kInks);  // by custom, such a file has full ink at 0
    }
    image.Filter = kDCTFilter;
    image.Data = std::move(file);
    return image;
}

// Each pair maps the lowest sample to 1 and the highest to 0; four components give "[ 1 0 1 0 1 0
// 1 0 ]".
std::string InvertedDecode(int components) {
    std::string text = "[ ";
    for (int i = 0; i < components; ++i) text += "1 0 ";
    return text + "]";
}

std::string PaletteText(std::string_view colours) {
    // The number is the highest index, not the count: six bytes are two colours, and 6 / 3 - 1
    // gives 1.
    std::string text = std::string(kRGBSpace) + " " + std::to_string(std::ssize(colours) / 3 - 1) + " <";
    for (const uint8_t byte : AsBytes(colours)) text += IntToHex(byte, 2);
    return text + ">";
}

std::string IndexedSpace(std::string_view paletteText) {
    return "[ /Indexed " + std::string(paletteText) + " ]";
}

}  // namespace quorio::pdf
