/*
 * Loads PNG files into opaque images, laying pictures with an alpha channel over white, and saves
 * either palette indices with their table or plain rows.
 */
#include "image/formats/png.h"

#include "base/files.h"
#include "codecs/png.h"
#include "image/formats/codec_rows.h"

namespace quorio {
namespace {

// Adding 127 before the division rounds to the nearest: colour 101 at alpha 128 gives 13055 / 255
// = 51, plus 127 of white, 178. Alpha 0 gives 255 and alpha 255 the colour itself, so the sum
// always fits a byte.
void LayOverWhite(const codecs::PixelRows& translucent, const codecs::PixelRows& opaque) {
    for (int y = 0; y < opaque.Height; ++y) {
        const ByteSpan source = translucent.Row(y);
        const MutableByteSpan target = opaque.Row(y);
        for (size_t from = 0, to = 0; to < target.size(); from += 4, to += 3) {
            const unsigned alpha = source[from + 3];
            for (size_t i = 0; i < 3; ++i) target[to + i] = (source[from + i] * alpha + 127) / 255 + 255 - alpha;
        }
    }
}

}  // namespace

void LoadPNGFromStream(TDIB& image, Stream& stream) {
    const std::string file = stream.ReadToEnd();
    codecs::PngDecoder decoder(file);
    const codecs::PngInfo& info = decoder.Info();
    TDIB loaded = NewImageFor(info.Width, info.Height, info.OpaqueLayout, info.Resolution, info.Palette);
    // The pixels pass through a 32-bit buffer, since the image to be returned has no room for
    // alpha.
    if (info.Colours == codecs::PngColours::RgbAlpha) {
        const codecs::PixelBuffer translucent(info.Width, info.Height, codecs::PixelLayout::Bgra32);
        decoder.Decode(translucent.Rows());
        LayOverWhite(translucent.Rows(), RowsOf(loaded));
    } else {
        decoder.Decode(RowsOf(loaded));
    }
    image = std::move(loaded);
}

void SavePNGToStream(const TDIB& image, Stream& stream) {
    const codecs::Dpi resolution = ResolutionOf(image);
    if (image.PixelFormat() == pf4bit || image.PixelFormat() == pf8bit) {
        const std::vector<codecs::PaletteColour> palette = PaletteOf(image);
        stream.Write(EncodePng(RowsOf(image), {.Palette = palette, .Resolution = resolution}));
    } else {
        // A 1-bit image is written as its bare bits, so the encoder must be told when 0 is the
        // brighter value.
        stream.Write(EncodePng(PlainRows(image).Rows(), {.InvertGrey = IsWhiteFirst(image), .Resolution = resolution}));
    }
}

void SavePNGToFile(const TDIB& image, const std::string& fileName) {
    ReplaceFile(fileName, [&](Stream& stream) { SavePNGToStream(image, stream); });
}

}  // namespace quorio
