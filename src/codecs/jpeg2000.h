// JPEG 2000, through OpenJPEG.
//
// A picture is a set of components, each with a precision, a sign and a sampling grid of its own. The decoder brings
// them to 8 bits a sample on the picture's full grid. The resolution is kept in boxes; see codecs/jp2_boxes.h.

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "codecs/pixel_rows.h"

namespace quorio::codecs {

class EJpeg2000Error : public ECodecError {
public:
    using ECodecError::ECodecError;
};

/// Sound data in a coding that this library does not decode. Its text names the coding, which damaged data never
/// does, so it is worth passing on wherever the data came from.
class EJpeg2000Unsupported : public EJpeg2000Error {
public:
    using EJpeg2000Error::EJpeg2000Error;
};

enum class Jpeg2000Kind { None = 0, Jp2File = 1, Codestream = 2 };

/// By the first eight bytes.
Jpeg2000Kind Jpeg2000KindOf(std::string_view data);

struct Jpeg2000Info {
    int Width = 0;
    int Height = 0;
    int Components = 0;  ///< after the file's palette, if any, is applied
    int Precision = 0;   ///< the bits a sample of the first component

    /// `Bgr24` for three components, `Bgra32` for four, otherwise `Bits8` for the first one alone.
    PixelLayout Layout = PixelLayout::Bits8;
};

struct Jpeg2000DecodeOptions {
    bool AllowTruncated = false;  ///< data that ends early gives a coarser picture instead of an error
    /// The components as coded: a JP2 file's palette is not applied, nor are its channel definitions.
    bool KeepIndices = false;
};

class Jpeg2000Decoder {
public:
    /// Does the whole decoding, since only then are the components known, and so keeps nothing of the data. Throws
    /// `EJpeg2000Unsupported` for high-throughput coding, `ELimitError` "The image is too large" for more samples than
    /// an image may hold, and `EJpeg2000Error` for anything else that it cannot decode.
    explicit Jpeg2000Decoder(std::string_view data, const Jpeg2000DecodeOptions& options = {});
    ~Jpeg2000Decoder();

    const Jpeg2000Info& Info() const { return FInfo; }

    /// How many bytes of the data the picture took.
    size_t Consumed() const { return FConsumed; }

    /// Fills rows of the `Layout`, with sYCC turned into RGB; or `Cmyk32` rows with four components as they are.
    /// Rows of other bits a pixel, and components that are empty or deeper than 32 bits, throw `EJpeg2000Error` "JPEG
    /// 2000 image decoding failed".
    void Decode(const PixelRows& rows) const;

private:
    struct Library;

    std::unique_ptr<Library> FLibrary;
    Jpeg2000Info FInfo;
    size_t FConsumed = 0;
};

struct Jpeg2000EncodeOptions {
    bool Lossless = false;
    int Quality = 80;  ///< 1 to 100: aims at 100 / (115 - Quality)² bytes a sample
};

/// A JP2 file of `Bits8` (grey levels), `Bgr24` or `Bgra32` rows. Throws `EJpeg2000Error` when OpenJPEG fails.
std::string EncodeJpeg2000(const ConstPixelRows& rows, const Jpeg2000EncodeOptions& options = {});

}  // namespace quorio::codecs
