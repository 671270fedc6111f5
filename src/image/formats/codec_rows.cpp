/*
 * Bridges images and codecs: it describes an image's memory as rows, creates images to decode
 * into, and makes copies whose values mean something without a colour table. `PlainRows` ties this
 * together by choosing between the image's own rows and a converted copy. The row descriptions
 * only point into an image, so whoever asks for them must keep that image alive.
 */
#include "image/formats/codec_rows.h"

#include <algorithm>

#include "image/core/color.h"
#include "image/core/palette.h"
#include "image/core/pixel_color.h"
#include "image/core/pixel_maps.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

using codecs::PixelLayout;

PixelLayout LayoutOf(const TDIB& image) {
    switch (image.PixelFormat()) {
        case pf1bit: return PixelLayout::Bits1;
        case pf4bit: return PixelLayout::Bits4;
        case pf8bit: return PixelLayout::Bits8;
        case pf24bit: return PixelLayout::Bgr24;
        case pf32bit: return PixelLayout::Bgra32;
        default: ThrowUnsupportedDepth();
    }
}

/// A new image of `Bits` bits a pixel in which each pixel value of `image` has become `convert(value)`.
template <int Bits, class Convert>
TDIB ConvertedCopy(const TDIB& image, Convert convert) {
    // `bits` carries the depth in its type, which lets a depth known only at run time select a
    // template instance.
    return VisitDepth(image.StorageBits(), [&](auto bits) { return MapValues<bits(), Bits>(image, convert); });
}

/// Whether the pixel values can be read as they are: as bits, grey levels or colours.
bool IsPlain(const TDIB& image) {
    if (image.PixelFormat() == pf1bit || image.PixelFormat() == pf24bit) return true;
    // Without a table the 8-bit and 4-bit tests below have nothing to judge, and the values are
    // not plain.
    if (image.Colors() == 0) return false;
    if (IsPaletteGrayNormalized(image)) return true;

    // The ramp of a new 4-bit image, which ends at 240, counts too.
    int level = 0;
    // Each call compares with the next step of 16, so entry 3 must be 48 and entry 15 must be 240.
    const auto isNextLevel = [&](RGBQUAD entry) { return SameColor(entry, Gray(16 * level++)); };
    return image.PixelFormat() == pf4bit && std::all_of(image.Palette().begin(), image.Palette().end(), isNextLevel);
}

// In a grey table the three parts of an entry are equal, so red alone gives the level: an index
// whose entry is (200, 200, 200) becomes 200. Other pictures become 24-bit colours.
TDIB PlainCopy(const TDIB& image) {
    if (!IsPaletteGray(image)) return TrueColorCopy(image);
    return ConvertedCopy<8>(image, [palette = image.Palette()](int index) { return palette[index].Red; });
}

}  // namespace

codecs::PixelRows RowsOf(TDIB& image) {
    return {image.Row(0), image.RowStep(), image.Width(), image.Height(), LayoutOf(image)};
}

codecs::ConstPixelRows RowsOf(const TDIB& image) {
    // Tested first, so that an empty image is reported as such and not by its depth.
    if (image.IsEmpty()) throw EQuorvaleException("The image is empty");
    return {image.Row(0), image.RowStep(), image.Width(), image.Height(), LayoutOf(image)};
}

TDIB NewImageFor(int width, int height, PixelLayout layout, codecs::Dpi resolution,
                 std::span<const codecs::PaletteColour> palette) {
    // A resolution that the header cannot hold is nonsense, and no reason to refuse the picture.
    constexpr int kMaxDpi = INT32_MAX / 40;
    // One dot per inch is about 39.37 per metre; rounding up to 40 puts the limit at 53687091 dpi.
    // Negative values pass through to the constructor.
    const auto held = [](int dpi) { return dpi <= kMaxDpi ? dpi : 0; };
    TDIB image(width, height, BitCountToPixelFormat(BitsPerPixel(layout)), held(resolution.X), held(resolution.Y));
    // Surplus colours are dropped, and entries beyond `palette` keep what the constructor gave
    // them.
    for (size_t i = 0; i < std::min(palette.size(), image.Palette().size()); ++i) {
        image.Palette()[i] = Rgb(palette[i].Red, palette[i].Green, palette[i].Blue);
    }
    return image;
}

std::vector<codecs::PaletteColour> PaletteOf(const TDIB& image) {
    std::vector<codecs::PaletteColour> palette;
    for (const RGBQUAD& entry : image.Palette()) palette.push_back({entry.Red, entry.Green, entry.Blue});
    return palette;
}

codecs::Dpi ResolutionOf(const TDIB& image) {
    return {image.XResolution(), image.YResolution()};
}

bool IsWhiteFirst(const TDIB& image) {
    // The depth test comes first because the comparison needs two entries. Equal brightness counts
    // as not white first.
    return image.PixelFormat() == pf1bit && WeightedGray(image.Palette()[0]) > WeightedGray(image.Palette()[1]);
}

TDIB TrueColorCopy(const TDIB& image) {
    return ConvertedCopy<24>(image, [&](int value) { return ColorToValue24(ValueToColor(image, value)); });
}

// The copy does not take over the colour table, so a caller must pair these indices with the
// palette of the source.
TDIB ByteIndexCopy(const TDIB& image) {
    return ConvertedCopy<8>(image, [](int index) { return index; });
}

// The copy must be in its member before its rows are taken, since they point into it. Both
// branches of the choice are existing objects, so no temporary is made that would leave the rows
// dangling.
PlainRows::PlainRows(const TDIB& image) {
    const bool plain = IsPlain(image);
    if (!plain) FCopy = PlainCopy(image);
    FRows = RowsOf(plain ? image : FCopy);
}

}  // namespace quorio
