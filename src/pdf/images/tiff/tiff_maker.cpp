/*
 * Builds little-endian TIFF files in memory around strip data that is coded already. FileBuilder
 * keeps two strings: the file, which takes the strip and other values too long for an entry, and
 * the directory entries, which are held back until Finish. Nothing sorts the entries, so both
 * writers must add them in tag order. The file starts with a gap of zeros, into which Finish
 * writes the header and, where room was left, the directory.
 */
#include "pdf/images/tiff/tiff_maker.h"

#include <algorithm>

#include "base/numbers.h"
#include "codecs/tiff.h"
#include "pdf/images/bit_order.h"

namespace quorio::pdf {
namespace {

using enum TTIFFCompression;
using codecs::TiffCompression;

/// A little-endian file that grows at its end, and the entries of its one directory, which must come in tag order.
class FileBuilder {
public:
    explicit FileBuilder(size_t dataStart) : FFile(dataStart, '\0') {}

    size_t Size() const { return FFile.size(); }
    void Align(size_t multiple) { FFile.resize(CeilDiv(Size(), multiple) * multiple); }

    /// Gives the offset of the data.
    uint32_t Append(std::string_view data) {
        const auto offset = Narrow<uint32_t>(Size());
        FFile += data;
        return offset;
    }

    // Appends the 12 bytes of one entry: tag, type, count and value. A value of up to four bytes
    // stands in the last field itself; a longer one goes into the file, and the field holds its
    // offset.
    void AddEntry(TiffTag tag, TiffType type, size_t count, uint32_t value) {
        AppendU16LE(FEntries, static_cast<uint16_t>(tag));
        AppendU16LE(FEntries, static_cast<uint16_t>(type));
        AppendU32LE(FEntries, count);
        AppendU32LE(FEntries, value);
        ++FEntryCount;
    }
    void AddShort(TiffTag tag, int value) { AddEntry(tag, TiffType::Short, 1, static_cast<uint16_t>(value)); }
    void AddLong(TiffTag tag, int64_t value) { AddEntry(tag, TiffType::Long, 1, static_cast<uint32_t>(value)); }
    void AddCompression(TiffCompression code) { AddShort(TiffTag::Compression, static_cast<int>(code)); }

    void AddSize(int width, int height, int bitsPerSample) {
        AddLong(TiffTag::ImageWidth, width);
        AddLong(TiffTag::ImageLength, height);
        AddShort(TiffTag::BitsPerSample, bitsPerSample);
    }

    void AddStrip(std::string_view data, int samplesPerPixel, int rows) {
        AddLong(TiffTag::StripOffsets, Append(data));
        AddShort(TiffTag::SamplesPerPixel, samplesPerPixel);
        AddLong(TiffTag::RowsPerStrip, rows);
        AddLong(TiffTag::StripByteCounts, Narrow<uint32_t>(data.size()));
    }

    void AddResolution(int horizontal, int vertical) {
        AddWholeRational(TiffTag::XResolution, horizontal);
        AddWholeRational(TiffTag::YResolution, vertical);
    }

    /// Puts the directory at the end of the file, or into room that was left for it.
    std::string Finish(size_t directoryOffset) {
        std::string header = "II";
        AppendU16LE(header, kTiffMagic);
        AppendU32LE(header, Narrow<uint32_t>(directoryOffset));
        FFile.replace(0, header.size(), header);

        std::string directory;
        AppendU16LE(directory, FEntryCount);
        directory += FEntries;
        AppendU32LE(directory, 0);
        // At the end of the file, replace finds nothing to overwrite and appends. Anywhere else
        // the room must hold the whole directory: 2 bytes, 12 for each entry, and 4.
        FFile.replace(directoryOffset, directory.size(), directory);
        return std::move(FFile);
    }

private:
    // Stores the number as value over 1. These 8 bytes do not fit into the entry, so it gets their
    // offset.
    void AddWholeRational(TiffTag tag, int value) {
        std::string fraction;
        AppendU32LE(fraction, value);
        AppendU32LE(fraction, 1);
        AddEntry(tag, TiffType::Rational, 1, Append(fraction));
    }

