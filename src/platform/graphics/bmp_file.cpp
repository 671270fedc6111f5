/*
 * Decodes Windows BMP files into bitmaps and encodes bitmaps as uncompressed BMP files. Decoding
 * passes one reader through the header, the palette and then either plain rows or runs, so these
 * steps must keep their order. The new bitmap starts with zero bytes, which remain wherever the
 * picture data sets nothing.
 */
#include "platform/graphics/bmp_file.h"

#include <algorithm>
#include <array>
#include <bit>

#include "base/byte_reader.h"
#include "base/numbers.h"
#include "base/units.h"
#include "codecs/pixel_rows.h"

namespace quorio::platform {
namespace {

constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;

// The order gives the numbers stored in the file. Any other number survives the cast and is
// refused by HasKnownLayout.
enum class Coding : uint32_t { Plain, RunLength8, RunLength4, BitFields };

struct Header {
    size_t Size = 0;
    size_t RowsOffset = 0;
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int Bits = 0;
    Coding Compression = Coding::Plain;
    TBitmap::Resolution Dpi;
    size_t ColoursUsed = 0;
    // These defaults, five bits a channel, serve 16-bit pixels whose file brings no masks.
    std::array<uint32_t, 3> Masks{0x7C00, 0x03E0, 0x001F};  ///< red, green, blue

