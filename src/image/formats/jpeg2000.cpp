/*
 * Converts images to and from JPEG 2000, with the resolution handled apart from the pixels: it is
 * read from the file's bytes on loading and added to the encoded string on saving.
 */
#include "image/formats/jpeg2000.h"

#include "base/files.h"
#include "codecs/jp2_boxes.h"
#include "codecs/jpeg2000.h"
#include "image/formats/codec_rows.h"

namespace quorio {
namespace {

// 32-bit images go first, with their own rows, as `PlainRows` would drop the opacity. Depths below
// 8 become 24-bit and pass through here once more.
std::string Encode(const TDIB& image, const codecs::Jpeg2000EncodeOptions& options) {
    if (image.PixelFormat() == pf32bit) return EncodeJpeg2000(RowsOf(image), options);
    if (image.StorageBits() < 8) return Encode(TrueColorCopy(image), options);
    return EncodeJpeg2000(PlainRows(image).Rows(), options);
}

}  // namespace

void LoadJPEG2000FromStream(TDIB& image, Stream& stream) {
    const int64_t start = stream.Position();
    const std::string file = stream.ReadToEnd();
    const codecs::Jpeg2000Decoder decoder(file);
    const codecs::Jpeg2000Info& info = decoder.Info();
    TDIB loaded = NewImageFor(info.Width, info.Height, info.Layout, codecs::ReadJP2Resolution(file));
    decoder.Decode(RowsOf(loaded));
    // The whole rest was read, so the stream goes back to the end of the data used: a start of 100
    // and 900 bytes consumed give 1000. Seeking before the move keeps the image unchanged if it
    // fails.
    stream.Seek(start + static_cast<int64_t>(decoder.Consumed()));
    image = std::move(loaded);
}

void SaveJPEG2000ToStream(const TDIB& image, Stream& stream, bool lossless, uint8_t quality) {
    std::string file = Encode(image, {.Lossless = lossless, .Quality = quality});
    WriteJP2Resolution(file, ResolutionOf(image));
    stream.Write(file);
}

void SaveJPEG2000ToFile(const TDIB& image, const std::string& fileName, bool lossless, uint8_t quality) {
    ReplaceFile(fileName, [&](Stream& stream) { SaveJPEG2000ToStream(image, stream, lossless, quality); });
}

}  // namespace quorio
