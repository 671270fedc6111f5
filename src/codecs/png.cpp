/*
 * Reads and writes PNG data held in memory, with libpng pulling bytes through ReadBytes and
 * pushing them through WriteBytes. The decoder's constructor reads as far as the header and fills
 * FInfo; Decode goes on from there with the same libpng state and uses up the source. EncodePng
 * does its whole work in one call with state of its own. Both do their reading or writing inside
 * an ErrorTrap, which Fail springs with libpng's message.
 */
#include "codecs/png.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "base/byte_reader.h"
#include "base/numbers.h"
#include "base/scope_exit.h"
#include "base/units.h"
#include "codecs/error_trap.h"

namespace quorio::codecs {
namespace {

constexpr uint8_t kOpaque = 255;

// libpng forbids its error handler to return, so control has to leave through the trap, which was
// registered as the error pointer.
void Fail(png_structp codec, png_const_charp message) {
    static_cast<ErrorTrap*>(png_get_error_ptr(codec))->Spring(message);
}

void IgnoreWarning(png_structp /*codec*/, png_const_charp /*message*/) {}

void ReadBytes(png_structp codec, png_bytep target, size_t count) {
    auto& source = *static_cast<ByteReader*>(png_get_io_ptr(codec));
    if (!source.Has(count)) png_error(codec, "The data ends early");
    std::memcpy(target, source.Take(count).data(), count);
}

void WriteBytes(png_structp codec, png_bytep source, size_t count) {
    auto& target = *static_cast<std::string*>(png_get_io_ptr(codec));
    // Growing the string can throw, and an exception must not cross libpng's C frames, so it
    // becomes a libpng error.
    if (!Succeeds([&] { target += AsText({source, count}); })) png_error(codec, "Out of memory");
}

Dpi ResolutionOf(png_structp codec, png_infop header) {
    png_uint_32 x = 0;
    png_uint_32 y = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    // Without a pHYs chunk the zeros stay, and the result is 0 by 0. With metres as the unit, 2835
    // gives 72 dots per inch.
    png_get_pHYs(codec, header, &x, &y, &unit);
    const double unitsPerInch = unit == PNG_RESOLUTION_METER ? kInchesPerMetre : 1;
    return {RoundSaturated(x / unitsPerInch), RoundSaturated(y / unitsPerInch)};
}

std::string IccProfileOf(png_structp codec, png_infop header) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 size = 0;
    png_get_iCCP(codec, header, &name, &compression, &profile, &size);
    return std::string(AsText({profile, size}));
}

PixelLayout OpaqueLayoutOf(const PngInfo& info) {
    if (info.Colours == PngColours::Rgb || info.Colours == PngColours::RgbAlpha) return PixelLayout::Bgr24;
    if (info.BitDepth == 1) return PixelLayout::Bits1;
    // There is no 2-bit layout, so depth 2 goes to Bits8, as does depth 16, which decoding cuts to
    // 8.
    return info.BitDepth == 4 ? PixelLayout::Bits4 : PixelLayout::Bits8;
}

std::vector<PaletteColour> PaletteOf(png_structp codec, png_infop header, const PngInfo& info) {
    std::vector<PaletteColour> palette;
    if (info.Colours == PngColours::Palette) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(codec, header, &colours, &count);
        for (const png_color& colour : std::span(colours, count)) {
            palette.push_back({colour.red, colour.green, colour.blue});
        }
    } else if (info.OpaqueLayout != PixelLayout::Bgr24) {
        // The ramp covers each value of the layout: for Bits4 top is 15 and value 5 becomes 85;
        // for Bits1 the levels are 0 and 255.
        const int top = (1 << BitsPerPixel(info.OpaqueLayout)) - 1;
        for (int i = 0; i <= top; ++i) {
            const auto level = static_cast<uint8_t>(i * 255 / top);
            palette.push_back({level, level, level});
        }
    }
    return palette;
}

void ChooseTransforms(png_structp codec, const PngInfo& info, PixelLayout layout) {
    png_set_strip_16(codec);
    if (layout == PixelLayout::Bgra32) {
        // Only pixels without opacity get the opaque value; an alpha channel, or one that
        // png_set_expand makes from tRNS, is kept.
        png_set_add_alpha(codec, kOpaque, PNG_FILLER_AFTER);
    } else {
        png_set_strip_alpha(codec);
    }
    if (layout == PixelLayout::Bgr24 || layout == PixelLayout::Bgra32) {
        png_set_expand(codec);
        png_set_gray_to_rgb(codec);
        png_set_bgr(codec);
    } else if (info.BitDepth == 2 && info.Colours == PngColours::Palette) {
        // Spreads the 2-bit indices to a byte each without scaling, so 3 stays 3 and still points
        // into the file's palette.
        png_set_packing(codec);
    } else if (info.BitDepth == 2) {
        // Scales as it spreads, so 1 becomes 85 and 3 becomes 255, which matches the 256-step ramp
        // of PaletteOf.
        png_set_expand_gray_1_2_4_to_8(codec);
    }
}

