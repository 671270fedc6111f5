// JPEG, through libjpeg-turbo.
//
// Whatever libjpeg refuses throws `ECodecError` "JPEG error: " followed by its explanation, which is "Too many scans"
// for a file of more than 256. Rows of fewer than 8 bits a sample throw `ECodecError` "JPEG needs 8 bits a sample".
// The callers' progress callbacks are run between bands of rows, and what they throw passes on.
//
//     JpegDecoder decoder(bytes);
//     PixelBuffer picture(decoder.Info().Width, decoder.Info().Height, PixelLayout::Bgr24);
//     decoder.Decode(picture.Rows());

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/pixel_rows.h"

namespace quorio::codecs {

enum class JpegColours { Grey, Rgb, Cmyk, Unknown };

struct JpegInfo {
    int Width = 0;
    int Height = 0;
    int Components = 0;
    JpegColours Colours = JpegColours::Unknown;
    bool HasAdobeMarker = false;  ///< by custom, the CMYK samples of such a file are inverted: 0 is full ink
    bool Arithmetic = false;      ///< coded arithmetically rather than by Huffman tables, which few readers of PDF take
    Dpi Resolution;
    std::string IccProfile;
};

/// Hears how many rows are done, every few rows. It may throw to stop the work; decoded rows stay.
using JpegProgress = std::function<void(int rowsDone)>;

struct JpegDecodeOptions {
    bool AllowTruncated = false;  ///< data that ends early gives grey rows instead of an error
    int QuantiseTo = 0;           ///< above 0: `Bits8` rows receive indices into at most so many colours
    bool QuantiseAsGrey = false;  ///< those colours are greys, even for a colour file
    JpegProgress Progress;
};

class JpegDecoder {
public:
    /// Reads the header, or throws `ECodecError`. The data must outlive the decoder.
    explicit JpegDecoder(std::string_view data);
    ~JpegDecoder();

    const JpegInfo& Info() const { return FInfo; }

    /// Decodes, once. Grey and RGB files go to `Bits8` (grey levels), `Bgr24` or `Bgra32`; CMYK files go to `Cmyk32`
    /// only, with the samples as stored.
    void Decode(const PixelRows& rows, const JpegDecodeOptions& options = {});

    /// The colours that quantising chose, kept by the decoder; known from the first progress report on.
    const std::vector<PaletteColour>& Palette() const { return FPalette; }

private:
    struct Library;

    void KeepPalette();

    std::unique_ptr<Library> FLibrary;
    JpegInfo FInfo;
    std::vector<PaletteColour> FPalette;
};

struct JpegEncodeOptions {
    int Quality = 75;  ///< 1 to 100; other values count as the nearest of these
    bool Progressive = false;
    bool Grey = false;  ///< store only the brightness of colour rows
    Dpi Resolution;
    JpegProgress Progress;
};

/// A JFIF file of `Bits8` (grey levels), `Bgr24` or `Bgra32` rows; opacity is dropped. libjpeg refuses sides beyond
/// 65500 pixels.
std::string EncodeJpeg(const ConstPixelRows& rows, const JpegEncodeOptions& options = {});

}  // namespace quorio::codecs
