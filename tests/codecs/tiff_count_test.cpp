/*
 * Holds the page count of TiffReader against what libtiff makes of the same bytes. MixedPages and
 * BigEndianPages build sound files in memory; the tests then cut, overwrite, relink or edit copies
 * of them and compare CountPages with ReadEveryDirectory, so a damaged file needs no expected
 * number worked out by hand. Both give nothing for a file they refuse, and two refusals compare as
 * equal. The last test leaves libtiff aside and counts the reads that selecting pages costs.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "codecs/tiff.h"

namespace quorio::codecs {
namespace {

using enum PixelLayout;

/// A file in memory as libtiff reads and writes it through its own client.
struct MemoryFile {
    std::string Data;
    // May lie past the end of Data after a seek: a read there gives nothing, a write there first
    // grows the file.
    uint64_t At = 0;

    static tmsize_t Read(thandle_t self, void* target, tmsize_t count) {
        auto& file = *static_cast<MemoryFile*>(self);
        // Tested before subtracting, since both are unsigned and a position past the end would
        // wrap to a huge count.
        const uint64_t available = file.At >= file.Data.size() ? 0 : file.Data.size() - file.At;
        const auto taken = std::min<uint64_t>(count, available);
        if (taken > 0) std::memcpy(target, file.Data.data() + file.At, taken);
        file.At += taken;
        return static_cast<tmsize_t>(taken);
    }
    static tmsize_t Write(thandle_t self, void* source, tmsize_t count) {
        auto& file = *static_cast<MemoryFile*>(self);
        // Growing fills any gap left by a seek past the end with zeros; a write inside the file,
        // such as one that patches a link, keeps its size.
        if (file.Data.size() < file.At + count) file.Data.resize(file.At + count);
        std::memcpy(file.Data.data() + file.At, source, count);
        file.At += count;
        return count;
    }
    static toff_t Seek(thandle_t self, toff_t offset, int whence) {
        auto& file = *static_cast<MemoryFile*>(self);
        // The sum is unsigned, so a negative offset from the position or the end arrives as a
        // large value and wraps back to the right place.
        const uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.At : file.Data.size();
        return file.At = base + offset;
    }
    // Leaves Data alone, so the finished file can still be taken from it after TIFFClose.
    static int Close(thandle_t /*self*/) { return 0; }
    static toff_t Size(thandle_t self) { return static_cast<MemoryFile*>(self)->Data.size(); }

    // The handle keeps a pointer to this object, which must therefore neither move nor go before
    // the handle is closed. No mapping functions are given, so libtiff gets the bytes through
    // Read.
    TIFF* Open(const char* mode, TIFFOpenOptions* options = nullptr) {
        return TIFFClientOpenExt("", mode, this, Read, Write, Seek, Close, Size, nullptr, nullptr, options);
    }
};

// Returning 1 tells libtiff that the message is dealt with, so its global handlers do not print
// the thousands that spoilt files cause.
int Quiet(TIFF* /*handle*/, void* /*self*/, const char* /*module*/, const char* /*format*/, va_list /*rest*/) {
    return 1;
}

/// The pages counted by reading every directory with libtiff until one fails; nothing when the file does not open.
std::optional<int> ReadEveryDirectory(std::string_view data) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    // A spoilt count can ask for gigabytes; over this limit libtiff fails the directory instead of
    // allocating.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxImageBytes);
    MemoryFile file{std::string(data)};
    TIFF* handle = file.Open("rc", options);
    // libtiff copies the options while opening, so they can go at once, whether or not it gave a
    // handle.
    TIFFOpenOptionsFree(options);
    if (!handle) return std::nullopt;
    // Opening for reading has already read the first directory, hence 1. The loop ends alike at
    // the last directory and at one that fails.
    int count = 1;
    while (TIFFReadDirectory(handle)) ++count;
    TIFFClose(handle);
    return count;
}

// Turns the codec's exception into nothing, the same answer that ReadEveryDirectory gives for a
// file that does not open.
std::optional<int> CountPages(std::string_view data) {
    ViewStream stream(data);
    try {
        return TiffReader(stream).CountPages();
    } catch (const ECodecError&) {
        return std::nullopt;
    }
}

