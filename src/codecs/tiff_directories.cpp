/*
 * Follows a TIFF file's linked directories through a small read-ahead buffer and counts them,
 * giving up at the first doubt instead of guessing. Control runs from CountPlainDirectories to
 * Walk, which reads the header, then copies each directory's entries out of the BufferedFile and
 * hands them to a new PlainDirectory. That object shares the same buffer and may refill it, so
 * whatever Walk still needs has to be copied out beforehand. An empty result stands for every kind
 * of doubt alike, a thrown stream error included.
 */
#include "codecs/tiff_directories.h"

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <vector>

#include "base/errors.h"
#include "base/walk_guard.h"

namespace quorio::codecs {
namespace {

/// Directories lie far apart in a file of many pages, so each is read with what follows it, and no more.
constexpr size_t kBlock = 4096;
/// libtiff takes more entries for the sign of an offset that leads into something else.
constexpr size_t kMostEntries = 4096;
// Two bytes of tag, two of type, four of count and four of value or offset.
constexpr size_t kEntrySize = 12;
constexpr int kMostDirectories = 65535;
// A page that needs more strips than this is left to libtiff, even if its counts agree.
constexpr uint64_t kMostStrips = uint64_t{1} << 20;

/// A stretch of the file at a time, read through the stream.
class BufferedFile {
public:
    // An origin beyond the end of the stream gives a size of 0, not a negative one that the cast
    // would turn into a huge bound.
    BufferedFile(Stream& stream, int64_t origin)
        : FStream(stream),
          FOrigin(origin),
          FSize(static_cast<uint64_t>(std::max<int64_t>(stream.Size() - origin, 0))) {}

    // Subtracting after the first test avoids a sum that could wrap. With a size of 100, offset 90
    // and count 20, 20 is compared with the 10 bytes left and refused.
    bool Contains(uint64_t offset, uint64_t count) const { return offset <= FSize && count <= FSize - offset; }

    /// The `count` bytes at `offset`, or nothing when the file ends before them; valid until the next call.
    std::optional<ByteSpan> At(uint64_t offset, size_t count) {
        if (!Contains(offset, count)) return std::nullopt;
        // The sum cannot wrap here, since Contains has passed. At first the buffer is empty, so
        // any non-empty request loads it.
        if (offset < FStart || offset + count > FStart + FBytes.size()) {
            FStart = offset;
            // The block is cut at the end of the file, as ReadExactly has to fill it. It still
            // never falls below `count`, because Contains has shown that this many bytes remain.
            FBytes.resize(std::min<uint64_t>(std::max(count, kBlock), FSize - offset));
            FStream.Seek(FOrigin + static_cast<int64_t>(offset));
            FStream.ReadExactly(FBytes);
        }
        return ByteSpan(FBytes).subspan(offset - FStart, count);
    }

private:
    Stream& FStream;
    int64_t FOrigin;
    uint64_t FSize;
    uint64_t FStart = 0;
    std::vector<uint8_t> FBytes;
};

// Decodes numbers byte by byte, so neither the host's own order nor the alignment of the data
// matters.
struct ByteOrder {
    bool BigEndian = false;

