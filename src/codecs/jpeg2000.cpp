#include "codecs/jpeg2000.h"

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <vector>

#include "base/limits.h"
#include "base/numbers.h"
#include "base/stream.h"
#include "codecs/error_trap.h"
#include "codecs/jp2_boxes.h"

namespace quorio::codecs {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kJp2Signature = "\0\0\0\x0CjP  "sv;
constexpr std::string_view kCodestreamSignature = "\xFF\x4F\xFF\x51";
constexpr size_t kStreamBufferSize = size_t{1} << 16;
constexpr int kResolutionLevels = 6;
constexpr unsigned kMaxPrecision = 32;

/// Where red, green, blue and opacity lie in a pixel.
constexpr std::array<int, 4> kChannelOffsets{2, 1, 0, 3};
constexpr int kOpacityChannel = 3;

using Codec = std::unique_ptr<opj_codec_t, decltype(&opj_destroy_codec)>;
using CodecStream = std::unique_ptr<opj_stream_t, decltype(&opj_stream_destroy)>;
using Image = std::unique_ptr<opj_image_t, decltype(&opj_image_destroy)>;

Stream& StreamOf(void* userData) {
    return *static_cast<Stream*>(userData);
}

OPJ_SIZE_T ReadBytes(void* target, OPJ_SIZE_T count, void* userData) {
    const size_t done = StreamOf(userData).Read({static_cast<uint8_t*>(target), count});
    return done > 0 ? done : SIZE_MAX;
}

OPJ_SIZE_T WriteBytes(void* source, OPJ_SIZE_T count, void* userData) {
    const ByteSpan bytes(static_cast<const uint8_t*>(source), count);
    return Succeeds([&] { StreamOf(userData).Write(bytes); }) ? count : SIZE_MAX;
}

OPJ_BOOL Seek(OPJ_OFF_T position, void* userData) {
    return Succeeds([&] { StreamOf(userData).Seek(position); });
}

OPJ_OFF_T Skip(OPJ_OFF_T count, void* userData) {
    return Seek(StreamOf(userData).Position() + count, userData) ? count : -1;
}

enum class Direction { Output, Input };

CodecStream Bind(Stream& stream, Direction direction) {
    CodecStream bound(opj_stream_create(kStreamBufferSize, direction == Direction::Input), opj_stream_destroy);
    if (!bound) throw std::bad_alloc();
    opj_stream_set_user_data(bound.get(), &stream, nullptr);
    opj_stream_set_user_data_length(bound.get(), stream.Size());
    opj_stream_set_read_function(bound.get(), ReadBytes);
    opj_stream_set_write_function(bound.get(), WriteBytes);
    opj_stream_set_seek_function(bound.get(), Seek);
    opj_stream_set_skip_function(bound.get(), Skip);
    return bound;
}

/// High-throughput code-blocks (ISO/IEC 15444-15) go to a block decoder of OpenJPEG that stops the whole process on
/// an assertion when their data is damaged. Nothing can catch that, so such codestreams are refused before any
/// decoding. A codestream announces the mode by its profile bit, its capabilities marker and its brand, but the block
/// decoder follows only the code-block style of a COD or COC segment, which a tile-part header may carry as well. So
/// the headers are walked as OpenJPEG walks them: from one tile-part to the next by their lengths, and over bytes
/// that are no marker, or a marker that OpenJPEG does not know, two at a time, until a marker turns up.
///
/// The walk follows OpenJPEG 2.5: the header procedures of its j2k.c (reading the main header, then each tile-part
/// header) and its table of marker handlers, which lists the markers below. The build accepts only the versions this
/// was checked against (cmake/dependencies.cmake); docs/dependencies.md says how to check a new one.
namespace high_throughput {

// Delimiting markers (ISO/IEC 15444-1, table A.2).
constexpr uint16_t kStartOfCodestream = 0xFF4F;  ///< SOC
constexpr uint16_t kStartOfTilePart = 0xFF90;    ///< SOT
constexpr uint16_t kStartOfData = 0xFF93;        ///< SOD
constexpr uint16_t kEndOfCodestream = 0xFFD9;    ///< EOC

// Marker segments, each with a length (ISO/IEC 15444-1, where no other part is named).
constexpr uint16_t kCapabilities = 0xFF50;             ///< CAP, ISO/IEC 15444-15
constexpr uint16_t kImageSize = 0xFF51;                ///< SIZ
constexpr uint16_t kCodingStyle = 0xFF52;              ///< COD
constexpr uint16_t kComponentCodingStyle = 0xFF53;     ///< COC
constexpr uint16_t kTilePartLengths = 0xFF55;          ///< TLM
constexpr uint16_t kPacketLengthsMain = 0xFF57;        ///< PLM
constexpr uint16_t kPacketLengthsTilePart = 0xFF58;    ///< PLT
constexpr uint16_t kCorrespondingProfile = 0xFF59;     ///< CPF, ISO/IEC 15444-15
constexpr uint16_t kQuantization = 0xFF5C;             ///< QCD
constexpr uint16_t kComponentQuantization = 0xFF5D;    ///< QCC
constexpr uint16_t kRegionOfInterest = 0xFF5E;         ///< RGN
constexpr uint16_t kProgressionOrderChange = 0xFF5F;   ///< POC
constexpr uint16_t kPackedHeadersMain = 0xFF60;        ///< PPM
constexpr uint16_t kPackedHeadersTilePart = 0xFF61;    ///< PPT
constexpr uint16_t kComponentRegistration = 0xFF63;    ///< CRG
constexpr uint16_t kComment = 0xFF64;                  ///< COM
constexpr uint16_t kComponentTransforms = 0xFF74;      ///< MCT, ISO/IEC 15444-2
constexpr uint16_t kComponentCollection = 0xFF75;      ///< MCC, ISO/IEC 15444-2
constexpr uint16_t kComponentTransformOrder = 0xFF77;  ///< MCO, ISO/IEC 15444-2
constexpr uint16_t kComponentBitDepth = 0xFF78;        ///< CBD, ISO/IEC 15444-2

constexpr uint16_t kHighThroughputProfile = 0x4000;
constexpr uint8_t kHighThroughputBlocks = 0x40;
constexpr size_t kCodingStyleBlockStyle = 8;     ///< in a COD segment, after its length
constexpr size_t kComponentBlockStyle = 5;       ///< in a COC segment, after its length, with a one-byte component
constexpr size_t kManyComponents = 257;          ///< from here on a COC names its component in two bytes
constexpr size_t kImageSizeComponentCount = 34;  ///< in a SIZ segment, after its length: profile, then eight sizes
constexpr size_t kTilePartLengthOffset = 4;      ///< in a SOT segment, from its length on: the length, the tile
constexpr std::string_view kBrand = "jph ";

class CodestreamWalk {
public:
    explicit CodestreamWalk(std::string_view codestream) : FReader(codestream) {}

