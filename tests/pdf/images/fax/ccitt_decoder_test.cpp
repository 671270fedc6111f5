/*
 * Checks the fax decoder against two independent encoders, then against damaged and handwritten
 * bit streams. Pictures are painted into a packed one-bit buffer, coded by libtiff or
 * Group4Encoder, decoded through Decode into a blank picture of the same size, and compared byte
 * for byte. The handwritten cases spell out code words as text, which PackBits turns into data, to
 * reach rows that a proper encoder would not write.
 */
#include "pdf/images/fax/ccitt_decoder.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "codecs/group4_encoder.h"
#include "support/bit_text.h"
#include "support/failures.h"
#include "support/random_fax_pages.h"

namespace quorio::pdf {
namespace {

using namespace std::string_literals;
using testing::ErrorOf;
using testing::PackBits;

const std::string kEol = " 000000000001 ";

struct Picture {
    int Width;
    int Height;
    // The default needs Width and Height, so it must stay declared after them. Rows are padded to
    // whole bytes: 203 pixels take 26.
    std::string Pixels = std::string(static_cast<size_t>((Width + 7) / 8) * Height, '\0');

    // The leftmost pixel is the highest bit, and a set bit is black. Coordinates are not checked,
    // so they must lie within the picture.
    void Paint(int x, int y) { AsMutableBytes(Pixels)[y * ((Width + 7) / 8) + x / 8] |= 0x80 >> x % 8; }
};

/// Runs of every length in both colours, so that every code word is used.
Picture AllRuns() {
    Picture picture{2700, 2 * 128};
    // Only even rows are painted. The white row between them leaves two-dimensional coding no
    // nearby change to refer to, so the runs themselves have to be written out.
    for (int i = 0; i < 128; ++i) {
        // The first 64 rows hold a white and a black run of i pixels each. Later rows start at
        // multiples of 64 up to 2624 and stop one pixel short of the edge, so black runs go from
        // 2699 down to 75 and need every make-up length up to 2560.
        const int start = i < 64 ? i : (i - 64) % 42 * 64;
        const int length = i < 64 ? i : picture.Width - start - 1;
        for (int x = start; x < start + length; ++x) picture.Paint(x, 2 * i);
    }
    return picture;
}

/// Rows that change at every pixel, then noise of growing density.
Picture Noise(int width) {
    Picture picture{width, 40};
    // Seeding with the width gives the same noise on each run.
    std::mt19937 random(width);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows 0 and 1 are alike and row 2 is shifted by one pixel, so two-dimensional coding
            // meets both equal and displaced changes. From row 4 on, about y in 39 pixels are
            // black, until row 39 is wholly black.
            if (y < 4 ? (x + y / 2) % 2 == 0 : static_cast<int>(random() % 39) < y) picture.Paint(x, y);
        }
    }
    return picture;
}

// The first two fields steer libtiff and the last two the decoder; both halves must describe the
// same stream. K is negative for Group 4, zero for one-dimensional rows and positive for mixed
// rows.
struct Coding {
    int Compression;
    int Group3Options;
    int K;
    CcittOptions Options;
};

const Coding kCodings[] = {
    {COMPRESSION_CCITTRLE, 0, 0, {.EncodedByteAlign = true}},
    {COMPRESSION_CCITTFAX3, 0, 0, {}},
    {COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS, 0, {}},
    {COMPRESSION_CCITTFAX3, GROUP3OPT_FILLBITS, 0, {.EncodedByteAlign = true}},
    {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 1, {}},
    {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 1, {.FillBits = true}},
    {COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS, 1, {.EncodedByteAlign = true, .FillBits = true}},
    {COMPRESSION_CCITTFAX4, 0, -1, {}},
    {COMPRESSION_CCITTFAX4, 0, -1, {.FillOrder = 2}},
};

