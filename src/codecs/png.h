// PNG, through libpng.
//
// Whatever libpng refuses throws `ECodecError` "PNG error: " followed by its explanation.

#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/pixel_rows.h"

namespace quorio::codecs {

enum class PngColours { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, RgbAlpha = 6 };

struct PngInfo {
    int Width = 0;
    int Height = 0;
    int BitDepth = 0;
    PngColours Colours = PngColours::Grey;
    bool HasTransparency = false;  ///< an alpha channel, or colours declared transparent
    Dpi Resolution;                ///< the file's numbers as they stand when it names no unit
    std::string IccProfile;

    /// The smallest layout that holds the picture without its transparency.
    PixelLayout OpaqueLayout = PixelLayout::Bgr24;
    /// The colours of that layout's values: the file's palette, or a full grey ramp. Empty for RGB.
    std::vector<PaletteColour> Palette;
};

class PngDecoder {
public:
    /// Reads the header, or throws `ECodecError`. The data must outlive the decoder.
    explicit PngDecoder(std::string_view data);
    ~PngDecoder();

    const PngInfo& Info() const { return FInfo; }

    /// Decodes, once, to `Bgra32` or, ignoring transparency, to `Bgr24` or the `OpaqueLayout`. Rows of another layout
    /// throw `ECodecError` "PNG error: The picture does not fit the layout of the rows" where they differ in length,
    /// which rows of a few pixels of up to 8 bits may not.
    void Decode(const PixelRows& rows);

private:
    struct Library;

    std::unique_ptr<Library> FLibrary;
    PngInfo FInfo;
};

struct PngEncodeOptions {
    std::span<const PaletteColour> Palette;  ///< for rows of up to 8 bits; without one they are grey levels
    bool InvertGrey = false;                 ///< the grey levels have white at 0
    Dpi Resolution;
};

/// A PNG file of rows in any layout but `Cmyk32`, which throws `ECodecError` "PNG cannot hold CMYK".
std::string EncodePng(const ConstPixelRows& rows, const PngEncodeOptions& options = {});

}  // namespace quorio::codecs