    bool UsesHighThroughput() {
        if (!FReader.Has(2) || FReader.U16BE() != kStartOfCodestream) return false;
        if (HeaderUsesHighThroughput(kStartOfTilePart)) return true;
        while (FAt == kStartOfTilePart && FReader.Has(kTilePartLengthOffset + 4)) {
            const size_t start = FReader.Position() - 2;
            ByteReader tilePart = FReader.Sub(FReader.Position(), kTilePartLengthOffset + 4);
            const uint16_t segmentLength = tilePart.U16BE();
            tilePart.Skip(kTilePartLengthOffset - 2);
            const uint32_t length = tilePart.U32BE();
            if (segmentLength < kTilePartLengthOffset + 4 || !FReader.Has(segmentLength)) return false;
            FReader.Skip(segmentLength);
            if (HeaderUsesHighThroughput(kStartOfData)) return true;
            if (length == 0 || !FReader.Contains(start, length)) return false;  // the last tile-part
            FReader.Seek(start + length);
            if (HeaderUsesHighThroughput(kStartOfTilePart)) return true;
        }
        return false;
    }

private:
    /// Reads segments up to the marker `end`, or to the end of the codestream.
    bool HeaderUsesHighThroughput(uint16_t end) {
        FAt = 0;
        while (FReader.Has(2)) {
            const uint16_t marker = FReader.U16BE();
            if (marker == end || marker == kEndOfCodestream) {
                FAt = marker;
                return false;
            }
            if (marker == kCapabilities) return true;
            // OpenJPEG looks for the next marker two bytes at a time behind one it does not know, so a segment that it
            // would find inside such a one must be found here as well.
            if (!SkipsByLength(marker)) continue;
            if (!FReader.Has(2)) return false;
            const ByteReader segment = FReader.Sub(FReader.Position(), FReader.Remaining());
            const uint16_t length = FReader.U16BE();
            if (length < 2 || !FReader.Has(length - 2)) return false;
            if (marker == kImageSize && length >= kImageSizeComponentCount + 4) {
                ByteReader sizes = segment;
                sizes.Skip(2);
                if ((sizes.U16BE() & kHighThroughputProfile) != 0) return true;
                sizes.Skip(kImageSizeComponentCount - 2);
                FComponents = sizes.U16BE();
            }
            if ((marker == kCodingStyle || marker == kComponentCodingStyle) &&
                HasHighThroughputBlocks(segment, marker)) {
                return true;
            }
            FReader.Skip(length - 2);
        }
        return false;
    }