    uint16_t Short(const uint8_t* bytes) const {
        return static_cast<uint16_t>(BigEndian ? bytes[0] << 8 | bytes[1] : bytes[1] << 8 | bytes[0]);
    }
    // The bytes 08 00 00 00 in a little-endian file have their high half at offset 2, which is 0,
    // and their low half at offset 0, which is 8. A big-endian file swaps the halves as well as
    // the bytes within them.
    uint32_t Long(const uint8_t* bytes) const {
        const uint32_t high = Short(bytes + (BigEndian ? 0 : 2));
        const uint32_t low = Short(bytes + (BigEndian ? 2 : 0));
        return high << 16 | low;
    }
};

// The numbers also serve as indices into the size table of BytesOf.
enum FieldType : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

struct Entry {
    uint16_t Tag = 0;
    uint16_t Type = 0;
    uint32_t Count = 0;
    std::array<uint8_t, 4> Value{};  ///< the values themselves when they fit, else their offset
};

// Yields 0 for an empty entry and for a type outside the table, and Holds refuses both. Three
// SHORTs take 6 bytes, so they lie elsewhere in the file; two take 4 and fit in the entry. The
// 64-bit product cannot overflow with a 32-bit count.
uint64_t BytesOf(const Entry& entry) {
    const std::array<uint64_t, 6> sizes{0, 1, 1, 2, 4, 8};
    return entry.Type < sizes.size() ? sizes[entry.Type] * entry.Count : 0;
}

/// What libtiff needs to see in a directory to read it for sure, of the tags that plain pages carry. Any other tag,
/// type or value leaves the directory to libtiff.
class PlainDirectory {
public:
    // Each object judges one directory: the fields gather what its entries say and are never
    // reset.
    PlainDirectory(BufferedFile& file, ByteOrder order) : FFile(file), FOrder(order) {}

    bool Holds(const std::vector<Entry>& entries) {
        int previous = -1;
        for (const Entry& entry : entries) {
            const uint64_t bytes = BytesOf(entry);
            // Tags must strictly ascend, so a duplicate is refused too and no field is set twice.
            if (entry.Tag <= previous || bytes == 0) return false;
            if (bytes > entry.Value.size() && !FFile.Contains(FOrder.Long(entry.Value.data()), bytes)) return false;
            if (!Takes(entry)) return false;
            previous = entry.Tag;
        }
        return IsComplete();
    }

private:
    /// The value of a tag of one SHORT, or of one SHORT or LONG.
    std::optional<uint32_t> Single(const Entry& entry, bool orLong = false) const {
        // A SHORT sits in the first two of the four value bytes in either byte order, so it is
        // decoded from the start of the value, not as part of a LONG.
        if (entry.Count != 1) return std::nullopt;
        if (entry.Type == kShort) return FOrder.Short(entry.Value.data());
        if (entry.Type == kLong && orLong) return FOrder.Long(entry.Value.data());
        return std::nullopt;
    }

    bool Is(const Entry& entry, uint16_t type, uint32_t count) const {
        return entry.Type == type && entry.Count == count;
    }

    bool OneOf(const Entry& entry, std::initializer_list<uint32_t> values) const {
        const auto value = Single(entry);
        return value && std::find(values.begin(), values.end(), *value) != values.end();
    }

    bool Positive(const Entry& entry, std::optional<uint32_t>& value) const {
        value = Single(entry, true);
        return value && *value > 0;
    }

