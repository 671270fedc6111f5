/*
 * Loads grey and colour JPEG data into 8- or 24-bit images, and encodes such images through
 * `PlainRows`, so that palette indices are never taken for grey levels. Both saves share one
 * encoder function that returns the complete file as a string.
 */
#include "image/formats/jpeg.h"

#include "base/files.h"
#include "codecs/jpeg.h"
#include "image/formats/codec_rows.h"

namespace quorio {
namespace {

std::string WriteJPEGImage(const TDIB& image, bool progressive, uint8_t quality) {
    if (image.PixelFormat() != pf8bit && image.PixelFormat() != pf24bit) {
        throw EQuorvaleException("Invalid bit depth ! (JPEG takes 8- and 24-bit images, not " +
                                 std::to_string(image.BitCount()) + "-bit ones)");
    }
    // The temporary `PlainRows` may own the converted copy, and it lasts until the encoder has
    // returned.
    return codecs::EncodeJpeg(PlainRows(image).Rows(),
                              {.Quality = quality, .Progressive = progressive, .Resolution = ResolutionOf(image)});
}

}  // namespace

void LoadJPEGFromStream(TDIB& image, Stream& stream) {
    const std::string file = stream.ReadToEnd();
    codecs::JpegDecoder decoder(file);
    const codecs::JpegInfo& info = decoder.Info();
    // Refused before an image is created, because the layout chosen below knows only one component
    // (grey) and three (colour).
    if (info.Components != 1 && info.Components != 3) {
        throw EQuorvaleException("Invalid samples count: " + std::to_string(info.Components) +
                                 (info.Components == 4 ? " (a CMYK JPEG is not read, only grey and colour ones)"
                                                       : " (only grey and colour JPEG files are read)"));
    }
    const auto layout = info.Components == 1 ? codecs::PixelLayout::Bits8 : codecs::PixelLayout::Bgr24;
    TDIB loaded = NewImageFor(info.Width, info.Height, layout, info.Resolution);
    decoder.Decode(RowsOf(loaded));
    image = std::move(loaded);
}

void SaveJPEGToStream(const TDIB& image, Stream& stream, bool progressive, uint8_t quality) {
    stream.Write(WriteJPEGImage(image, progressive, quality));
}

void SaveJPEGToFile(const TDIB& image, const std::string& fileName, bool progressive, uint8_t quality) {
    // The encoding is finished before the replacement begins, so a refused depth or a codec error
    // never reaches the file.
    ReplaceFile(fileName, WriteJPEGImage(image, progressive, quality));
}

}  // namespace quorio
