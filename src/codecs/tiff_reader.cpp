// Reading TIFF pages through libtiff: what a page is, its samples strip by strip or tile by tile, its fax strips as
// they are coded, and its colours.

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "base/limits.h"
#include "base/numbers.h"
#include "base/units.h"
#include "codecs/tiff.h"
#include "codecs/tiff_connection.h"
#include "codecs/tiff_directories.h"

namespace quorio::codecs {
namespace {

using RowTaker = std::function<void(int y, ByteSpan samples)>;

/// Without "c", libtiff pretends that a single uncompressed strip is many, and reports their height instead.
constexpr const char* kReadMode = "rc";

/// `Value` must be the very type that libtiff stores the tag in.
template <class Value>
Value Tag(TIFF* handle, uint32_t tag, Value absent) {
    TIFFGetField(handle, tag, &absent);
    return absent;
}

int Resolution(TIFF* handle, uint32_t tag) {
    const bool metric = Tag<uint16_t>(handle, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == RESUNIT_CENTIMETER;
    return static_cast<uint16_t>(RoundSaturated(Tag<float>(handle, tag, 0) * (metric ? kCentimetresPerInch : 1)));
}

std::vector<PaletteColour> ReadColourMap(TIFF* handle, int bitsPerSample) {
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (bitsPerSample > 8 || !TIFFGetField(handle, TIFFTAG_COLORMAP, &red, &green, &blue)) return {};

    // The values should have 16 bits, but some programs write 8.
    const int count = 1 << bitsPerSample;
    bool wide = false;
    for (int i = 0; i < count; ++i) wide |= std::max({red[i], green[i], blue[i]}) > 255;
    const auto toByte = [&](int value) { return static_cast<uint8_t>(wide ? value * 255 / UINT16_MAX : value); };

    std::vector<PaletteColour> palette(count);
    for (int i = 0; i < count; ++i) palette[i] = {toByte(red[i]), toByte(green[i]), toByte(blue[i])};
    return palette;
}

TiffPage DescribePage(TIFF* handle) {
    const auto width = Tag<uint32_t>(handle, TIFFTAG_IMAGEWIDTH, 0);
    const auto height = Tag<uint32_t>(handle, TIFFTAG_IMAGELENGTH, 0);
    if (width == 0 || height == 0) throw ECodecError("The TIFF page is empty");
    if (width > INT32_MAX || height > INT32_MAX) throw ELimitError("The image is too large");

    TiffPage page{.Width = static_cast<int>(width), .Height = static_cast<int>(height)};
    page.BitsPerSample = Tag<uint16_t>(handle, TIFFTAG_BITSPERSAMPLE, 1);
    page.SamplesPerPixel = Tag<uint16_t>(handle, TIFFTAG_SAMPLESPERPIXEL, 1);
    page.Photometric = TiffPhotometric{Tag<uint16_t>(handle, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE)};
    page.Compression = TiffCompression{Tag<uint16_t>(handle, TIFFTAG_COMPRESSION, COMPRESSION_NONE)};
    page.TwoDimensional = page.Compression == TiffCompression::Group3 &&
                          (Tag<uint32_t>(handle, TIFFTAG_GROUP3OPTIONS, 0) & GROUP3OPT_2DENCODING);
    page.Tiled = TIFFIsTiled(handle);
    page.SeparatePlanes = Tag<uint16_t>(handle, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) != PLANARCONFIG_CONTIG;
    const auto rowsPerStrip = Tag<uint32_t>(handle, TIFFTAG_ROWSPERSTRIP, height);
    page.RowsPerStrip = static_cast<int>(rowsPerStrip == 0 || rowsPerStrip > INT32_MAX ? height : rowsPerStrip);
    page.Resolution = {Resolution(handle, TIFFTAG_XRESOLUTION), Resolution(handle, TIFFTAG_YRESOLUTION)};
    if (const auto* software = Tag<const char*>(handle, TIFFTAG_SOFTWARE, nullptr)) page.Software = software;
    if (page.Photometric == TiffPhotometric::Palette) page.Palette = ReadColourMap(handle, page.BitsPerSample);
    return page;
}

/// Fax pages often end a few rows short or hold a bad one, so only a page that does not even begin is refused.
void ReadFaxRows(const TiffConnection& file, const TiffPage& page, size_t rowSize, const RowTaker& takeRow) {
    const ZeroedBytes buffer(rowSize);
    const MutableByteSpan row = buffer.Span();
    for (int y = 0; y < page.Height;) {
        std::memset(row.data(), 0, row.size());
        const bool decoded = TIFFReadScanline(file.Handle(), row.data(), y, 0) >= 0;
        if (!decoded && y == 0) file.Fail("TIFFReadScanline");
        takeRow(y++, row);
        if (decoded) continue;
        std::memset(row.data(), 0, row.size());
        while (y < page.Height && y % page.RowsPerStrip != 0) takeRow(y++, row);
    }
}

void ReadStrips(const TiffConnection& file, const TiffPage& page, size_t rowSize, const RowTaker& takeRow) {
    const int stripHeight = std::min(page.RowsPerStrip, page.Height);
    const ZeroedBytes buffer(CheckedMul<uint64_t>(rowSize, stripHeight));
    const MutableByteSpan strip = buffer.Span();
    for (int top = 0; top < page.Height;) {
        const int count = std::min(stripHeight, page.Height - top);
        const uint32_t index = TIFFComputeStrip(file.Handle(), top, 0);
        if (TIFFReadEncodedStrip(file.Handle(), index, strip.data(), static_cast<tmsize_t>(rowSize * count)) < 0) {
            file.Fail("TIFFReadEncodedStrip");
        }
        for (int i = 0; i < count; ++i) takeRow(top++, strip.subspan(i * rowSize, rowSize));
    }
}

/// Joins each row of tiles into a band of whole rows.
void ReadTiles(const TiffConnection& file, const TiffPage& page, size_t rowSize, const RowTaker& takeRow) {
    TIFF* handle = file.Handle();
    const auto tileWidth = Tag<uint32_t>(handle, TIFFTAG_TILEWIDTH, 0);
    const auto tileHeight = Tag<uint32_t>(handle, TIFFTAG_TILELENGTH, 0);
    const uint64_t tileRowSize = TIFFTileRowSize64(handle);
    const bool joinsAtBytes = tileRowSize >= rowSize || uint64_t{tileWidth} * page.BitsPerSample % 8 == 0;
    if (tileRowSize == 0 || tileHeight == 0 || !joinsAtBytes) file.Fail("Invalid TIFF tile size");

    const int bandHeight = static_cast<int>(std::min<uint32_t>(tileHeight, page.Height));
    const ZeroedBytes tileBuffer(CheckedMul<uint64_t>(tileRowSize, tileHeight));
    const ZeroedBytes bandBuffer(CheckedMul<uint64_t>(rowSize, bandHeight));
    const MutableByteSpan tile = tileBuffer.Span();
    const MutableByteSpan band = bandBuffer.Span();
    for (int top = 0; top < page.Height;) {
        const int count = std::min(bandHeight, page.Height - top);
        for (size_t offset = 0, left = 0; offset < rowSize; offset += tileRowSize, left += tileWidth) {
            const uint32_t index = TIFFComputeTile(handle, left, top, 0, 0);
            if (TIFFReadEncodedTile(handle, index, tile.data(), std::ssize(tile)) < 0) file.Fail("TIFFReadEncodedTile");
            const size_t size = std::min<size_t>(tileRowSize, rowSize - offset);
            for (int i = 0; i < count; ++i) std::memcpy(&band[i * rowSize + offset], &tile[i * tileRowSize], size);
        }
        for (int i = 0; i < count; ++i) takeRow(top++, band.subspan(i * rowSize, rowSize));
    }
}

/// libtiff 4.5 holds an uncompressed tile against the size of its own read buffer, which it rounds up to whole
/// kilobytes, and so refuses sound tiles of other sizes. While this object lives, the buffer has just a tile's size.
class ExactTileBuffer {
public:
    explicit ExactTileBuffer(TIFF* handle) : FHandle(handle), FBytes(TIFFTileSize64(handle)) {
        TIFFReadBufferSetup(FHandle, FBytes.Span().data(), std::ssize(FBytes.Span()));
    }
    ~ExactTileBuffer() { TIFFReadBufferSetup(FHandle, nullptr, 1); }

private:
    TIFF* FHandle;
    ZeroedBytes FBytes;
};

/// The samples that make up a colour; 0 where the page's photometric leaves that open.
int ColourSamples(TiffPhotometric photometric) {
    using enum TiffPhotometric;
    switch (photometric) {
        case Rgb:
        case YCbCr:
        case CieLab: return 3;
        case Separated: return 4;
        default: return 0;
    }
}

/// A colour page lies over paper where it declares its opacity. A sample that the page declares of no stated meaning
/// is padding; but a colour page with a sample beyond its colours and no word on it at all was written by a program
/// that forgot to say it was the opacity, and libtiff's colour reader takes it as such. A grey page keeps its levels
/// as stored, as a grey PNG file with alpha does: libtiff does not premultiply those.
bool GoesOnPaper(TIFF* handle, const TiffPage& page) {
    if (page.Photometric <= TiffPhotometric::MinIsBlack) return false;
    uint16_t count = 0;
    const uint16_t* types = nullptr;
    // libtiff names such a sample as an extra one of no meaning, but answers for the tag only when the file has it.
    if (TIFFGetField(handle, TIFFTAG_EXTRASAMPLES, &count, &types) != 1) {
        const int colours = ColourSamples(page.Photometric);
        return colours > 0 && page.SamplesPerPixel > colours;
    }
    return count >= 1 && (types[0] == EXTRASAMPLE_ASSOCALPHA || types[0] == EXTRASAMPLE_UNASSALPHA);
}

/// Without room for the opacity, a translucent pixel is laid over white paper: its colours are premultiplied, so the
/// paper adds what the opacity leaves. Associated alpha may claim less than its colours hold, hence the limit.
void StoreColours(ByteSpan rgba, MutableByteSpan target, PixelLayout layout, bool onPaper) {
    if (layout == PixelLayout::Bgra32) return CopySwappingRedAndBlue(rgba, target, layout);
    constexpr size_t kAlpha = 3;
    const size_t channels = BitsPerPixel(layout) / 8;
    for (size_t x = 0; x < rgba.size() / 4; ++x) {
        const int paper = onPaper ? 255 - rgba[x * 4 + kAlpha] : 0;
        for (size_t i = 0; i < channels; ++i) {
            target[x * channels + i] = static_cast<uint8_t>(std::min(rgba[x * 4 + channels - 1 - i] + paper, 255));
        }
    }
}

}  // namespace

bool IsFax(TiffCompression compression) {
    using enum TiffCompression;
    return compression == ModifiedHuffman || compression == Group3 || compression == Group4 ||
           compression == WordAlignedHuffman;
}

TiffReader::TiffReader(Stream& stream) {
    const int64_t position = stream.Position();
    try {
        FConnection = std::make_unique<TiffConnection>(stream, position, kReadMode);
    } catch (const ECodecError&) {
        if (position == 0) throw;
        FConnection = std::make_unique<TiffConnection>(stream, 0, kReadMode);
    }
}

TiffReader::~TiffReader() = default;

int TiffReader::CountPages() {
    FNextIndex = -1;
    if (const auto count = CountPlainDirectories(FConnection->Source(), FConnection->Origin())) return *count;
    TIFFSetDirectory(FConnection->Handle(), 0);
    int count = 1;
    while (TIFFReadDirectory(FConnection->Handle())) ++count;
    return count;
}

const TiffPage& TiffReader::SelectPage(int index) {
    TIFF* handle = FConnection->Handle();
    // libtiff finds a page by its number by walking the chain of directories from the first. The page after the
    // selected one, and the selected one again, are read where they are, so that a pass over a long file that selects
    // each page more than once stays linear.
    const int next = std::exchange(FNextIndex, -1);
    const bool found = index >= 0 && (index == next       ? TIFFReadDirectory(handle)
                                      : index + 1 == next ? TIFFSetSubDirectory(handle, TIFFCurrentDirOffset(handle))
                                                          : TIFFSetDirectory(handle, static_cast<tdir_t>(index)));
    if (!found) {
        FConnection->Fail("TIFF invalid page number " + std::to_string(index));
    }
    FNextIndex = index + 1;
    return FPage = DescribePage(FConnection->Handle());
}

void TiffReader::ReadSamples(const RowTaker& takeRow) {
    const uint64_t samples = uint64_t{1} * FPage.Width * (FPage.SeparatePlanes ? 1 : FPage.SamplesPerPixel);
    const uint64_t rowSize = CeilDiv(samples * FPage.BitsPerSample, 8);
    if (rowSize == 0 || rowSize != TIFFScanlineSize64(FConnection->Handle())) {
        FConnection->Fail("Unsupported TIFF sample layout");
    }
    const auto read = FPage.Tiled ? ReadTiles : IsFax(FPage.Compression) ? ReadFaxRows : ReadStrips;
    read(*FConnection, FPage, rowSize, takeRow);
    if (FConnection->StreamFailed()) FConnection->Fail("The TIFF page cannot be read");
}

std::optional<std::vector<std::string>> TiffReader::ReadSoundCodedStrips() {
    TIFF* handle = FConnection->Handle();
    if (FPage.Tiled) FConnection->Fail("The TIFF page has tiles");
    const bool reversed = Tag<uint16_t>(handle, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) == FILLORDER_LSB2MSB;
    const auto rowSize = static_cast<tmsize_t>(TIFFScanlineSize64(handle));
    const int stripHeight = std::min(FPage.RowsPerStrip, FPage.Height);
    const ZeroedBytes decoded(CheckedMul<uint64_t>(rowSize, stripHeight));  // overwritten strip by strip
    const int complaints = FConnection->Complaints();

    std::vector<std::string> strips(TIFFNumberOfStrips(handle));
    if (strips.size() != static_cast<size_t>(CeilDiv(FPage.Height, stripHeight))) return std::nullopt;
    // A strip is only as long as the file lets it be, whatever its byte count says.
    const uint64_t fileSize = std::max<int64_t>(FConnection->Source().Size() - FConnection->Origin(), 0);
    uint64_t total = 0;
    for (uint32_t index = 0; index < strips.size(); ++index) {
        const uint64_t offset = TIFFGetStrileOffset(handle, index);
        const uint64_t count = TIFFGetStrileByteCount(handle, index);
        if (offset > fileSize || count > fileSize - offset) return std::nullopt;
        const auto size = static_cast<tmsize_t>(count);
        total += count;
        if (total > kMaxImageBytes) return std::nullopt;
        std::string& strip = strips[index];
        strip.resize(size);
        const auto rows =
            static_cast<tmsize_t>(std::min(stripHeight, FPage.Height - static_cast<int>(index) * stripHeight));
        if (TIFFReadRawStrip(handle, index, strip.data(), size) != size ||
            TIFFReadEncodedStrip(handle, index, decoded.Span().data(), rows * rowSize) != rows * rowSize) {
            return std::nullopt;
        }
        if (reversed) TIFFReverseBits(reinterpret_cast<uint8_t*>(strip.data()), size);
    }
    if (FConnection->Complaints() != complaints || FConnection->StreamFailed()) return std::nullopt;
    return strips;
}

void TiffReader::ReadColours(const PixelRows& rows) {
    RequireSize(rows, FPage.Width, FPage.Height);
    const PixelBuffer buffer(rows.Width, rows.Height, PixelLayout::Bgra32);
    const PixelRows& rgba = buffer.Rows();
    std::optional<ExactTileBuffer> tileBuffer;
    if (FPage.Tiled && FPage.Compression == TiffCompression::None) tileBuffer.emplace(FConnection->Handle());
    constexpr int kStopOnError = 1;
    if (!TIFFReadRGBAImageOriented(FConnection->Handle(), rows.Width, rows.Height,
                                   reinterpret_cast<uint32_t*>(rgba.Top), ORIENTATION_TOPLEFT, kStopOnError)) {
        FConnection->Fail("TIFFReadRGBAImage");
    }
    const bool onPaper = GoesOnPaper(FConnection->Handle(), FPage);
    for (int y = 0; y < rows.Height; ++y) StoreColours(rgba.Row(y), rows.Row(y), rows.Layout, onPaper);
}

}  // namespace quorio::codecs