    // Judges an entry on its own and notes what has to agree with other tags. Those relations wait
    // for IsComplete, since the entries come in tag order: the depths, for one, arrive before the
    // number of samples.
    bool Takes(const Entry& entry) {
        switch (entry.Tag) {
            case TIFFTAG_SUBFILETYPE: return Is(entry, kLong, 1);
            case TIFFTAG_OSUBFILETYPE: return Is(entry, kShort, 1);
            case TIFFTAG_IMAGEWIDTH: return Positive(entry, FWidth);
            case TIFFTAG_IMAGELENGTH: return Positive(entry, FLength);
            case TIFFTAG_BITSPERSAMPLE: return TakeBits(entry);
            case TIFFTAG_COMPRESSION:
                return OneOf(entry, {COMPRESSION_NONE, COMPRESSION_CCITTRLE, COMPRESSION_CCITTFAX3,
                                     COMPRESSION_CCITTFAX4, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE,
                                     COMPRESSION_CCITTRLEW, COMPRESSION_PACKBITS, COMPRESSION_DEFLATE});
            case TIFFTAG_PHOTOMETRIC:
                FPhotometric = Single(entry);
                return OneOf(entry, {PHOTOMETRIC_MINISWHITE, PHOTOMETRIC_MINISBLACK, PHOTOMETRIC_RGB,
                                     PHOTOMETRIC_PALETTE, PHOTOMETRIC_SEPARATED});
            case TIFFTAG_FILLORDER: return OneOf(entry, {FILLORDER_MSB2LSB, FILLORDER_LSB2MSB});
            case TIFFTAG_DOCUMENTNAME:
            case TIFFTAG_IMAGEDESCRIPTION:
            case TIFFTAG_MAKE:
            case TIFFTAG_MODEL:
            case TIFFTAG_PAGENAME:
            case TIFFTAG_SOFTWARE:
            case TIFFTAG_DATETIME:
            case TIFFTAG_ARTIST:
            case TIFFTAG_HOSTCOMPUTER: return entry.Type == kAscii;
            // Only the number of values is kept. Holds has checked that they lie within the file,
            // but the offsets and byte counts themselves are not read.
            case TIFFTAG_STRIPOFFSETS:
            case TIFFTAG_STRIPBYTECOUNTS:
                if (entry.Type != kShort && entry.Type != kLong) return false;
                (entry.Tag == TIFFTAG_STRIPOFFSETS ? FStripOffsets : FStripByteCounts) = entry.Count;
                return true;
            case TIFFTAG_ORIENTATION: return OneOf(entry, {1, 2, 3, 4, 5, 6, 7, 8});
            // A value of the wrong type or count becomes 0 and so fails the range test.
            case TIFFTAG_SAMPLESPERPIXEL: FSamples = Single(entry).value_or(0); return FSamples >= 1 && FSamples <= 4;
            case TIFFTAG_ROWSPERSTRIP: return Positive(entry, FRowsPerStrip);
            case TIFFTAG_XRESOLUTION:
            case TIFFTAG_YRESOLUTION: return Is(entry, kRational, 1);
            case TIFFTAG_PLANARCONFIG:
                FSeparatePlanes = Single(entry) == PLANARCONFIG_SEPARATE;
                return OneOf(entry, {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE});
            case TIFFTAG_T4OPTIONS:
            case TIFFTAG_T6OPTIONS: return Is(entry, kLong, 1);
            case TIFFTAG_RESOLUTIONUNIT: return OneOf(entry, {RESUNIT_NONE, RESUNIT_INCH, RESUNIT_CENTIMETER});
            case TIFFTAG_PAGENUMBER: return Is(entry, kShort, 2);
            case TIFFTAG_PREDICTOR: return OneOf(entry, {PREDICTOR_NONE, PREDICTOR_HORIZONTAL});
            case TIFFTAG_COLORMAP: FColourMapCount = entry.Count; return entry.Type == kShort;
            default: return false;
        }
    }

    /// libtiff refuses different depths for different samples.
    bool TakeBits(const Entry& entry) {
        if (entry.Type != kShort || entry.Count == 0 || entry.Count > 4) return false;
        FBitsCount = entry.Count;
        // One or two depths are stored in the entry itself; three or four take 6 or 8 bytes and
        // are fetched through the shared buffer, which may replace the block it held.
        const auto values = BytesOf(entry) <= entry.Value.size()
                                ? std::optional<ByteSpan>(entry.Value)
                                : FFile.At(FOrder.Long(entry.Value.data()), BytesOf(entry));
        if (!values) return false;
        FBits = FOrder.Short(values->data());
        for (size_t i = 1; i < entry.Count; ++i) {
            if (FOrder.Short(values->data() + 2 * i) != FBits) return false;
        }
        return FBits == 1 || FBits == 2 || FBits == 4 || FBits == 8 || FBits == 16;
    }