    std::string FFile;
    std::string FEntries;
    int FEntryCount = 0;
};

}  // namespace

std::string TPDFTIFFMaker::WriteTIFFToString() const {
    constexpr size_t kDataStart = 128;
    constexpr size_t kBlockSize = 32;
    const bool hasResolution = HorizontalDPI > 0 && VerticalDPI > 0;

    FileBuilder file(kDataStart);
    file.AddSize(Width, Height, 1);
    if (Compression == ttCCITT4) file.AddCompression(TiffCompression::Group4);
    if (Compression == ttComp) file.AddCompression(TiffCompression::Lzw);
    if (IsGroup3(Compression)) file.AddCompression(TiffCompression::Group3);
    file.AddShort(TiffTag::PhotometricInterpretation, Reversed ? 1 : 0);
    file.AddShort(TiffTag::FillOrder, kHighBitFirst);
    file.AddStrip(Source, 1, Height);
    file.Align(kBlockSize);
    if (hasResolution) file.AddResolution(HorizontalDPI, VerticalDPI);
    if (IsGroup3(Compression)) {
        file.AddLong(TiffTag::T4Options,
                     (EncodedByteAlign ? kT4ByteAligned : 0) | (Compression == ttCCITT32d ? kT4TwoDimensional : 0));
    }
    if (Compression == ttCCITT4) file.AddLong(TiffTag::T6Options, 0);
    if (hasResolution) file.AddShort(TiffTag::ResolutionUnit, kTiffInch);
    // A strip of 100 bytes ends at 228 and is padded to 256. Two resolutions take the size to 272,
    // these zeros to 304, and the alignment to 320, where the directory starts.
    file.Append(std::string(kBlockSize, '\0'));
    file.Align(kBlockSize);
    return file.Finish(file.Size());
}

void TPDFTIFFMaker::WriteTIFFToStream(Stream& stream) const {
    stream.Seek(0);
    stream.Write(WriteTIFFToString());
}

std::string MakeGroup4TIFF(const TTIFFPage& page) {
    constexpr size_t kDirectoryOffset = 12;
    // The 13 entries written below need 2 + 13 * 12 + 4 = 162 bytes. A directory beyond 176 would
    // overwrite the strip, which starts at 188.
    constexpr size_t kDirectoryRoom = 176;
    constexpr size_t kBlockSize = 4;
    constexpr int kDpi = 96;
    const std::string software = "Quorvale PDF Library";

    FileBuilder file(kDirectoryOffset + kDirectoryRoom);
    file.AddSize(page.Width, page.Height, page.BitsPerSample);
    file.AddCompression(TiffCompression::Group4);
    file.AddShort(TiffTag::PhotometricInterpretation, 0);
    // StripData puts the high bit first, which readers assume when there is no FillOrder entry. A
    // page without strips gives a strip of 0 bytes.
    file.AddStrip(page.Strips.empty() ? std::string() : page.StripData(0), page.SamplesPerPixel, page.RowsPerStrip);
    file.Align(kBlockSize);
    const uint32_t softwareOffset = file.Append(software + '\0');
    file.Align(kBlockSize);
    file.AddResolution(kDpi, kDpi);
    file.AddShort(TiffTag::ResolutionUnit, kTiffInch);
    file.AddEntry(TiffTag::Software, TiffType::Ascii, software.size(), softwareOffset);
    return file.Finish(kDirectoryOffset);
}

std::string MakeWhiteRow(int width) {
    // Width 8 gives two bytes, and a width of 0 or less still gives one. In Group 4 a single set
    // bit repeats the row above, and the row above the first counts as white.
    std::string row(std::max(width, 0) / 8 + 1, '\xFF');
    return row;
}

}  // namespace quorio::pdf
