// Changes the colours of a two-colour PNG file in place, without decoding it. A stencil is handed out as such a file,
// and this turns it into its negative, or into one colour on a transparent ground.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorio::pdf {

/// No operation touches a file whose palette is missing or has another number of entries.
class PngPalettePatch {
public:
    /// The patch keeps a reference to the file, which must outlive it, and changes it by each operation.
    explicit PngPalettePatch(std::string& file);

    void Swap();

    /// Makes the first entry transparent if it is black, else the second, and gives the other one `color`, which is
    /// 0x00BBGGRR.
    void SetTrans(uint32_t color);

    /// Restores the palette that `SetTrans` found; the transparency stays.
    void Reset();

private:
    /// Where the first chunk of that type begins; 0 when there is none before the image data.
    size_t FindChunk(std::string_view type) const;
    std::string Palette() const;
    void SetPalette(std::string_view entries);

    std::string& FFile;
    size_t FPalettePosition = 0;
    std::string FOriginalPalette;
};

}  // namespace quorio::pdf
