/*
 * Recognises image files by their first bytes, counts the pages they offer, and reads a JPEG's
 * size, component count and density from its segments without decoding pixels. Detection tests one
 * signature after another on a short header. Page counting builds on it: it picks the reader that
 * suits the detected type and asks that reader for a usable size or page count. For JPEG, one loop
 * walks the segments in file order and fills a single result, so density segments count only if
 * they precede the frame header that ends the walk.
 */
#include "pdf/images/image_type.h"

#include "base/byte_reader.h"
#include "pdf/images/png/png_reader.h"
#include "pdf/images/png/png_writer.h"
#include "pdf/images/tiff/tiff_reader.h"
#include "platform/graphics/bmp_file.h"

namespace quorio::pdf {
namespace {

using namespace std::string_view_literals;
using enum TPDFImageType;

/// The longest of the headers that are looked at.
constexpr size_t kEmfHeaderSize = 108;

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kJfifMarker = 0xE0;
constexpr uint8_t kExifMarker = 0xE1;
// The length field counts its own two bytes, so a segment with length 16 carries 14 bytes of
// content.
constexpr size_t kSegmentLengthSize = 2;

// The reader is passed by value, so the caller's position does not move. XOR over all eleven
// words, the stored checksum included, gives 0 exactly when that checksum matches the other ten.
bool IsPlaceableWmf(ByteReader header) {
    constexpr size_t kWords = 11;  // the last is the checksum of the others
    if (!header.Has(2 * kWords) || !header.Data().starts_with("\xD7\xCD\xC6\x9A")) return false;
    unsigned checksum = 0;
    for (size_t i = 0; i < kWords; ++i) checksum ^= header.U16LE();
    return checksum == 0;
}

bool IsEmf(ByteReader header) {
    constexpr size_t kSignatureOffset = 40;
    return header.Has(kEmfHeaderSize) && header.U32LE() == 1 && header.From(kSignatureOffset).Take(4) == " EMF";
}

bool IsBmp(ByteReader header) {
    constexpr size_t kHeaderSize = 14;
    constexpr size_t kReservedOffset = 6;
    return header.Has(kHeaderSize) && header.Take(2) == "BM" && header.From(kReservedOffset).U32LE() == 0;
}

// Runs the full decoder and drops the picture; an exception is the sign of a damaged file.
bool LoadsAsBmp(std::string_view file) {
    try {
        platform::DecodeBmp(file);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

/// Fill bytes, the marker for temporary use and the restart markers have no segment.
bool StandsAlone(uint8_t marker) {
    return marker == kMarkerPrefix || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Stops at 0xC3 because 0xC4 introduces Huffman tables, whose content must not be read as a size.
bool StartsFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xC3;
}

void ReadFrameHeader(ByteReader& reader, TJPEGInfo& info) {
    constexpr size_t kFieldsSize = 5;
    reader.Skip(kSegmentLengthSize + 1);  // and the precision
    ByteReader fields(reader.Take(kFieldsSize));
    // JPEG stores the height before the width, so these two reads must keep their order.
    info.Height = fields.U16BE();
    info.Width = fields.U16BE();
    info.Components = fields.U8();
}

void ReadJfif(ByteReader segment, TJPEGInfo& info) {
    constexpr size_t kUnitsOffset = 7;
    constexpr size_t kFieldsSize = 5;
    // The `sv` suffix keeps the closing zero in the comparison; as a plain literal the text would
    // end before it.
    if (!segment.Data().starts_with("JFIF\0"sv) || !segment.Has(kUnitsOffset + kFieldsSize)) return;
    segment.Seek(kUnitsOffset);
    info.Units = segment.U8();
    info.XDensity = segment.U16BE();
    info.YDensity = segment.U16BE();
}

/// The segment is a TIFF file without pixels. It counts only where JFIF has named no unit.
void ReadExif(ByteReader segment, TJPEGInfo& info) {
    constexpr size_t kTiffOffset = 6;
    if (info.Units != 0 || !segment.Data().starts_with("Exif\0"sv) || !segment.Has(kTiffOffset)) return;
    TPDFTIFF tiff;
    tiff.LoadFromString(segment.From(kTiffOffset).Data(), 0);
    info.Units = 1;
    info.XDensity = tiff.GetPageInfo(1).XRes;
    info.YDensity = tiff.GetPageInfo(1).YRes;
}

/// The reader stands behind the first byte of a marker.
void ReadSegments(ByteReader reader, TJPEGInfo& info) {
    while (true) {
        const uint8_t marker = reader.U8();
        // After a restart marker the next byte read is the prefix of the following marker. It
        // passes here as a fill byte, and the turn after that reads the marker proper.
        if (StandsAlone(marker)) continue;
        if (StartsFrame(marker)) return ReadFrameHeader(reader, info);
        const size_t length = reader.U16BE();
        // A smaller value cannot even cover the length field, and the subtraction below would wrap
        // round to a huge size.
        if (length < kSegmentLengthSize) return;
        const ByteReader segment(reader.TakeUpTo(length - kSegmentLengthSize));
        if (marker == kJfifMarker) ReadJfif(segment, info);
        if (marker == kExifMarker) ReadExif(segment, info);
        if (reader.U8() != kMarkerPrefix) return;
    }
}

}  // namespace

TPDFImageType DetectImageType(std::string_view file) {
    const ByteReader header(file);
    if (IsPlaceableWmf(header)) return itWMF;
    if (IsEmf(header)) return itEMF;
    if (IsBmp(header)) return itBMP;
    if (file.starts_with("\xFF\xD8")) return itJPEG;
    if (file.starts_with("MM") || file.starts_with("II")) return itTIFF;
    if (file.starts_with(kPngSignature)) return itPNG;
    return file.starts_with("GIF87a") || file.starts_with("GIF89a") ? itGIF : itUnknown;
}

// Callers rely on the second rewind: they go on to read the whole file from the same stream.
TPDFImageType DetectImageType(Stream& stream) {
    stream.Seek(0);
    const std::string header = stream.ReadUpTo(kEmfHeaderSize);
    stream.Seek(0);
    return DetectImageType(header);
}

int CountImagePages(Stream& stream) {
    switch (DetectImageType(stream)) {
        case itGIF: return 1;
        case itJPEG: return ReadJPEGInfo(stream.ReadToEnd()).HasFrame() ? 1 : 0;
        case itBMP: return LoadsAsBmp(stream.ReadToEnd()) ? 1 : 0;
        case itTIFF: {
            TPDFTIFF tiff;
            tiff.LoadFromStream(stream, TPDFTIFF::kAllPages);
            return tiff.PageCount();
        }
        case itPNG: {
            // Only the size is wanted, so the pixel data is not read.
            TPNGReader png({.SkipImageData = true});
            png.LoadFromStream(stream);
            return png.Width() != 0 && png.Height() != 0 ? 1 : 0;
        }
        default: return 0;
    }
}

TJPEGInfo ReadJPEGInfo(std::string_view file) {
    constexpr std::string_view kStart = "\xFF\xD8\xFF";
    TJPEGInfo info;
    try {
        // Skipping three bytes puts the reader on the code of the first marker, as `ReadSegments`
        // expects. `info` is filled in place, so what was read before the data broke off survives
        // the exception.
        if (file.starts_with(kStart)) ReadSegments(ByteReader(file).From(kStart.size()), info);
    } catch (const EReadError&) {
        // The file ends before its frame header.
    }
    return info;
}

}  // namespace quorio::pdf
