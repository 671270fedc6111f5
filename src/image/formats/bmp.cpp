/*
 * Reads and writes BMP files by moving the image's own header, colour table and rows, with no
 * pixel conversion. A load takes one block from the start, works out from it where table and rows
 * lie, then seeks to the rows and fills a separate image that replaces the caller's at the very
 * end. The saves to a stream, a file and a buffer all put the same computed file header before the
 * packed bitmap.
 */
#include "image/formats/bmp.h"

#include <algorithm>
#include <cstdlib>

#include "base/byte_reader.h"
#include "base/files.h"
#include "base/numbers.h"
#include "platform/graphics/bmp_file.h"

namespace quorio {
namespace {

using platform::kBmpFileHeaderSize;
using platform::kBmpRowsOffsetField;
using platform::kBmpSignature;

/// Holds the file header, any info header in use (the longest has 124 bytes) and a full colour table.
constexpr size_t kHeadersReach = 4096;

/// Where the rows start in the file, and how many entries of the colour table lie before them.
struct FileLayout {
    uint64_t RowsOffset;
    size_t Colors;
};

// With a 40-byte info header and 8 bits, a full table ends at 14 + 40 + 256 * 4 = 1078. A stated
// offset of 118 with 16 colours used fits the short table, 14 + 40 + 16 * 4, and gives 16 entries;
// an offset of 0 fits neither and gives 1078. The count never exceeds `fullColors`, since a longer
// table that fits would have met the first test.
FileLayout LayoutOf(const BITMAPINFOHEADER& header, size_t fullColors, uint64_t statedOffset) {
    const auto endOfTable = [&](uint64_t colors) {
        return kBmpFileHeaderSize + header.biSize + colors * sizeof(RGBQUAD);
    };
    if (statedOffset >= endOfTable(fullColors)) return {statedOffset, fullColors};
    if (header.biClrUsed > 0 && statedOffset >= endOfTable(header.biClrUsed)) return {statedOffset, header.biClrUsed};
    return {endOfTable(fullColors), fullColors};  // some programs leave the offset 0
}

void ReadColorTable(TDIB& image, std::string_view entries) {
    const std::span<RGBQUAD> palette = image.Palette();
    // The entries may be fewer than the palette holds; those that the file lacks stay black.
    std::fill(palette.begin(), palette.end(), kBlack);
    std::copy(entries.begin(), entries.end(), reinterpret_cast<char*>(palette.data()));
}

void ReadTopDownRows(TDIB& image, Stream& stream) {
    const size_t rowSize = image.BytesPerLine();
    for (int y = 0; y < image.Height(); ++y) {
        // A read of nothing means that the stream has ended, and the remaining rows are left as
        // they are.
        if (stream.Read({image.Row(y), rowSize}) == 0) break;
    }
}

std::string FileHeaderOf(const TDIB& image) {
    const size_t packedSize = image.PackedBitmap().size();
    if (packedSize == 0) throw EQuorvaleException("The image is empty");
    std::string header(kBmpSignature);
    AppendU32LE(header, kBmpFileHeaderSize + packedSize);
    AppendU32LE(header, 0);
    // The rows come last in the packed bitmap, so their offset is all that precedes them: for 2 x
    // 2 pixels of 24 bits behind a 40-byte info header, 14 + 56 - 16 = 54.
    AppendU32LE(header, kBmpFileHeaderSize + packedSize - image.Bits().size());
    return header;
}

}  // namespace

void LoadBMPFromStream(TDIB& image, Stream& stream) {
    // Offsets in the file count from here, so a bitmap may lie in the middle of a stream.
    const int64_t start = stream.Position();
    const std::string headers = stream.ReadUpTo(kHeadersReach);
    if (headers.size() < kBmpFileHeaderSize || !headers.starts_with(kBmpSignature)) {
        throw EQuorvaleException("Invalid bitmap file !");
    }
    const ByteReader reader(headers);
    const BITMAPINFOHEADER header = CheckedHeader(AsBytes(reader.From(kBmpFileHeaderSize).Data()));

    // The height is widened before `abs`, because -2^31 has no positive `int` counterpart.
    TDIB loaded(header.biWidth, Narrow<int>(std::abs(int64_t{header.biHeight})),
                BitCountToPixelFormat(header.biBitCount));
    loaded.SetPelsPerMeter(header.biXPelsPerMeter, header.biYPelsPerMeter);
    const uint32_t statedOffset = reader.From(kBmpRowsOffsetField).U32LE();
    if (start + statedOffset > stream.Size()) throw EQuorvaleException("BMP error: the pixels lie outside the file !");
    const FileLayout layout = LayoutOf(header, loaded.Colors(), statedOffset);
    ReadColorTable(loaded,
                   reader.SubClipped(kBmpFileHeaderSize + header.biSize, layout.Colors * sizeof(RGBQUAD)).Data());

    // The block read for the headers usually reaches into the rows or past them, so the position
    // must be set anew.
    stream.Seek(start + static_cast<int64_t>(layout.RowsOffset));
    if (header.biHeight < 0) {
        ReadTopDownRows(loaded, stream);
    } else {
        stream.Read(loaded.Bits());
    }
    image = std::move(loaded);
}

void SaveBMPToStream(const TDIB& image, Stream& stream) {
    stream.Write(FileHeaderOf(image));
    stream.Write(image.PackedBitmap());
}

void SaveBMPToFile(const TDIB& image, const std::string& fileName) {
    ReplaceFile(fileName, [&](Stream& stream) { SaveBMPToStream(image, stream); });
}

int64_t SaveBMPToBuffer(const TDIB& image, MutableByteSpan buffer) {
    const std::string header = FileHeaderOf(image);
    const ByteSpan packed = image.PackedBitmap();
    const int64_t size = std::ssize(header) + std::ssize(packed);
    // An empty buffer only asks for the size, but an image without a bitmap has already thrown
    // above.
    if (buffer.empty()) return size;
    if (std::ssize(buffer) < size) throw ERangeError("The buffer is too small for the bitmap");
    std::copy(packed.begin(), packed.end(), std::copy(header.begin(), header.end(), buffer.begin()));
    return size;
}

}  // namespace quorio