int ColourTypeOf(PixelLayout layout, bool hasPalette) {
    if (layout == PixelLayout::Cmyk32) throw ECodecError("PNG cannot hold CMYK");
    if (layout == PixelLayout::Bgr24) return PNG_COLOR_TYPE_RGB;
    if (layout == PixelLayout::Bgra32) return PNG_COLOR_TYPE_RGB_ALPHA;
    return hasPalette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY;
}

png_uint_32 PixelsPerMetre(int dpi) {
    return std::max(0, RoundSaturated(dpi * kInchesPerMetre));
}

}  // namespace

// libpng holds the addresses of Trap and Source, so they share one heap object with the codec. The
// destructor also serves a decoder whose constructor throws, as libpng accepts null pointers
// there.
struct PngDecoder::Library {
    ErrorTrap Trap{"PNG"};
    ByteReader Source;
    png_structp Codec = nullptr;
    png_infop Header = nullptr;

    ~Library() { png_destroy_read_struct(&Codec, &Header, nullptr); }
};

PngDecoder::PngDecoder(std::string_view data) : FLibrary(std::make_unique<Library>()) {
    Library& library = *FLibrary;
    library.Source = ByteReader(data);
    library.Trap.Run([&] {
        library.Codec = png_create_read_struct(PNG_LIBPNG_VER_STRING, &library.Trap, Fail, IgnoreWarning);
        library.Header = png_create_info_struct(library.Codec);
        if (!library.Header) throw std::bad_alloc();
        png_set_read_fn(library.Codec, &library.Source, ReadBytes);
        png_read_info(library.Codec, library.Header);
    });

    png_structp codec = library.Codec;
    png_infop header = library.Header;
    const int colourType = png_get_color_type(codec, header);
    FInfo.Width = static_cast<int>(png_get_image_width(codec, header));
    FInfo.Height = static_cast<int>(png_get_image_height(codec, header));
    FInfo.BitDepth = png_get_bit_depth(codec, header);
    FInfo.Colours = static_cast<PngColours>(colourType);
    FInfo.HasTransparency = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(codec, header, PNG_INFO_tRNS);
    FInfo.Resolution = ResolutionOf(codec, header);
    FInfo.IccProfile = IccProfileOf(codec, header);
    // These two go last and in this order: the layout is chosen from Colours and BitDepth, and the
    // palette from the layout.
    FInfo.OpaqueLayout = OpaqueLayoutOf(FInfo);
    FInfo.Palette = PaletteOf(codec, header, FInfo);
}

PngDecoder::~PngDecoder() = default;

void PngDecoder::Decode(const PixelRows& rows) {
    RequireSize(rows, FInfo.Width, FInfo.Height);
    png_structp codec = FLibrary->Codec;
    FLibrary->Trap.Run([&] {
        ChooseTransforms(codec, FInfo, rows.Layout);
        const int passes = png_set_interlace_handling(codec);
        // Only after this call does png_get_rowbytes count the transforms. A 10-pixel RGB picture
        // then has 30 bytes a row and is refused for Bits8 rows of 10.
        png_read_update_info(codec, FLibrary->Header);
        if (png_get_rowbytes(codec, FLibrary->Header) != rows.Row(0).size()) {
            png_error(codec, "The picture does not fit the layout of the rows");
        }
        // An interlaced picture takes 7 passes, each adding its own pixels to rows that must still
        // hold those of the passes before; others take 1.
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < rows.Height; ++y) png_read_row(codec, rows.Row(y).data(), nullptr);
        }
    });
}

std::string EncodePng(const ConstPixelRows& rows, const PngEncodeOptions& options) {
    const int colourType = ColourTypeOf(rows.Layout, !options.Palette.empty());
    std::vector<png_color> palette;
    for (const PaletteColour& colour : options.Palette) palette.push_back({colour.Red, colour.Green, colour.Blue});

    std::string file;
    ErrorTrap trap("PNG");
    png_structp codec = nullptr;
    png_infop header = nullptr;
    const ScopeExit destroy([&] { png_destroy_write_struct(&codec, &header); });
    trap.Run([&] {
        codec = png_create_write_struct(PNG_LIBPNG_VER_STRING, &trap, Fail, IgnoreWarning);
        header = png_create_info_struct(codec);
        if (!header) throw std::bad_alloc();
        png_set_write_fn(codec, &file, WriteBytes, [](png_structp) {});
        // The depth is that of a sample, not a pixel: 24 and 32 bits a pixel give 8, while 1 and 4
        // stay.
        png_set_IHDR(codec, header, rows.Width, rows.Height, std::min(BitsPerPixel(rows.Layout), 8), colourType,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_PLTE(codec, header, palette.data(), static_cast<int>(palette.size()));
        }
        png_set_pHYs(codec, header, PixelsPerMetre(options.Resolution.X), PixelsPerMetre(options.Resolution.Y),
                     PNG_RESOLUTION_METER);
        png_write_info(codec, header);
        png_set_bgr(codec);
        // Grey in PNG has black at 0, so such rows are flipped as they are written; libpng leaves
        // palette and colour rows alone.
        if (options.InvertGrey) png_set_invert_mono(codec);
        for (int y = 0; y < rows.Height; ++y) png_write_row(codec, rows.Row(y).data());
        png_write_end(codec, nullptr);
    });
    return file;
}

}  // namespace quorio::codecs
