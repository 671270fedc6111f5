/*
 * Checks the stream filters one by one and then as chains named by a stream dictionary. Known
 * bytes are written in hex, and longer data comes from Noise() and goes through an encoder and
 * back. LZW data is packed by EncodeLZW() here, which takes the bit order and early change from
 * the decoder under test so that both sides agree. Damaged input is expected to yield what could
 * be decoded before the damage, not an error.
 */
#include "pdf/objects/filters.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "pdf/objects/structure.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

std::string Hex(std::string_view digits) {
    return DecodeHexDigits(digits);
}

std::string Noise(size_t size, unsigned alphabet) {
    // The fixed seed makes equal calls return equal bytes, which tests rely on when they call this
    // twice for input and expectation.
    std::mt19937 random(1);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % alphabet);
    return bytes;
}

/// An encoder that never clears its table, so that long data goes through every width and a full table.
std::string EncodeLZW(std::string_view data, const TPDFLZWDecompressor& format) {
    std::map<std::string, int> table;
    for (int byte = 0; byte < 256; ++byte) table[std::string(1, static_cast<char>(byte))] = byte;
    std::string packed;
    size_t bitCount = 0;
    int width = 9;
    // New entries start behind 256, which clears the table, and 257, which ends the data.
    int nextCode = 258;
    const bool fromTop = format.FillOrder == TPDFLZWFillOrder::foTop;
    // Width is captured by reference, so a change applies from the next code on. Code 256 in nine
    // bits begins with the byte 80 when filled from the top, and gives 00 01 when filled from the
    // bottom.
    const auto write = [&](int code) {
        for (int i = 0; i < width; ++i, ++bitCount) {
            if (bitCount % 8 == 0) packed += '\0';
            const int bit = code >> (fromTop ? width - 1 - i : i) & 1;
            packed.back() = static_cast<char>(packed.back() | bit << (fromTop ? 7 - bitCount % 8 : bitCount % 8));
        }
    };
    write(256);
    std::string run;
    for (const char byte : data) {
        if (!table.contains(run + byte)) {
            write(table[run]);
            if (nextCode < 4096) table[run + byte] = nextCode++;
            // Without early change the width grows to 10 once code 512 has been assigned (513 >
            // 512), with it one entry sooner, after 511. At 12 bits it stays, and the full table
            // goes on being used.
            if (nextCode + format.EarlyChange > 1 << width && width < 12) ++width;
            run.clear();
        }
        run += byte;
    }
    // The last run is still pending here. No end code follows, so the decoder has to stop where
    // the data does. The data must not be empty, or the lookup would add the empty run as code 0.
    write(table[run]);
    return packed;
}

TEST(Filters, FlateKeepsWhatCameBeforeTheDamage) {
    const std::string data = Noise(100000, 16);
    const std::string packed = FlateEncode(data);
    EXPECT_EQ(FlateDecode(packed), data);
    const std::string part = FlateDecode(packed.substr(0, packed.size() / 2));
    EXPECT_GT(part.size(), 40000U);
    EXPECT_TRUE(data.starts_with(part));
    EXPECT_EQ(FlateDecode("not zlib"), "");
    // The stored form is a zlib header, a final block with length 3 and its complement, the bytes
    // themselves and the Adler-32 checksum 024D0127.
    EXPECT_EQ(FlateEncodeStored("abc"), Hex("78 01 01 03 00 FC FF 61 62 63 02 4D 01 27"));
}

