// A bitmap that loads and saves itself as JPEG 2000, which is what the JPXDecode filter holds.
//
// The number of components decides the format: three give 24 bits, four give 32, and of any other number the first
// becomes 8-bit grey. Samples of every precision and sampling grid arrive as bytes on the picture's full grid.

#pragma once

#include <string_view>

#include "base/stream.h"
#include "codecs/jpeg2000.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

using codecs::EJpeg2000Error;

class TJpeg2000Bitmap : public platform::TBitmap {
public:
    TJpeg2000Bitmap() = default;
    explicit TJpeg2000Bitmap(TBitmap picture) : TBitmap(std::move(picture)) {}

    /// Whether a JP2 file or a codestream begins at the stream's position, which stays; what the stream throws passes
    /// on.
    static bool CanLoadFromStream(Stream& stream);

    /// Says that the four components of the next picture are inks. Its pixels then are the bytes black, yellow,
    /// magenta, cyan, instead of blue, green, red and opacity.
    void SetCMYK(bool useCMYK) { FUseCMYK = useCMYK; }

    /// Both throw `EJpeg2000Error` or `ELimitError`, as `codecs::Jpeg2000Decoder` does, and then leave the bitmap as it
    /// was. The first tells how many bytes the picture took, and the second leaves the stream behind them, or at its
    /// end when it throws.
    size_t LoadFromString(std::string_view data);
    void LoadFromStream(Stream& stream);

    /// Writes a JP2 file: with opacity from a 32-bit bitmap, as RGB from any other. Throws `EJpeg2000Error` when the
    /// encoder fails, `ELimitError` for a palette bitmap too large once widened to 24 bits, and passes on what the
    /// stream throws.
    void SaveToStream(Stream& stream) const;

    bool LosslessCompression = false;
    int CompressionQuality = 80;  ///< 1 to 100

private:
    bool FUseCMYK = false;
};

}  // namespace quorio::pdf