    bool IsComplete() const {
        // Without a depth tag, the default of 1 bit holds for any number of samples.
        if (!FWidth || !FLength || !FPhotometric || (FBitsCount != 0 && FBitsCount != FSamples)) return false;
        // libtiff ignores a colour map that comes without a depth, and then refuses a palette of fewer than 8 bits.
        const bool hasColourMap = FBitsCount != 0 && FBits <= 8 && FColourMapCount == 3u << FBits;
        if (*FPhotometric == PHOTOMETRIC_PALETTE && !hasColourMap) return false;
        // A strip height beyond the page counts as the page's height. For 100 rows in strips of
        // 30, (100 + 29) / 30 gives 4 strips, or 12 with three separate planes. Neither operand
        // can be 0, as Positive has refused that.
        const uint64_t rows = std::min(FRowsPerStrip.value_or(*FLength), *FLength);
        const uint64_t strips = (*FLength + rows - 1) / rows * (FSeparatePlanes ? FSamples : 1);
        // An absent strip tag leaves its count at 0, which never matches, since there is at least
        // one strip.
        return strips <= kMostStrips && FStripOffsets == strips && FStripByteCounts == strips;
    }

    BufferedFile& FFile;
    ByteOrder FOrder;
    // Empty means that the tag has not been seen.
    std::optional<uint32_t> FWidth;
    std::optional<uint32_t> FLength;
    std::optional<uint32_t> FRowsPerStrip;
    std::optional<uint32_t> FPhotometric;
    // The defaults here stand for tags that the directory leaves out.
    uint32_t FSamples = 1;
    uint32_t FBits = 1;
    uint32_t FBitsCount = 0;
    uint32_t FColourMapCount = 0;
    bool FSeparatePlanes = false;
    uint64_t FStripOffsets = 0;
    uint64_t FStripByteCounts = 0;
};

std::optional<int> Walk(Stream& stream, int64_t origin) {
    BufferedFile file(stream, origin);
    const auto header = file.At(0, 8);
    if (!header || (*header)[0] != (*header)[1] || ((*header)[0] != 'I' && (*header)[0] != 'M')) return std::nullopt;
    const ByteOrder order{(*header)[0] == 'M'};
    if (order.Short(header->data() + 2) != 42) return std::nullopt;  // BigTIFF among others

    uint64_t offset = order.Long(header->data() + 4);
    VisitedSet<uint64_t> visited;
    std::vector<Entry> entries;
    int count = 0;
    while (offset != 0) {
        // The limit only matters when another directory follows: a chain that ends after exactly
        // kMostDirectories is still counted.
        if (count == kMostDirectories || !visited.Enter(offset)) return std::nullopt;
        const auto head = file.At(offset, 2);
        const size_t size = head ? order.Short(head->data()) : 0;
        if (size == 0 || size > kMostEntries) return std::nullopt;
        // The entries are followed by the four-byte offset of the next directory, so 10 entries
        // take 124 bytes. The span in `head` is not used after this call.
        const auto body = file.At(offset + 2, size * kEntrySize + 4);
        if (!body) return std::nullopt;
        const uint8_t* at = body->data();
        entries.resize(size);
        for (Entry& entry : entries) {
            entry = {order.Short(at), order.Short(at + 2), order.Long(at + 4), {at[8], at[9], at[10], at[11]}};
            at += kEntrySize;
        }
        // Taken before the entries are judged, because Holds may refill the buffer that `at`
        // points into.
        offset = order.Long(at);
        // libtiff has read the first directory already, or it would not have opened the file.
        if (count > 0 && !PlainDirectory(file, order).Holds(entries)) return std::nullopt;
        ++count;
    }
    return count;
}

}  // namespace

std::optional<int> CountPlainDirectories(Stream& stream, int64_t origin) {
    const int64_t position = stream.Position();
    std::optional<int> count;
    try {
        count = Walk(stream, origin);
    } catch (const Exception&) {
        // libtiff will say what is wrong.
    }
    // Reached after a caught failure as well, with `count` still empty. It stands outside the try
    // block so that a failure to restore the position is not swallowed.
    stream.Seek(position);
    return count;
}

}  // namespace quorio::codecs