// The picture is taken by value because libtiff wants a writable buffer.
std::string EncodeWithLibtiff(Picture picture, const Coding& coding) {
    FILE* file = std::tmpfile();
    TIFF* tiff = TIFFFdOpen(fileno(file), "fax", "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.Width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.Height);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, coding.Options.FillOrder);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, coding.Compression);
    // This tag belongs to the Group 3 codec, so libtiff knows it only once the compression has
    // been set.
    if (coding.Group3Options != 0) TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, coding.Group3Options);
    TIFFWriteEncodedStrip(tiff, 0, picture.Pixels.data(), std::ssize(picture.Pixels));
    std::string data(TIFFGetStrileByteCount(tiff, 0), '\0');
    // The coded strip is read straight from the file, without the TIFF structure around it. Its
    // offset and size have to be fetched while the TIFF handle still exists.
    std::fseek(file, static_cast<long>(TIFFGetStrileOffset(tiff, 0)), SEEK_SET);
    data.resize(std::fread(data.data(), 1, data.size(), file));
    // TIFFCleanup, unlike TIFFClose, leaves the descriptor open; it belongs to the FILE, which
    // fclose closes next.
    TIFFCleanup(tiff);
    std::fclose(file);
    return data;
}

bool Decode(Picture& picture, std::string_view data, int k, const CcittOptions& options = {}) {
    const TEngineCCITTDecoder decoder(picture.Width, picture.Height, options);
    const MutableByteSpan buffer = AsMutableBytes(picture.Pixels);
    // DecodeT42D reports failure by throwing, so an empty message stands for success here; the
    // other two return a bool.
    if (k > 0) return ErrorOf([&] { decoder.DecodeT42D(buffer, data); }).empty();
    return k == 0 ? decoder.DecodeT41D(buffer, data) : decoder.DecodeT6(buffer, data);
}

TEST(CcittDecoder, DecodesWhatLibtiffWritesInEveryMode) {
    for (const Picture& picture : {AllRuns(), Noise(1), Noise(2), Noise(16), Noise(203)}) {
        for (const Coding& coding : kCodings) {
            SCOPED_TRACE("width " + std::to_string(picture.Width) + ", coding " + std::to_string(&coding - kCodings));
            Picture decoded{picture.Width, picture.Height};
            EXPECT_TRUE(Decode(decoded, EncodeWithLibtiff(picture, coding), coding.K, coding.Options));
            // A plain comparison keeps a failure from printing up to 86,528 bytes of pixels.
            EXPECT_TRUE(decoded.Pixels == picture.Pixels);
        }
    }
}

TEST(CcittDecoder, DecodesWhatOurGroup4EncoderWrites) {
    for (const uint32_t seed : {4u, 5u}) {
        for (const testing::FaxPage& page : testing::RandomFaxPages(seed)) {
            SCOPED_TRACE(page.Name + ", seed " + std::to_string(seed));
            codecs::Group4Encoder encoder(page.Width, /*setBitsAreWhite=*/false);
            for (int y = 0; y < page.Height; ++y) encoder.AddRow({page.Row(page.Padded, y), page.Stride()});
            const std::vector<uint8_t> coded = encoder.Finish();
            Picture decoded{page.Width, page.Height};
            EXPECT_TRUE(Decode(decoded, {reinterpret_cast<const char*>(coded.data()), coded.size()}, -1));
            // As many bytes are compared as Black holds, so both buffers need the same row
            // padding.
            EXPECT_TRUE(std::equal(page.Black.begin(), page.Black.end(), AsBytes(decoded.Pixels).begin()));
        }
    }
}

TEST(CcittDecoder, FailsOnTruncatedDataAndSurvivesCorruptData) {
    const Picture picture = Noise(61);
    std::mt19937 random(1);
    for (const Coding& coding : kCodings) {
        std::string data = EncodeWithLibtiff(picture, coding);
        Picture decoded{picture.Width, picture.Height};
        EXPECT_FALSE(Decode(decoded, data.substr(0, data.size() / 2), coding.K, coding.Options));
        for (int round = 0; round < 100; ++round) {
            // The damage adds up over the 100 rounds, since data is not restored. The results are
            // ignored: each call just has to come back, whatever it makes of the bits.
            data[random() % data.size()] = static_cast<char>(random());
            Decode(decoded, data, coding.K, coding.Options);
        }
    }
}