TEST(Filters, UndoPredictors) {
    const struct {
        // The values are predictor, colours, bits and columns. From 10 up, the first byte of each
        // row picks the method whatever the predictor says. In the first case, row 03 adds the
        // average of left and above: 01 + (00 + 0B) / 2 = 06, then 01 + (06 + 16) / 2 = 0F. Tag 09
        // names no method and leaves its row alone.
        TPDFFlateParms Parms;
        std::string_view Input;
        std::string_view Output;
    } cases[] = {
        {{15, 1, 8, 3}, "01 0A0A0A  02 010203  03 010101  04 010101  09 070707", "0A141E 0B1621 060F19 07101A 070707"},
        {{12, 3, 4, 2}, "01 010203", "010204"},
        // A pixel of 20 bits takes 3 bytes, as in PNG.
        {{11, 5, 4, 2}, "01 0102030405", "0102030507"},
        {{12, 1, 8, 2}, "00 0102  02 01", "0102 0202"},
        // Data shorter than one row is still one row, decoded and padded with zeros.
        {{12, 1, 8, 4}, "00 0102", "01020000"},
        {{12, 1, 8, 4}, "01 0102", "01030303"},
        {{2, 1, 8, 4}, "010203", "01030606"},
        // A value that names no prediction leaves the rows as they are, and makes them whole all the same.
        {{5, 1, 8, 4}, "0102", "01020000"},
        {{9, 1, 8, 2}, "010203", "01020300"},
        {{5, 1, 8, -1}, "0102", "0102"},
        // But a few bytes that claim a row of a hundred megabytes are not blown up to one.
        {{12, 1, 8, 100000000}, "01 0102", "0103"},
        {{12, 1, 8, 2000000000}, "01 0102", "0103"},
        {{2, 3, 8, 2}, "0A141E 010203", "0A141E 0B1621"},
        {{2, 10, 8, 2}, "00010203040506070809 01010101010101010101", "00010203040506070809 0102030405060708090A"},
        {{2, 1, 1, 10}, "8880", "F0C0"},
        {{2, 2, 4, 2}, "9F 92", "9F 21"},
        {{2, 1, 16, 2}, "01FF 0002", "01FF 0201"},
        {{2, 0, 8, 1}, "01", ""},
        {{12, 1, 8, -1}, "00 01", ""},
        {{12, 1 << 30, 1 << 30, 1 << 30}, "00 01", ""},
        {{1, 0, 0, 0}, "0102", "0102"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(FlateDecodeWithPredictor(FlateEncode(Hex(test.Input)), test.Parms), Hex(test.Output)) << test.Input;
    }
}

TEST(Filters, LZWDecodesEveryWidthInBothBitOrders) {
    const std::string data = Noise(60000, 5);
    for (const auto order : {TPDFLZWFillOrder::foTop, TPDFLZWFillOrder::foBottom}) {
        for (const bool earlyChange : {false, true}) {
            const TPDFLZWDecompressor decoder{order, earlyChange};
            // Comparing inside EXPECT_TRUE keeps a failure from printing 60000 bytes.
            EXPECT_TRUE(decoder.Decompress(EncodeLZW(data, decoder)) == data) << earlyChange;
        }
    }
}

TEST(Filters, LZWFollowsClearCodesAndStopsInDamagedData) {
    const TPDFLZWDecompressor decoder;
    EXPECT_EQ(decoder.Decompress(Hex("80 0B 60 50 22 0C 0C 85 01")), "-----A---B");  // the example of ISO 32000
    // Code 258 arrives while it is still being defined, so it means the previous run plus its own
    // first byte, here CC. The bits after the end code are ignored.
    EXPECT_EQ(decoder.Decompress(Hex("20 90 A0 04 38 14 04 04")), "ABCCC");          // A B clear C 258 end
    EXPECT_EQ(decoder.Decompress(Hex("20 E4 32 04 20")), "AAA");                     // A 400 400 B
}

TEST(Filters, ASCII85AndRunLength) {
    EXPECT_EQ(ASCII85Decode("87cUR\nD]j7BEbo7~>!!!!!"), "Hello world");
    EXPECT_EQ(ASCII85Decode("!!z!~>"), std::string(4, '\0'));
    // A z stands for four zero bytes. The ninth byte is a partial group, written as two digits.
    EXPECT_EQ(ASCII85Encode(std::string(9, '\0')), "zz!!~>");
    // Four sizes in a row cover each remainder of a division by four, thus each length of the last
    // group.
    for (size_t size = 200; size < 204; ++size) {
        const std::string text = ASCII85Encode(Noise(size, 256));
        EXPECT_EQ(text.find("\r\n"), 75U);
        EXPECT_EQ(ASCII85Decode(text), Noise(size, 256));
    }
    // 02 copies three bytes, FE repeats the next one 257 - 254 = 3 times, and 80 ends the data
    // before 00 45.
    EXPECT_EQ(RunLengthDecode(Hex("02 414243 FE 44 80 00 45")), "ABCDDD");
    EXPECT_EQ(RunLengthDecode(Hex("05 41")) + RunLengthDecode(Hex("FE")), "A");
}

TEST(Filters, StreamsRunTheirChain) {
    // Both rows carry tag 02, which adds the row above: 41 42 stays, and 02 02 becomes 43 44.
    const std::string rows = Hex("02 4142 02 0202");
    const std::string longData = Noise(3000, 256);
    // Decoding stops at DCTDecode and hands out the data as it is by then. Parameters in an array
    // pair with the filters by position, null meaning none. /AHx leaves the data unchanged, unlike
    // the short names A85, Fl and RL.
    const struct {
        std::string_view Dictionary;
        std::string Raw;
        std::string Decoded;
    } cases[] = {
        {"<</Filter[/A85/FlateDecode/DCTDecode]>>", ASCII85Encode(FlateEncode("jpeg")), "jpeg"},
        {"<</Filter/Fl/DP<</Predictor 12/Columns 2>>>>", FlateEncode(rows), "ABCD"},
        {"<</Filter/Fl/DecodeParms<</Predictor 2/Columns 4>>>>", FlateEncode(Hex("010203")), Hex("01030606")},
        {"<</Filter[/A85 1 0 R]/DecodeParms[null 2 0 R]>>", ASCII85Encode(FlateEncode(rows)), "ABCD"},
        {"<</Filter/LZWDecode/DecodeParms 2 0 R>>", EncodeLZW(rows, {}), "ABCD"},
        {"<</Filter/LZWDecode>>", EncodeLZW(longData, {.EarlyChange = true}), longData},
        {"<</Filter[/ASCIIHexDecode/RL]>>", "FE 4>", "@@@"},
        {"<</Filter/AHx>>", "41>", "41>"},
    };
    TPDFStructure store;
    // Object 1 is a filter name and object 2 its parameters, so the chain has to resolve
    // references in both places.
    store.OnIndObjLookup = [&](int objNum, int) {
        return store.Decode(objNum == 1 ? "/FlateDecode" : "<</Predictor 12/Columns 2>>");
    };
    for (const auto& test : cases) {
        const auto* stream = store.NewStreamWithDict(test.Raw, As<TPDFDictionary>(store.Decode(test.Dictionary)));
        EXPECT_EQ(stream->GetDecodedStream(), test.Decoded) << test.Dictionary;
    }
}

}  // namespace
}  // namespace quorio::pdf