/// Pages of the kinds that a file of many pages is made of: fax pages in one strip or several, grey ones, colour and
/// a palette.
std::string MixedPages() {
    MemoryStream file;
    const auto add = [&](PixelLayout layout, int width, int height, const TiffWriteOptions& options) {
        PixelBuffer page(width, height, layout);
        for (int y = 0; y < height; ++y) {
            const MutableByteSpan row = page.Rows().Row(y);
            // The cast keeps the low eight bits: byte 29 of row 19 is 203 + 247 = 450, stored as
            // 194.
            for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 7 + y * 13);
        }
        TiffWriteOptions appended = options;
        appended.Append = true;
        WriteTiffPage(file, page.Rows(), appended);
    };
    add(Bits1, 64, 40, {.Compression = TiffCompression::Group4, .Resolution = {200, 200}});
    // 40 rows at 8 to a strip make five strips, whose offsets and byte counts no longer fit in the
    // four value bytes of an entry and lie elsewhere in the file.
    add(Bits1, 64, 40, {.Compression = TiffCompression::Group4, .RowsPerStrip = 8, .Software = "quorio"});
    add(Bits8, 30, 20, {.Compression = TiffCompression::Lzw, .RowsPerStrip = 3});
    add(Bgr24, 20, 10, {.Compression = TiffCompression::None});
    add(Bits1, 64, 40, {.Compression = TiffCompression::Group3, .TwoDimensional = true, .RowsPerStrip = 16});

    // A page of two colours. Without its depth, libtiff takes it for one bit and still refuses its colour map.
    MemoryFile appended{file.TakeData()};
    TIFF* handle = appended.Open("a");
    TIFFSetField(handle, TIFFTAG_IMAGEWIDTH, 16);
    TIFFSetField(handle, TIFFTAG_IMAGELENGTH, 6);
    TIFFSetField(handle, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(handle, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(handle, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    // libtiff takes two to the power of the depth from each array, here two values, so the arrays
    // must grow with the depth.
    std::array<uint16_t, 2> red{0xFFFF, 0x2000}, green{0xFFFF, 0x4000}, blue{0xFFFF, 0x8000};
    TIFFSetField(handle, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    for (int y = 0; y < 6; ++y) {
        // Sixteen pixels of one bit fill two bytes. The shift is by y % 4, so row 3 starts with
        // 0x78, and 0x33 * 5 = 0xFF still fits in a byte.
        std::array<uint8_t, 2> row{static_cast<uint8_t>(0x0F << y % 4), static_cast<uint8_t>(0x33 * y)};
        TIFFWriteScanline(handle, row.data(), y, 0);
    }
    // Closing writes the pending directory and links it to the chain, so Data is complete only
    // from here on.
    TIFFClose(handle);
    return appended.Data;
}

TEST(TiffCount, FollowsTheChainAsFarAsLibtiffReadsIt) {
    const std::string sound = MixedPages();
    ASSERT_EQ(CountPages(sound), 6);
    ASSERT_EQ(ReadEveryDirectory(sound), 6);

    // Every way of cutting the file short, and every byte of it spoilt in a few ways, some of which hit the
    // directories: their counts, tags, types, lengths, values and the links between them.
    for (size_t size = 0; size < sound.size(); ++size) {
        const std::string_view cut(sound.data(), size);
        ASSERT_EQ(CountPages(cut), ReadEveryDirectory(cut)) << "cut at " << size;
    }
    for (size_t at = 0; at < sound.size(); ++at) {
        // Where the byte already has this value the file stays sound, and both sides count six.
        for (const uint8_t value : {0x00, 0x01, 0x80, 0xFF}) {
            std::string spoilt = sound;
            spoilt[at] = static_cast<char>(value);
            ASSERT_EQ(CountPages(spoilt), ReadEveryDirectory(spoilt)) << "byte " << at << " set to " << int{value};
        }
    }
}

/// Fax pages in the other byte order, or in either with 64-bit offsets, as libtiff writes them, each with its own set
/// of tags.
std::string BigEndianPages(int count, const char* mode = "wb") {
    MemoryFile file;
    TIFF* handle = file.Open(mode);
    const std::vector<uint8_t> row(8, 0x0F);
    for (int page = 0; page < count; ++page) {
        TIFFSetField(handle, TIFFTAG_IMAGEWIDTH, 64);
        TIFFSetField(handle, TIFFTAG_IMAGELENGTH, 20);
        TIFFSetField(handle, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(handle, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(handle, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(handle, TIFFTAG_FILLORDER, page % 2 == 0 ? FILLORDER_MSB2LSB : FILLORDER_LSB2MSB);
        // Four strips for 20 rows, so that the strip arrays lie outside their entries.
        TIFFSetField(handle, TIFFTAG_ROWSPERSTRIP, 5);
        TIFFSetField(handle, TIFFTAG_PAGENUMBER, page, count);
        TIFFSetField(handle, TIFFTAG_DOCUMENTNAME, "pages");
        for (int y = 0; y < 20; ++y) TIFFWriteScanline(handle, const_cast<uint8_t*>(row.data()), y, 0);
        TIFFWriteDirectory(handle);
    }
    TIFFClose(handle);
    return file.Data;
}

TEST(TiffCount, ReadsTheOtherByteOrderAndLargeFiles) {
    using namespace std::string_literals;
    // The headers are string literals with the s suffix because they contain a zero byte, at which
    // a plain C string would end. The sign after the byte order is the number 42 for 32-bit
    // offsets and 43 for 64-bit ones.
    for (const auto& [mode, header] : {std::pair{"wb", "MM\0*"s}, {"wb8", "MM\0+"s}, {"wl8", "II+\0"s}}) {
        const std::string file = BigEndianPages(7, mode);
        ASSERT_TRUE(file.starts_with(header)) << mode;
        EXPECT_EQ(CountPages(file), 7) << mode;
        for (size_t size = 0; size < file.size(); ++size) {
            const std::string_view cut(file.data(), size);
            ASSERT_EQ(CountPages(cut), ReadEveryDirectory(cut)) << mode << ", cut at " << size;
        }
    }
}

/// Offsets of the directories of a little-endian file.
std::vector<uint32_t> DirectoryOffsets(const std::string& file) {
    const auto longAt = [&](size_t at) {
        uint32_t value = 0;
        std::memcpy(&value, file.data() + at, 4);
        return value;
    };
    std::vector<uint32_t> offsets;
    for (uint32_t offset = longAt(4); offset != 0;) {
        offsets.push_back(offset);
        uint16_t entries = 0;
        std::memcpy(&entries, file.data() + offset, 2);
        // A directory is a two-byte count, twelve bytes for each entry and a four-byte link: with
        // 10 entries at offset 100, the link is at 100 + 2 + 120 = 222. A link of zero ends the
        // chain.
        offset = longAt(offset + 2 + 12 * size_t{entries});
    }
    return offsets;
}

TEST(TiffCount, StopsAtLoopsAndAtDirectoriesThatEndTooSoon) {
    const std::string sound = MixedPages();
    const std::vector<uint32_t> offsets = DirectoryOffsets(sound);
    ASSERT_EQ(offsets.size(), 6U);
    // Gives the position of the link field in the file, not the offset stored there.
    const auto linkOf = [&](size_t index) {
        uint16_t entries = 0;
        std::memcpy(&entries, sound.data() + offsets[index], 2);
        return offsets[index] + 2 + 12 * size_t{entries};
    };
    const auto relinked = [&](size_t from, uint32_t to) {
        std::string file = sound;
        std::memcpy(file.data() + linkOf(from), &to, 4);
        return file;
    };
    // Indices start at 0 while the names count from one, so index 3 is the fourth directory. The
    // expected pages are those reached before the chain breaks or returns to a directory already
    // counted.
    const struct {
        const char* Name;
        std::string File;
        int Pages;
    } cases[] = {
        {"the fourth leads back to the second", relinked(3, offsets[1]), 4},
        {"the third leads to itself", relinked(2, offsets[2]), 3},
        {"the last leads back to the first", relinked(5, offsets[0]), 6},
        {"the third leads past the end", relinked(2, static_cast<uint32_t>(sound.size() + 100)), 3},
        {"the third leads into the header", relinked(2, 2), 3},
        {"the third leads to an odd offset inside the fourth", relinked(2, offsets[3] + 1), 3},
        {"the fourth is cut in its entries", sound.substr(0, offsets[3] + 2 + 12 * 3), 3},
        {"the fourth is cut in its link, and the values after it", sound.substr(0, linkOf(3) + 2), 3},
    };
    for (const auto& [name, file, pages] : cases) {
        EXPECT_EQ(CountPages(file), pages) << name;
        // The numbers in the table are thus checked against libtiff as well.
        EXPECT_EQ(CountPages(file), ReadEveryDirectory(file)) << name;
    }
}

TEST(TiffCount, CountsNoPageWhoseDirectoryLibtiffRefuses) {
    const std::string sound = MixedPages();
    int refused = 0;
    for (const uint32_t offset : DirectoryOffsets(sound)) {
        uint16_t entries = 0;
        std::memcpy(&entries, sound.data() + offset, 2);
        for (size_t index = 0; index < entries; ++index) {
            const size_t entry = offset + 2 + 12 * index;
            // The entry left out, the rest and the link moved up.
            std::string without = sound;
            const auto fewer = static_cast<uint16_t>(entries - 1);
            std::memcpy(without.data() + offset, &fewer, 2);
            // Twelve zeros go in right behind the moved link, so that everything after the
            // directory keeps its offset. With 10 entries at 100, the link moves from 222 to 210,
            // the zeros fill 214 to 225, and byte 226 stays where it was.
            without.erase(entry, 12).insert(offset + 2 + 12 * size_t{entries} - 8, 12, '\0');
            ASSERT_EQ(CountPages(without), ReadEveryDirectory(without))
                << "without entry " << index << " at " << offset;
            // A file that does not open counts as refused too, since an empty optional compares
            // less than any number.
            refused += ReadEveryDirectory(without) < 6;

            // One value more or less than the entry had.
            for (const int change : {-1, 1}) {
                std::string miscounted = sound;
                uint32_t count = 0;
                // An entry is a tag and a type of two bytes each, then this four-byte count, then
                // the value or its offset. A count of 1 is tried as 0 and as 2.
                std::memcpy(&count, sound.data() + entry + 4, 4);
                count += change;
                std::memcpy(miscounted.data() + entry + 4, &count, 4);
                ASSERT_EQ(CountPages(miscounted), ReadEveryDirectory(miscounted))
                    << "entry " << index << " at " << offset << " counted " << count;
            }
        }
    }
    // Without a refusal among the variants, the comparisons above would show nothing about refused
    // directories.
    EXPECT_GT(refused, 0);
}

/// A stream over bytes that counts how often it is read.
class CountingStream final : public Stream {
public:
    explicit CountingStream(std::string data) : FData(std::move(data)) {}

    int64_t Size() const override { return std::ssize(FData); }
    void SetSize(int64_t /*size*/) override {}
    // Counts calls of ReadAt, whatever their length.
    size_t Reads = 0;

private:
    size_t ReadAt(int64_t position, MutableByteSpan buffer) override {
        ++Reads;
        // Held to the end of the data, so a read past it copies nothing and returns 0.
        const auto start = std::min<size_t>(position, FData.size());
        const size_t count = std::min(buffer.size(), FData.size() - start);
        std::memcpy(buffer.data(), FData.data() + start, count);
        return count;
    }
    void WriteAt(int64_t /*position*/, ByteSpan /*data*/) override {}

    std::string FData;
};

/// A reader of a long file that selects every page twice, as one that first looks at a page's coding and then decodes
/// it does, reads the file as often again for twice the pages; and each page it selects again reads as it did.
TEST(TiffPages, SelectingAPageAgainOrTheNextOneDoesNotWalkTheChain) {
    const auto file = [](int pages) {
        MemoryStream stream;
        for (int page = 0; page < pages; ++page) {
            // Widths run from 1 to 7 and differ between neighbours, so a page mistaken for the
            // next one shows. Page 9 is 3 wide with samples of 9; page 300 has samples of 300 -
            // 256 = 44.
            PixelBuffer pixels(1 + page % 7, 1, Bits8);
            for (uint8_t& sample : pixels.Rows().Row(0)) sample = static_cast<uint8_t>(page);
            WriteTiffPage(stream, pixels.Rows(), {.Append = true, .Compression = TiffCompression::Lzw});
        }
        return stream.TakeData();
    };
    const auto readsForEveryPageTwice = [&](int pages) {
        CountingStream stream(file(pages));
        TiffReader reader(stream);
        for (int page = 0; page < pages; ++page) {
            EXPECT_EQ(reader.SelectPage(page).Width, 1 + page % 7);
            EXPECT_EQ(reader.SelectPage(page).Width, 1 + page % 7);
            std::vector<uint8_t> row;
            // The page has a single row, so the one kept here is the whole page.
            reader.ReadSamples([&](int /*y*/, ByteSpan samples) { row.assign(samples.begin(), samples.end()); });
            EXPECT_EQ(row, std::vector<uint8_t>(1 + page % 7, static_cast<uint8_t>(page))) << "page " << page;
        }
        // A step back from the last page: of 200 pages, page 100 is 1 + 100 % 7 = 3 wide.
        EXPECT_EQ(reader.SelectPage(pages / 2).Width, 1 + pages / 2 % 7);
        return stream.Reads;
    };
    const size_t reads = readsForEveryPageTwice(200);
    // Twice the pages may cost up to two and a half times the reads. Walking the chain from its
    // start for each selection would cost nearer four times as many.
    EXPECT_LT(readsForEveryPageTwice(400), reads * 5 / 2);
}

}  // namespace
}  // namespace quorio::codecs
