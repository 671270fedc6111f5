/*
 * Walks the boxes of a JP2 file to read palette depths and resolution from its `jp2h` header box,
 * and to add boxes to it. Lookups run over the file first and then over the content of the box
 * found, and they return views into the caller's data. An absent box gives an empty result, while
 * a resolution box that is too short throws. Writing builds the innermost box first, wraps it
 * outwards and then replaces the header box as a whole.
 */
#include "codecs/jp2_boxes.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/units.h"

namespace quorio::codecs {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kLongHeaderSize = 16;
constexpr uint64_t kLongLengthFollows = 1;
constexpr size_t kResolutionSize = 10;

/// The next box's type and as much of its content as the data holds.
struct Box {
    std::string_view Type;
    size_t Start = 0;
    std::string_view Content;
};

std::optional<Box> NextBox(ByteReader& reader) {
    const size_t start = reader.Position();
    const std::optional<JP2BoxHeader> header = ReadJP2BoxHeader(reader);
    if (!header) return std::nullopt;
    return Box{header->Type, start, reader.TakeUpTo(header->ContentSize)};
}

// Leaves the reader just behind the box found, which `AddJP2HeaderBox` needs to tell where it
// ends. Boxes inside other boxes are stepped over, not searched.
std::optional<Box> FindBox(ByteReader& reader, std::string_view type) {
    std::optional<Box> box = NextBox(reader);
    while (box && box->Type != type) box = NextBox(reader);
    return box;
}

std::optional<Box> FindBox(std::string_view boxes, std::string_view type) {
    ByteReader reader(boxes);
    return FindBox(reader, type);
}

std::string MakeBox(std::string_view type, std::string_view content) {
    std::string box;
    WriteJP2BoxHeader(box, type, content.size());
    return box.append(content);
}

/// Pixels per metre, as the boxes spell them.
struct Density {
    int64_t Numerator = 0;
    int Denominator = 2;
    int Exponent = 1;

    double PerMetre() const { return std::pow(10.0, Exponent) * static_cast<double>(Numerator) / Denominator; }
    // A denominator of zero or a density too large for an int gives 0. A numerator of 2362 over 2
    // with exponent 1 is 11810 per metre, which rounds to 300 dpi.
    int ToDpi() const { return Denominator != 0 && PerMetre() <= INT32_MAX ? Round(PerMetre() / kInchesPerMetre) : 0; }
};

// Raises the exponent until the numerator fits its 16 bits. 300 dpi over a denominator of 2 is
// about 23622, so exponent 1 gives 2362; 10000 dpi would give 78740 there and so takes exponent 2
// and 7874. Negative values count as 0.
Density DensityOf(int dpi) {
    for (Density density;; ++density.Exponent) {
        const double scaled = std::max(dpi, 0) * kInchesPerMetre * density.Denominator;
        density.Numerator = Round64(scaled / std::pow(10.0, density.Exponent));
        if (density.Numerator <= UINT16_MAX) return density;
    }
}

Dpi ParseResolution(std::string_view content) {
    if (content.size() < kResolutionSize) throw ECodecError("No enough data in RESC box !");
    ByteReader reader(content);
    // Both fractions come before both exponents, the vertical one first each time, whereas `Dpi`
    // takes the horizontal value first.
    Density vertical{reader.U16BE(), reader.U16BE()};
    Density horizontal{reader.U16BE(), reader.U16BE()};
    // The exponents are signed bytes: a density may be given in units below one per metre.
    vertical.Exponent = reader.S8();    // NOLINT(bugprone-signed-char-misuse)
    horizontal.Exponent = reader.S8();  // NOLINT(bugprone-signed-char-misuse)
    return {horizontal.ToDpi(), vertical.ToDpi()};
}

}  // namespace

std::optional<JP2BoxHeader> ReadJP2BoxHeader(ByteReader& reader) {
    if (!reader.Has(kHeaderSize)) return std::nullopt;
    uint64_t length = reader.U32BE();
    JP2BoxHeader header{reader.Take(4), kHeaderSize};
    // The real length then follows the type in eight bytes, and the header grows to 16: a long
    // length of 100 leaves 84 bytes of content.
    if (length == kLongLengthFollows) {
        if (!reader.Has(sizeof length)) return std::nullopt;
        length = reader.UIntBE(sizeof length);
        header.HeaderSize = kLongHeaderSize;
    }
    // The length counts the header too, so a smaller one would wrap around in the subtraction
    // below.
    if (length < header.HeaderSize) return std::nullopt;
    header.ContentSize = length - header.HeaderSize;
    return header;
}