    /// The segments of the headers that OpenJPEG passes over by their lengths.
    static bool SkipsByLength(uint16_t marker) {
        constexpr std::array<uint16_t, 20> kKnown{kCapabilities,
                                                  kImageSize,
                                                  kCodingStyle,
                                                  kComponentCodingStyle,
                                                  kTilePartLengths,
                                                  kPacketLengthsMain,
                                                  kPacketLengthsTilePart,
                                                  kCorrespondingProfile,
                                                  kQuantization,
                                                  kComponentQuantization,
                                                  kRegionOfInterest,
                                                  kProgressionOrderChange,
                                                  kPackedHeadersMain,
                                                  kPackedHeadersTilePart,
                                                  kComponentRegistration,
                                                  kComment,
                                                  kComponentTransforms,
                                                  kComponentCollection,
                                                  kComponentTransformOrder,
                                                  kComponentBitDepth};
        return std::ranges::find(kKnown, marker) != kKnown.end();
    }

    /// The code-block style of a COD or COC segment whose length field is at the reader's position.
    bool HasHighThroughputBlocks(ByteReader segment, uint16_t marker) const {
        const size_t offset = marker == kCodingStyle ? kCodingStyleBlockStyle
                                                     : kComponentBlockStyle + (FComponents >= kManyComponents ? 1 : 0);
        if (!segment.Has(2 + offset + 1)) return false;
        segment.Skip(2 + offset);
        return (segment.U8() & kHighThroughputBlocks) != 0;
    }

