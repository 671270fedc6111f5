/*
 * Loads a GIF into a new 8-bit image with the file's palette, and saves any image as palette
 * indices. Saving first brings the image to 8-bit indices, by widening or by reducing its colours.
 */
#include "image/formats/gif.h"

#include "base/files.h"
#include "codecs/gif.h"
#include "image/core/quantizer.h"
#include "image/formats/codec_rows.h"

namespace quorio {
namespace {

constexpr codecs::Dpi kResolution{72, 72};
constexpr int kMaxColors = 256;

}  // namespace

void LoadGIFFromStream(TDIB& image, Stream& stream) {
    const std::string file = stream.ReadToEnd();
    codecs::GifDecoder decoder(file);
    const codecs::GifInfo& info = decoder.Info();
    TDIB loaded = NewImageFor(info.Width, info.Height, codecs::PixelLayout::Bits8, kResolution, info.Palette);
    decoder.Decode(RowsOf(loaded));
    image = std::move(loaded);
}

void SaveGIFToStream(const TDIB& image, Stream& stream) {
    if (image.PixelFormat() == pf8bit) {
        stream.Write(EncodeGif(RowsOf(image), PaletteOf(image)));
    } else if (image.Colors() > 0) {
        // The widened copy lives until the statement ends, long enough for its borrowed rows.
        stream.Write(EncodeGif(RowsOf(ByteIndexCopy(image)), PaletteOf(image)));
    } else {
        TDIB reduced = TrueColorCopy(image);
        TrueColorToPalette256(reduced, kMaxColors);
        // This call ends only because the reduced copy has a colour table and takes a branch
        // above.
        SaveGIFToStream(reduced, stream);
    }
}

void SaveGIFToFile(const TDIB& image, const std::string& fileName) {
    ReplaceFile(fileName, [&](Stream& stream) { SaveGIFToStream(image, stream); });
}

}  // namespace quorio
