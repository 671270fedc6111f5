/*
 * Takes a PNG file apart into what a PDF image needs: size, palette, transparency, profile,
 * resolution, and separate colour and alpha samples. `Load` walks the chunks and `TakeChunk` files
 * each one away, joining the image data. If the header and the data prove decodable,
 * `DecodeImageData` either keeps the compressed rows as they are or unfilters, splits and deflates
 * them again. The options are read along the way, so they must be set before loading. `ColourRows`
 * and `SaveToBitmap` work from the result and undo whichever form was chosen.
 */
#include "pdf/images/png/png_reader.h"

#include <algorithm>
#include <bit>

#include "base/byte_reader.h"
#include "base/files.h"
#include "base/limits.h"
#include "base/numbers.h"
#include "base/unicode.h"
#include "codecs/zlib.h"
#include "pdf/images/image_xobject.h"
#include "pdf/images/png/png_samples.h"
#include "pdf/images/png/png_writer.h"
#include "pdf/objects/filters.h"

namespace quorio::pdf {
namespace {

using enum codecs::PngColours;

constexpr size_t kChunkHeadSize = 8;  ///< the length and the type
constexpr size_t kCrcSize = 4;
constexpr size_t kMaxPaletteSize = 256;
constexpr int kAdam7Method = 1;
constexpr int kByteDepth = 8;
constexpr int kWordDepth = 16;

bool AllowsDepth(codecs::PngColours colours, int depth) {
    // A single set bit up to 8 leaves 1, 2, 4 and 8; depths such as 0 and 3 fail.
    const bool fitsByte = depth <= kByteDepth && std::has_single_bit(static_cast<unsigned>(depth));
    switch (colours) {
        case Grey: return fitsByte || depth == kWordDepth;
        case Palette: return fitsByte;
        case Rgb:
        case GreyAlpha:
        case RgbAlpha: return depth == kByteDepth || depth == kWordDepth;
    }
    // Reached for a colour type that PNG does not define, such as 1 or 5, since the header's byte
    // is cast to the enumeration unchecked.
    return false;
}

/// Deflates samples of that depth, after cutting them to 8 bits if so asked.
std::string Packed(const std::string& samples, int& depth, bool downSample) {
    if (!downSample || depth != kWordDepth) return FlateEncode(samples);
    // The caller's depth is updated too, so that it goes on describing the samples returned.
    depth = kByteDepth;
    // PNG stores the high byte first, so keeping the first of each two cuts 0x12FF to 0x12.
    return FlateEncode(PickBytes(samples, 2, 0, 1));
}

/// Whatever follows the rows is not inflated.
std::string RowsOfData(std::string_view compressed, const PngLayout& layout) {
    // In Adam7 the top row is spread over passes 1, 2, 4 and 6. Each can cost a filter byte and a
    // byte of padding, which makes 8.
    constexpr size_t kPassOverhead = 8;  // a row lies in up to four passes, each with a filter byte and padding
    const size_t size = (layout.RowBytes() + kPassOverhead) * layout.Height;
    return UnfilterPngRows(codecs::Inflate(compressed, {.MaxSize = size}).Data, layout);
}

}  // namespace

void TPNGReader::LoadFromStream(Stream& inStream) {
    // Taken before reading, so that the chunk positions recorded later count from the start of the
    // stream and not of the picture.
    const int64_t origin = inStream.Position();
    Load(inStream.ReadToEnd(), origin);
}

void TPNGReader::LoadFromFile(std::u16string_view fileName) {
    LoadFromString(ReadFile(Utf16ToUtf8(fileName)));
}

void TPNGReader::Load(std::string_view file, int64_t origin) {
    if (!file.starts_with(kPngSignature)) return;
    ByteReader reader(file);
    reader.Skip(kPngSignature.size());
    while (reader.Has(kChunkHeadSize)) {
        const size_t start = reader.Position();
        const uint32_t length = reader.U32BE();
        const std::string_view type = reader.Take(4);
        // A file whose first chunk is not IHDR is given up before anything is taken from it.
        if (type == "IEND" || (start == kPngSignature.size() && type != "IHDR")) break;
        // A chunk cut off by the end of the file yields the bytes that are there, so a truncated
        // picture can still be tried.
        TakeChunk(type, reader.TakeUpTo(length), origin + static_cast<int64_t>(start));
        reader.TakeUpTo(kCrcSize);
    }
    if (IsDecodable()) DecodeImageData();
}

void TPNGReader::TakeChunk(std::string_view type, std::string_view data, int64_t position) {
    if (type == "IHDR") {
        TakeHeader(data);
    } else if (type == "PLTE") {
        FPaletteData = data;
        // This is the position of the entries themselves, 8 bytes into the chunk, while those of
        // tRNS and IDAT are where the chunk begins.
        FPalettePosition = position + static_cast<int64_t>(kChunkHeadSize);
    } else if (type == "tRNS") {
        FTransparencyData = data;
        // PNG lets the list be shorter than the palette and takes the rest as opaque. Filling it
        // to 256 also gives every possible index byte an entry.
        FTransparencyData.resize(kMaxPaletteSize, '\xFF');
        FTransparencyPosition = position;
    } else if (type == "IDAT") {
        if (FFirstDataPosition == 0) FFirstDataPosition = position;
        // The chunks are pieces of one compressed stream, split at arbitrary places, so they must
        // be joined before inflating. When skipped, the data stays empty and `IsDecodable` ends
        // the work after the other chunks.
        if (!FOptions.SkipImageData) FSourceData += data;
    } else if (type == "pHYs") {
        TakeResolution(data);
    } else if (type == "iCCP") {
        TakeProfile(data);
    }
}

void TPNGReader::TakeHeader(std::string_view data) {
    constexpr size_t kHeaderSize = 13;
    ByteReader reader(data);
    if (!reader.Has(kHeaderSize)) return;
    FWidth = reader.U32BE();
    FHeight = reader.U32BE();
    FSourceBitDepth = reader.U8();
    FColorType = static_cast<codecs::PngColours>(reader.U8());
    FCompressionMethod = reader.U8();
    FFilterMethod = reader.U8();
    FInterlaceMethod = reader.U8();
}

void TPNGReader::TakeResolution(std::string_view data) {
    constexpr size_t kResolutionSize = 9;
    constexpr int kUnitMetre = 1;
    ByteReader reader(data);
    if (!reader.Has(kResolutionSize)) return;
    const uint64_t across = reader.U32BE();
    const uint64_t down = reader.U32BE();
    FHorizontalDPI = FVerticalDPI = kDefaultDpi;
    if (across == 0 || down == 0) return;
    if (reader.U8() == kUnitMetre) {
        // An inch is 0.0254 metres, so 2835 per metre gives 72.009 and is rounded to 72. The
        // product can exceed 32 bits, hence the wider type.
        const auto perInch = [](uint64_t perMetre) { return RoundedQuotient<uint64_t>(perMetre * 254, 10000); };
        FHorizontalDPI = static_cast<uint32_t>(perInch(across));
        FVerticalDPI = static_cast<uint32_t>(perInch(down));
    } else {
        // Without a unit the numbers give only a ratio. The horizontal value stays at the default
        // and the vertical one is scaled: 1 across and 2 down doubles it.
        FVerticalDPI = static_cast<uint32_t>(std::min<uint64_t>(down * kDefaultDpi / across, INT32_MAX));
    }
}

/// The profile follows its name, a zero, and another zero for the method of compression.
void TPNGReader::TakeProfile(std::string_view data) {
    constexpr size_t kMaxNameSize = 79;
    constexpr std::string_view kSeparator("\0\0", 2);
    const size_t nameSize = data.find('\0');
    // Without a zero the search gives the largest `size_t`, which fails the first test; `substr`
    // would throw for it.
    const bool isSound = nameSize <= kMaxNameSize && data.substr(nameSize).starts_with(kSeparator);
    // A name of 3 bytes puts the profile at offset 5. It stays compressed.
    FICCData = isSound ? data.substr(nameSize + kSeparator.size()) : "";
}

int TPNGReader::ColourSamples() const {
    return FColorType == Rgb || FColorType == RgbAlpha ? 3 : 1;
}

bool TPNGReader::HasAlphaChannel() const {
    return FColorType == GreyAlpha || FColorType == RgbAlpha;
}

bool TPNGReader::IsDecodable() const {
    if (FWidth == 0 || FHeight == 0 || FSourceData.empty() || FFilterMethod != 0 || FCompressionMethod != 0)
        return false;
    if (!AllowsDepth(FColorType, FSourceBitDepth) || (FColorType == Palette && PaletteSize() == 0)) return false;
    // Dividing the limit keeps the product of row size and height from overflowing. The height is
    // known not to be zero by now.
    return FWidth <= INT32_MAX && SourceLayout().RowBytes() < kMaxStreamBytes / FHeight;
}

PngLayout TPNGReader::SourceLayout() const {
    // A palette image counts one sample, its index. RGB with alpha counts four, which at 16 bits
    // makes 8 bytes a pixel.
    const size_t samples = ColourSamples() + (HasAlphaChannel() ? 1 : 0);
    return {FWidth, FHeight, static_cast<size_t>(FSourceBitDepth), samples, FInterlaceMethod == kAdam7Method};
}

void TPNGReader::DecodeImageData() {
    const bool cutsColours = FOptions.DownSampleImage && FSourceBitDepth == kWordDepth;
    // PDF's Flate filter can undo PNG row filters by itself, so the rows may stay compressed. That
    // fails where alpha is mixed into the pixels, where rows are interlaced, or where samples are
    // to be cut. Plain 8-bit RGB is kept; the same with alpha is unpacked.
    FEmbeddedPredictor = !FOptions.AlwaysUnfilter && !HasAlphaChannel() && !SourceLayout().Interlaced && !cutsColours;
    FImageBitDepth = FSourceBitDepth;
    if (FEmbeddedPredictor) {
        FImageData = std::move(FSourceData);
    } else {
        UnpackImageData();
    }
    FSourceData = {};
    // This must follow the step above, because the indices are read back out of the finished image
    // data. It needs one whole byte for each index.
    if (FColorType == Palette && FSourceBitDepth == kByteDepth && !FTransparencyData.empty()) MakePaletteAlpha();
}

void TPNGReader::UnpackImageData() {
    std::string samples = RowsOfData(FSourceData, SourceLayout());
    if (HasAlphaChannel()) {
        // Alpha comes only with 8 or 16 bits, so this is 1 or 2. For 16-bit RGB with alpha the
        // colours take bytes 0 to 5 of each 8 and the alpha bytes 6 and 7.
        const size_t alphaBytes = FSourceBitDepth / kByteDepth;
        const size_t colourBytes = ColourSamples() * alphaBytes;
        const size_t pixelBytes = colourBytes + alphaBytes;
        FAlphaBitDepth = FSourceBitDepth;
        FAlphaData =
            Packed(PickBytes(samples, pixelBytes, colourBytes, alphaBytes), FAlphaBitDepth, FOptions.DownSampleAlpha);
        // The alpha has to be taken out before this, since the full pixels are lost here.
        samples = PickBytes(samples, pixelBytes, 0, colourBytes);
    }
    FImageData = Packed(samples, FImageBitDepth, FOptions.DownSampleImage);
}

void TPNGReader::MakePaletteAlpha() {
    std::string pixels = ColourRows();
    // The cast keeps an index such as 200 from turning negative where `char` is signed.
    for (char& pixel : pixels) pixel = FTransparencyData[static_cast<uint8_t>(pixel)];
    FAlphaData = FlateEncode(pixels);
    FAlphaBitDepth = kByteDepth;
}

std::string TPNGReader::ColourRows() const {
    return FEmbeddedPredictor ? RowsOfData(FImageData, SourceLayout()) : FlateDecode(FImageData);
}

std::string TPNGReader::MakePDFPalette() const {
    return PaletteText(FPaletteData);
}

std::optional<platform::TBitmap> TPNGReader::SaveToBitmap() const {
    using enum platform::BitmapFormat;
    if (FImageBitDepth != kByteDepth) return std::nullopt;
    const std::string colours = ColourRows();
    // Alpha of another depth is left out, and the bitmap then has three bytes a pixel.
    const std::string alphas = FAlphaBitDepth == kByteDepth ? FlateDecode(FAlphaData) : "";
    std::string palette = FPaletteData;
    // Filled with black to 256 entries, so that an index beyond the file's palette still reads
    // inside the string.
    palette.resize(3 * kMaxPaletteSize);

    platform::TBitmap bitmap(Narrow<int>(FWidth), Narrow<int>(FHeight), alphas.empty() ? pf24bit : pf32bit);
    const bool isRgb = ColourSamples() == 3;
    size_t pixel = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto next = bitmap.ScanLine(y).begin();
        // The pixel count runs on across rows, which works because rows of 8-bit samples have no
        // padding between them.
        for (uint32_t x = 0; x < FWidth; ++x, ++pixel) {
            if (isRgb) {
                next = std::copy_n(&colours[3 * pixel], 3, next);
            } else if (FColorType == Palette) {
                next = std::copy_n(&palette[size_t{3} * static_cast<uint8_t>(colours[pixel])], 3, next);
            } else {
                next = std::fill_n(next, 3, colours[pixel]);
            }
            if (!alphas.empty()) *next++ = alphas[pixel];
        }
    }
    return bitmap;
}

}  // namespace quorio::pdf