    ByteReader FReader;
    size_t FComponents = 0;
    uint16_t FAt = 0;  ///< the marker at which the last header ended, if any
};

bool Uses(std::string_view codestream) {
    return CodestreamWalk(codestream).UsesHighThroughput();
}

/// The brand, or the first codestream box of a JP2 file.
bool UsedInFile(std::string_view file) {
    ByteReader reader(file);
    while (reader.Has(8)) {
        const size_t start = reader.Position();
        uint64_t length = reader.U32BE();
        const std::string_view type = reader.Take(4);
        if (length == 1 && reader.Has(8)) length = reader.UIntBE(8);
        const size_t headerSize = reader.Position() - start;
        if (length == 0 || length > file.size() - start) length = file.size() - start;
        if (length < headerSize) return false;
        const std::string_view content = file.substr(reader.Position(), length - headerSize);
        if (type == "ftyp" && content.starts_with(kBrand)) return true;
        if (type == "jp2c") return Uses(content);
        reader.Skip(content.size());
    }
    return false;
}

}  // namespace high_throughput

/// OpenJPEG gives a palette's colours the depth that the file declares, which some files belie.
void TakePaletteDepth(opj_image_t& image, const std::optional<PaletteDepth>& depth) {
    if (!depth) return;
    for (opj_image_comp_t& component : std::span(image.comps, image.numcomps)) {
        if (component.prec == static_cast<OPJ_UINT32>(depth->Declared)) component.prec = depth->Stored;
    }
}

void RefuseHighThroughput(std::string_view data, Jpeg2000Kind kind) {
    const bool uses = kind == Jpeg2000Kind::Jp2File ? high_throughput::UsedInFile(data) : high_throughput::Uses(data);
    if (uses) throw EJpeg2000Unsupported("High-throughput JPEG 2000 is not supported");
}

void RequireDecoded(bool decoded) {
    if (!decoded) throw EJpeg2000Error("JPEG 2000 image decoding failed");
}

/// OpenJPEG holds every sample in 32 bits.
void RequireWithinLimit(const opj_image_t& image) {
    const double pixels = static_cast<double>(image.x1 - image.x0) * (image.y1 - image.y0);
    if (pixels * image.numcomps * sizeof(OPJ_INT32) > kMaxImageBytes) throw ELimitError("The image is too large");
}

bool IsUsable(const opj_image_comp_t& component) {
    return component.data && component.w > 0 && component.h > 0 && component.dx > 0 && component.dy > 0 &&
           component.prec > 0 && component.prec <= kMaxPrecision;
}

/// Writes a component into one byte of every pixel.
void PlaceComponent(const opj_image_comp_t& component, const PixelRows& rows, int offset) {
    RequireDecoded(IsUsable(component));
    const int step = BitsPerPixel(rows.Layout) / 8;
    const int64_t maxValue = (int64_t{1} << component.prec) - 1;
    const int64_t shift = component.sgnd ? int64_t{1} << (component.prec - 1) : 0;
    std::vector<unsigned> columns(rows.Width);
    for (int x = 0; x < rows.Width; ++x) columns[x] = std::min(x / component.dx, component.w - 1);

    for (int y = 0; y < rows.Height; ++y) {
        const OPJ_INT32* samples = component.data + size_t{std::min(y / component.dy, component.h - 1)} * component.w;
        uint8_t* target = &rows.Row(y)[offset];
        for (size_t x = 0; x < columns.size(); ++x) {
            // A palette's entries, at least, may lie beyond the precision: a sample out of range would wrap round.
            const int64_t sample = std::clamp<int64_t>(samples[columns[x]] + shift, 0, maxValue);
            target[x * step] = static_cast<uint8_t>(maxValue == 255 ? sample : sample * 255 / maxValue);
        }
    }
}

/// OpenJPEG has put the colour components in the order of the file's channel definitions, and marked the opacity.
void PlaceColours(std::span<const opj_image_comp_t> components, const PixelRows& rows) {
    size_t nextColour = 0;
    for (const opj_image_comp_t& component : components) {
        const size_t channel = component.alpha ? kOpacityChannel : nextColour++;
        if (channel < components.size()) PlaceComponent(component, rows, kChannelOffsets[channel]);
    }
}

void ConvertYccToRgb(const PixelRows& rows) {
    const size_t step = BitsPerPixel(rows.Layout) / 8;
    const auto toByte = [](double value) { return ClampToByte(std::lrint(value)); };
    for (int y = 0; y < rows.Height; ++y) {
        const MutableByteSpan row = rows.Row(y);
        for (size_t i = 0; i < row.size(); i += step) {
            const int luminance = row[i + 2];
            const int blueChroma = row[i + 1] - 128;
            const int redChroma = row[i] - 128;
            row[i] = toByte(luminance + 1.772 * blueChroma);
            row[i + 1] = toByte(luminance - 0.34414 * blueChroma - 0.71414 * redChroma);
            row[i + 2] = toByte(luminance + 1.402 * redChroma);
        }
    }
}

Image ImageOf(const ConstPixelRows& rows) {
    const int count = BitsPerPixel(rows.Layout) / 8;
    const auto width = static_cast<OPJ_UINT32>(rows.Width);
    const auto height = static_cast<OPJ_UINT32>(rows.Height);
    std::vector<opj_image_cmptparm_t> shapes(count, {.dx = 1, .dy = 1, .w = width, .h = height, .prec = 8});
    const OPJ_COLOR_SPACE space = count == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB;
    Image image(count > 0 ? opj_image_create(count, shapes.data(), space) : nullptr, opj_image_destroy);
    if (!image) throw EJpeg2000Error("Failed to create JPEG 2000 image struct for saving");

    image->x1 = width;
    image->y1 = height;
    for (int channel = 0; channel < count; ++channel) {
        image->comps[channel].alpha = channel == kOpacityChannel;
        OPJ_INT32* samples = image->comps[channel].data;
        for (int y = 0; y < rows.Height; ++y) {
            const ByteSpan row = rows.Row(y);
            for (size_t i = count == 1 ? 0 : kChannelOffsets[channel]; i < row.size(); i += count) *samples++ = row[i];
        }
    }
    return image;
}

/// The raw size over the size to aim at.
float CompressionRate(const opj_image_t& image, int quality) {
    constexpr int kPerfectQuality = 115;
    constexpr float kHeaderBytes = 550;
    constexpr float kBytesPerExtraComponent = 142;
    const auto samples = static_cast<float>(uint64_t{image.x1} * image.y1 * image.numcomps);
    const auto shortfall = static_cast<float>(quality == kPerfectQuality ? 1 : kPerfectQuality - quality);
    const float overhead = kHeaderBytes + kBytesPerExtraComponent * static_cast<float>(image.numcomps - 1);
    return samples / (samples * 100 / (shortfall * shortfall) + overhead);
}

opj_cparameters_t ParametersFor(const opj_image_t& image, const Jpeg2000EncodeOptions& options) {
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    // Each level halves the picture, and OpenJPEG refuses to halve it to nothing.
    parameters.numresolution = std::min<int>(kResolutionLevels, std::bit_width(std::min(image.x1, image.y1)));
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    parameters.tcp_rates[0] = options.Lossless ? 0 : CompressionRate(image, options.Quality);
    return parameters;
}

/// The content of a "cdef" box that declares the components to be the colours, in order.
std::string ColourChannelDefinitions(unsigned count) {
    constexpr int kColourChannel = 0;
    std::string content;
    AppendU16BE(content, count);
    for (unsigned i = 0; i < count; ++i) {
        AppendU16BE(content, i);
        AppendU16BE(content, kColourChannel);
        AppendU16BE(content, i + 1);
    }
    return content;
}

}  // namespace