void WriteJP2BoxHeader(std::string& data, std::string_view type, uint64_t contentSize) {
    // Only the short form of the header is written, so header and content together must fit 32
    // bits. The check comes first, so that `data` is unchanged when it throws.
    if (contentSize > UINT32_MAX - kHeaderSize) throw ECodecError("Unmanaged JPEG2000 box data size !");
    AppendU32BE(data, contentSize + kHeaderSize);
    data += type;
}

void AddJP2HeaderBox(std::string& file, std::string_view type, std::string_view content) {
    ByteReader reader(file);
    const std::optional<Box> header = FindBox(reader, "jp2h");
    // A box of this type that is already in the header stays as it is, and a file without a header
    // box is left alone.
    if (!header || FindBox(header->Content, type)) return;
    // The content is a view into `file`, so the new box must be complete before the file is
    // changed.
    const std::string grown = MakeBox("jp2h", std::string(header->Content) + MakeBox(type, content));
    file.replace(header->Start, reader.Position() - header->Start, grown);
}

std::vector<int> ReadJP2PaletteDepths(std::string_view file) {
    constexpr uint8_t kSigned = 0x80;
    const std::optional<Box> header = FindBox(file, "jp2h");
    const std::optional<Box> palette = header ? FindBox(header->Content, "pclr") : std::nullopt;
    if (!palette) return {};
    ByteReader reader(palette->Content);
    if (!reader.Has(3)) return {};
    const size_t entries = reader.U16BE();
    const size_t columns = reader.U8();
    if (!reader.Has(columns)) return {};
    std::vector<int> depths;
    std::vector<size_t> sizes;
    std::vector<bool> isSigned;
    for (const uint8_t depth : AsBytes(reader.Take(columns))) {
        constexpr int kDeepest = 32;
        if ((depth & ~kSigned) >= kDeepest) return {};
        // The low seven bits hold the depth less one: a byte of 0x87 means signed values of 8
        // bits, each stored in one byte.
        depths.push_back((depth & ~kSigned) + 1);
        sizes.push_back((depths.back() + 7) / 8);
        isSigned.push_back((depth & kSigned) != 0);
    }
    std::vector<uint64_t> largest(columns);
    for (size_t entry = 0; entry < entries; ++entry) {
        for (size_t column = 0; column < columns; ++column) {
            // Where the entries are cut off, the declared depths stand, without the widening
            // below.
            if (!reader.Has(sizes[column])) return depths;
            largest[column] = std::max(largest[column], reader.UIntBE(sizes[column]));
        }
    }
    for (size_t column = 0; column < columns; ++column) {
        // Unsigned entries that overflow their declared depth widen it to the whole bytes they are
        // stored in: a 4-bit column with an entry of 200 becomes 8 bits deep, as 200 >> 4 is not
        // zero.
        const bool beyond = depths[column] < 64 && largest[column] >> depths[column] != 0;
        if (beyond && !isSigned[column]) depths[column] = static_cast<int>(8 * sizes[column]);
    }
    return depths;
}

Dpi ReadJP2Resolution(std::string_view file) {
    const std::optional<Box> header = FindBox(file, "jp2h");
    const std::optional<Box> resolutions = header ? FindBox(header->Content, "res ") : std::nullopt;
    if (!resolutions) return {};

    Dpi resolution;
    ByteReader reader(resolutions->Content);
    while (const std::optional<Box> box = NextBox(reader)) {
        // A `resc` box wins over a `resd` box in either order; without one, the last `resd` box
        // counts.
        if (box->Type == "resc") return ParseResolution(box->Content);
        if (box->Type == "resd") resolution = ParseResolution(box->Content);
    }
    return resolution;
}

void WriteJP2Resolution(std::string& file, Dpi resolution) {
    const Density vertical = DensityOf(resolution.Y);
    const Density horizontal = DensityOf(resolution.X);
    std::string content;
    for (const Density& density : {vertical, horizontal}) {
        // `DensityOf` has made sure that the numerator fits 16 bits.
        AppendU16BE(content, density.Numerator);
        AppendU16BE(content, density.Denominator);
    }
    AppendU8(content, vertical.Exponent);
    AppendU8(content, horizontal.Exponent);
    // The 10 bytes become 18 as a `resc` box and 26 inside `res `, by which the header box grows.
    AddJP2HeaderBox(file, "res ", MakeBox("resc", content));
}

}  // namespace quorio::codecs
