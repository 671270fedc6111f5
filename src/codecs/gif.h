// GIF, through giflib. Of an animation, only the first frame is read.
//
// Whatever giflib refuses throws `ECodecError` "GIF error: " followed by its reason.

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/pixel_rows.h"

namespace quorio::codecs {

struct GifInfo {
    int Width = 0;  ///< of the logical screen, enlarged where the frame reaches beyond it
    int Height = 0;
    std::vector<PaletteColour> Palette;  ///< up to 256 colours; a damaged file may use indices beyond them
    std::optional<uint8_t> TransparentIndex;
};

class GifDecoder {
public:
    /// Reads up to the first frame's pixels, or throws `ECodecError`. The data must outlive the decoder.
    explicit GifDecoder(std::string_view data);
    ~GifDecoder();

    const GifInfo& Info() const { return FInfo; }

    /// Decodes, once, to `Bits8` indices. What the frame leaves free is transparent, or else the background colour.
    /// Rows of another layout throw `ECodecError` "GIF needs rows of 8-bit indices".
    void Decode(const PixelRows& rows);

private:
    struct Library;

    void ReadExtension();

    std::unique_ptr<Library> FLibrary;
    GifInfo FInfo;
};

/// A GIF file of `Bits8` indices into 1 to 256 colours. Throws `ECodecError` for rows of another layout, for sides
/// beyond 65535 pixels and for more than 256 colours.
std::string EncodeGif(const ConstPixelRows& rows, std::span<const PaletteColour> palette);

}  // namespace quorio::codecs