Jpeg2000Kind Jpeg2000KindOf(std::string_view data) {
    if (data.size() < kJp2Signature.size()) return Jpeg2000Kind::None;
    if (data.starts_with(kJp2Signature)) return Jpeg2000Kind::Jp2File;
    return data.starts_with(kCodestreamSignature) ? Jpeg2000Kind::Codestream : Jpeg2000Kind::None;
}

struct Jpeg2000Decoder::Library {
    opj_image_t* Picture = nullptr;

    ~Library() { opj_image_destroy(Picture); }
};

Jpeg2000Decoder::Jpeg2000Decoder(std::string_view data, const Jpeg2000DecodeOptions& options)
    : FLibrary(std::make_unique<Library>()) {
    const Jpeg2000Kind kind = Jpeg2000KindOf(data);
    if (kind == Jpeg2000Kind::None) throw EJpeg2000Error("Unknown JPEG 2000 file type");
    RefuseHighThroughput(data, kind);

    ViewStream source(data);
    const CodecStream stream = Bind(source, Direction::Input);
    const Codec codec(opj_create_decompress(kind == Jpeg2000Kind::Jp2File ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K),
                      opj_destroy_codec);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (options.KeepIndices) parameters.flags |= OPJ_DPARAMETERS_IGNORE_PCLR_CMAP_CDEF_FLAG;
    RequireDecoded(opj_setup_decoder(codec.get(), &parameters) &&
                   opj_decoder_set_strict_mode(codec.get(), !options.AllowTruncated) &&
                   opj_read_header(stream.get(), codec.get(), &FLibrary->Picture));
    opj_image_t& image = *FLibrary->Picture;
    RequireWithinLimit(image);
    RequireDecoded(opj_decode(codec.get(), stream.get(), &image) && image.numcomps > 0);
    if (kind == Jpeg2000Kind::Jp2File && !options.KeepIndices) TakePaletteDepth(image, ReadJP2PaletteStoredDepth(data));

    FConsumed = std::min<size_t>(source.Position(), data.size());
    FInfo.Width = static_cast<int>(image.x1 - image.x0);
    FInfo.Height = static_cast<int>(image.y1 - image.y0);
    FInfo.Components = static_cast<int>(image.numcomps);
    FInfo.Precision = static_cast<int>(image.comps[0].prec);
    if (image.numcomps == 3) FInfo.Layout = PixelLayout::Bgr24;
    if (image.numcomps == 4) FInfo.Layout = PixelLayout::Bgra32;
}

Jpeg2000Decoder::~Jpeg2000Decoder() = default;

void Jpeg2000Decoder::Decode(const PixelRows& rows) const {
    RequireSize(rows, FInfo.Width, FInfo.Height);
    RequireDecoded(BitsPerPixel(rows.Layout) == BitsPerPixel(FInfo.Layout));
    const opj_image_t& image = *FLibrary->Picture;
    if (rows.Layout == PixelLayout::Bits8 || rows.Layout == PixelLayout::Cmyk32) {
        for (int i = 0; i < BitsPerPixel(rows.Layout) / 8; ++i) PlaceComponent(image.comps[i], rows, i);
        return;
    }
    PlaceColours({image.comps, image.numcomps}, rows);
    if (image.color_space == OPJ_CLRSPC_SYCC) ConvertYccToRgb(rows);
}

std::string EncodeJpeg2000(const ConstPixelRows& rows, const Jpeg2000EncodeOptions& options) {
    const Image image = ImageOf(rows);
    opj_cparameters_t parameters = ParametersFor(*image, options);
    MemoryStream target;
    const CodecStream stream = Bind(target, Direction::Output);
    const Codec codec(opj_create_compress(OPJ_CODEC_JP2), opj_destroy_codec);
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()) ||
        !opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get())) {
        throw EJpeg2000Error("JPEG 2000 image encoding failed");
    }
    std::string file = target.TakeData();
    // OpenJPEG defines the channels itself only when one of them is an opacity.
    AddJP2HeaderBox(file, "cdef", ColourChannelDefinitions(image->numcomps));
    return file;
}

}  // namespace quorio::codecs