    // No bitmap format has 16 bits, so such pixels are taken apart as well, even without masks of
    // their own.
    bool HasFields() const { return Bits == 16 || Compression == Coding::BitFields; }
    // Rows are normally stored from the bottom up: of 10 rows, stored row 0 is picture row 9.
    int RowAt(int storedIndex) const { return TopDown ? storedIndex : Height - 1 - storedIndex; }
};

[[noreturn]] void Refuse() {
    throw codecs::ECodecError("The bitmap file is not valid");
}

void ReadInfoHeader(ByteReader& reader, Header& header) {
    header.Width = reader.S32LE();
    // In 64 bits, even the lowest 32-bit value can lose its sign without overflow.
    const int64_t height = reader.S32LE();
    header.Height = Narrow<int>(std::abs(height));
    header.TopDown = height < 0;
    reader.Skip(2);  // planes
    header.Bits = reader.U16LE();
    header.Compression = Coding{reader.U32LE()};
    reader.Skip(4);  // size of the rows
    // Braces evaluate from left to right, which keeps the two reads in file order; the masks below
    // rely on it too. The file counts pixels per metre: 3780 is about 96 dots per inch.
    header.Dpi = {reader.S32LE() / kInchesPerMetre, reader.S32LE() / kInchesPerMetre};
    header.ColoursUsed = reader.U32LE();
    reader.Skip(4);  // important colours
    if (header.Compression == Coding::BitFields) header.Masks = {reader.U32LE(), reader.U32LE(), reader.U32LE()};
}

bool HasKnownLayout(const Header& header) {
    const int bits = header.Bits;
    switch (header.Compression) {
        case Coding::Plain: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case Coding::RunLength8: return bits == 8;
        case Coding::RunLength4: return bits == 4;
        case Coding::BitFields: return bits == 16 || bits == 32;
    }
    return false;
}

/// Leaves the reader at the palette.
Header ReadHeader(ByteReader& reader) {
    if (reader.Take(kBmpSignature.size()) != kBmpSignature) Refuse();
    reader.Skip(8);  // file size, reserved
    Header header;
    header.RowsOffset = reader.U32LE();
    header.Size = reader.U32LE();
    if (header.Size == kCoreHeaderSize) {
        header.Width = reader.U16LE();
        header.Height = reader.U16LE();
        reader.Skip(2);  // planes
        header.Bits = reader.U16LE();
    } else if (header.Size >= kInfoHeaderSize) {
        ReadInfoHeader(reader, header);
    }
    // A header size that is neither 12 nor at least 40 has left the width at 0 and is refused
    // here.
    if (header.Width <= 0 || header.Height == 0 || !HasKnownLayout(header)) Refuse();
    // Masks after a 40-byte header end at byte 66, beyond the header's end at 54, and the palette
    // follows them. A longer header may contain the masks, and then its own end counts.
    reader.Seek(std::max(reader.Position(), kBmpFileHeaderSize + header.Size));
    return header;
}

void ReadPalette(ByteReader& reader, const Header& header, TBitmap& bitmap) {
    const size_t full = bitmap.Palette().size();
    // Formats without a palette have a full size of 0, so nothing is read for them.
    std::vector<Argb> colours(header.ColoursUsed == 0 ? full : std::min(header.ColoursUsed, full));
    for (Argb& colour : colours) {
        // Entries have three bytes after the short header, else four, with blue first. The fourth
        // byte is not an alpha and is replaced.
        colour = WithAlpha(static_cast<Argb>(reader.UIntLE(header.Size == kCoreHeaderSize ? 3 : 4)), kOpaque);
    }
    bitmap.SetPalette(colours);
}

// Stretches a field to 0 to 255 by its largest value: under mask 0x03E0, a field of 16 out of 31
// becomes 131. The 64-bit pixel leaves room for the product even when the mask is 32 bits wide.
uint8_t FieldOf(uint64_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

void ReadRows(ByteReader& reader, const Header& header, TBitmap& bitmap) {
    const size_t stride = (static_cast<size_t>(header.Width) * header.Bits + 31) / 32 * 4;
    const size_t pixelSize = header.Bits / 8;
    std::vector<Argb> colours;
    for (int index = 0; index < header.Height && !reader.AtEnd(); ++index) {
        // A reader of its own confines each row to its stride, so padding is passed over and a
        // short last row is accepted.
        ByteReader stored(reader.TakeUpTo(stride));
        if (!header.HasFields()) {
            const MutableByteSpan row = bitmap.ScanLine(header.RowAt(index));
            const ByteSpan bytes = AsBytes(stored.TakeUpTo(row.size()));
            std::copy(bytes.begin(), bytes.end(), row.begin());
            continue;
        }
        // Padding may be read as a pixel: three 16-bit pixels fill 6 of 8 bytes and yield four
        // colours. WriteColours drops the surplus.
        for (colours.clear(); stored.Has(pixelSize);) {
            const uint64_t pixel = stored.UIntLE(pixelSize);
            const auto [red, green, blue] = header.Masks;
            colours.push_back(MakeArgb(FieldOf(pixel, red), FieldOf(pixel, green), FieldOf(pixel, blue)));
        }
        bitmap.WriteColours(header.RowAt(index), colours);
    }
}

/// The data is pairs of a count and a value; a count of 0 makes the value a command.
void ReadRuns(ByteReader& reader, const Header& header, TBitmap& bitmap) {
    enum Command { EndOfRow, EndOfPicture, Jump };
    const int bits = header.Bits;
    int64_t x = 0;
    int row = 0;
    const auto put = [&](ByteSpan pixels, size_t index) {
        // Pixels beyond the right edge are dropped, so a run does not spill into the next row.
        if (x >= header.Width) return;
        const size_t bit = static_cast<size_t>(x++) * bits;
        // ORing is enough, because the position only moves forward over a bitmap that began as
        // zeros.
        bitmap.ScanLine(header.RowAt(row))[bit / 8] |=
            static_cast<uint8_t>(IndexAt(pixels, bits, index) << (8 - bits - bit % 8));
    };
    while (row < header.Height && reader.Has(2)) {
        const size_t count = reader.U8();
        const uint8_t value = reader.U8();
        if (count > 0) {
            // With 4 bits, the two halves of the value alternate: 0x3A repeated 5 times gives 3,
            // A, 3, A, 3.
            for (size_t i = 0; i < count; ++i) put({&value, 1}, i % (8 / bits));
        } else if (value == EndOfRow) {
            x = 0;
            ++row;
        } else if (value == EndOfPicture) {
            return;
        } else if (value == Jump) {
            x += reader.U8();
            row = CheckedAdd<int>(row, reader.U8());
        } else {
            // Values from 3 up announce that many literal pixels, padded to an even number of
            // bytes: 5 pixels of 4 bits occupy 4 bytes.
            const ByteSpan pixels = AsBytes(reader.Take(CeilDiv(value * bits, 16) * size_t{2}));
            for (size_t i = 0; i < value; ++i) put(pixels, i);
        }
    }
}

}  // namespace

TBitmap DecodeBmp(std::string_view file) {
    ByteReader reader(file);
    const Header header = ReadHeader(reader);
    TBitmap bitmap(header.Width, header.Height,
                   header.Bits == 16 ? BitmapFormat::pf24bit : static_cast<BitmapFormat>(header.Bits));
    bitmap.SetDpi(header.Dpi);
    ReadPalette(reader, header, bitmap);
    // An offset that does not point beyond the header is ignored, and the rows are taken to follow
    // the palette directly.
    if (header.RowsOffset > kBmpFileHeaderSize + header.Size) reader.Seek(header.RowsOffset);
    const bool hasRuns = header.Compression == Coding::RunLength8 || header.Compression == Coding::RunLength4;
    (hasRuns ? ReadRuns : ReadRows)(reader, header, bitmap);
    return bitmap;
}

std::string EncodeBmp(const TBitmap& bitmap) {
    // A palette entry takes four bytes in memory and in the file alike, so its size in bytes
    // serves for both.
    const size_t rowsOffset = kBmpFileHeaderSize + kInfoHeaderSize + bitmap.Palette().size_bytes();
    const size_t rowsSize = bitmap.Bytes().size();
    std::string file(kBmpSignature);
    file.reserve(rowsOffset + rowsSize);
    AppendU32LE(file, rowsOffset + rowsSize);
    AppendU32LE(file, 0);  // reserved
    AppendU32LE(file, rowsOffset);

    AppendU32LE(file, kInfoHeaderSize);
    AppendU32LE(file, bitmap.Width());
    AppendU32LE(file, bitmap.Height());
    AppendU16LE(file, 1);  // planes
    AppendU16LE(file, bitmap.BitsPerPixel());
    AppendU32LE(file, static_cast<uint32_t>(Coding::Plain));
    AppendU32LE(file, rowsSize);
    AppendU32LE(file, RoundSaturated(bitmap.Dpi().X * kInchesPerMetre));
    AppendU32LE(file, RoundSaturated(bitmap.Dpi().Y * kInchesPerMetre));
    AppendU32LE(file, bitmap.Palette().size());
    AppendU32LE(file, 0);  // important colours

    for (const Argb colour : bitmap.Palette()) AppendU32LE(file, WithAlpha(colour, 0));
    // The positive height written above promises rows from the bottom up.
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        file.append(AsText(bitmap.ScanLine(y))).append(bitmap.Stride() - bitmap.RowBytes(), '\0');
    }
    return file;
}

}  // namespace quorio::platform