TEST(CcittDecoder, HandlesUnusualRows) {
    const struct {
        const char* What;
        int K;
        std::string Bits;
        bool Succeeds;
        // Each row is one byte. Expected rows containing a zero byte need the s suffix, or the
        // string would end there.
        std::string Rows;
        CcittOptions Options = {};
    } cases[] = {
        {"aligned rows", -1, "001 0111 10 1 | 1 1 1", true, "\x38\x38", {.EncodedByteAlign = true}},
        {"overlong run is cut", -1, "001 1110 0011  1 1", true, "\x03\x03"},
        {"overlong run goes on", 0, "1110 0011  10011", true, "\x03\xE0"},
        {"uncompressed mode", -1, "0000001111 01 1 001 00000001 1  1  1 1 1 1 1 1", true, "\x65\x65"},
        {"endless uncompressed mode", -1, "0000001111 01", false, "\0\0"s},
        {"early end keeps the rows", -1, "001 0111 10 1" + kEol + kEol, false, "\x38\0"s},
        {"bad code keeps the rows before it", -1, "001 0111 10 1  001" + kEol, false, "\x38\0"s},
        {"change left of the row", -1, "001 00110101 10 1  010 1 1", false, "\xE0\0"s},
        {"EOL for a black run", 0, "0111" + kEol + "1011 011", true, "\0\x0F"s},
        {"EOL for a white run", 0, "0111 10" + kEol + "10011", false, "\x38\0"s},
        {"unknown fill order", -1, "1 1", false, "\0\0"s, {.FillOrder = 3}},
        {"more rows than the buffer has", -1, "1 1 1 1 1 1 1 1 1", false, "\0\0"s, {.BitsPerComponent = 8}},
    };
    // In the overlong cases, 6 white and 5 black pixels exceed the row by 3. Group 4 drops them
    // (03, 03), while one-dimensional data without EOL carries them into the next row (03, E0). In
    // failing cases, rows finished earlier must stay in the buffer.
    for (const auto& test : cases) {
        Picture picture{8, 2};
        EXPECT_EQ(Decode(picture, PackBits(test.Bits), test.K, test.Options), test.Succeeds) << test.What;
        EXPECT_EQ(picture.Pixels, test.Rows) << test.What;
    }
}

TEST(CcittDecoder, ExplainsBadMixedData) {
    // A one-dimensional white row, then the EOL and tag bit 0 that announce a two-dimensional row,
    // so that the text appended to it is read in that mode.
    const std::string firstRow = kEol + "1 10011" + kEol + "0";
    std::string emptyRuns;
    // Each round codes a white and a black run of length zero. That makes 14 colour changes
    // without moving forward, more than 8 pixels can have.
    for (int i = 0; i < 7; ++i) emptyRuns += "001 00110101 0000110111";
    const std::pair<std::string, std::string> cases[] = {
        {"10011 10011", "EOL not found"},
        {kEol + "0 1", "First scanline must be 1D encoded."},
        {firstRow + "0000001111", "Invalid code encountered while decoding 2D group 3 compressed data."},
        {firstRow + "001 0111" + kEol, "EOL code word encountered in Black run."},
        {firstRow + emptyRuns, "A fax row has more colour changes than pixels."},
    };
    for (const auto& test : cases) {
        uint8_t buffer[2] = {};
        EXPECT_EQ(ErrorOf([&] { TEngineCCITTDecoder(8, 2).DecodeT42D(buffer, PackBits(test.first)); }), test.second);
    }
}

}  // namespace
}  // namespace quorio::pdf
