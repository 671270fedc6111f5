/*
 * Pins the text forms of PDF values in tables of input and expected result: numbers written and
 * read, text strings, Unicode conversions and dates. Most cases sit at an edge, such as a tie in
 * rounding, a value out of range, half a surrogate pair or an odd byte at the end. Writing is
 * strict and reading lenient, so the two directions are mostly tested apart. The test of the
 * rounding mode changes state that outlives it and has to restore it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/errors.h"
#include "pdf/objects/dates.h"
#include "pdf/objects/numbers.h"
#include "pdf/objects/syntax.h"
#include "pdf/objects/text_strings.h"
#include "pdf/objects/unicode_converters.h"

namespace quorio::pdf {
namespace {

std::string Hex(std::string_view digits) {
    // Blanks between the digits are skipped, which lets the tables below group the bytes.
    return DecodeHexDigits(digits);
}

TEST(PDFNumbers, AreWrittenPlainly) {
    // Ties go to the even digit, so 0.125 gives 0.12, 2.5 gives 2 and -3.5 gives -4. A value that
    // rounds to zero loses its minus sign, what is not finite becomes 0, and large values are
    // written out without an exponent, even beyond 64 bits.
    const std::tuple<double, int, std::string_view> cases[] = {{-0.25, 4, "-0.25"},
                                                               {200, 4, "200"},
                                                               {-0.00004, 4, "0"},
                                                               {0.125, 2, "0.12"},
                                                               {0.001, 4, "0.001"},
                                                               {2.5, 0, "2"},
                                                               {-3.5, 0, "-4"},
                                                               {1e15, 4, "1000000000000000"},
                                                               {NAN, 4, "0"},
                                                               {INFINITY, 0, "0"},
                                                               {-1e20, 4, "-100000000000000000000"}};
    for (const auto& [value, decimals, text] : cases) EXPECT_EQ(FormatPDFReal(value, decimals), text);
    // The three parts are 000, 1234 and 007: the width is a minimum that does not cut longer
    // numbers, and 6.6 is rounded to 7.
    EXPECT_EQ(IntToZeroPaddedStr(-1, 3) + IntToZeroPaddedStr(1234, 3) + FormatFloatA("000", 6.6), "0001234007");
    EXPECT_EQ(IntToZeroPaddedStr(-1, 0), "") << "a negative value gives as many zeros as the width asks";
    // A negative number is written as its 32-bit two's complement, whatever smaller width is
    // asked.
    EXPECT_EQ(IntToHexA(-2, 2), "FFFFFFFE");
}

TEST(PDFNumbers, BecomeDecimalText) {
    // The smallest integer has no positive counterpart in its type, so it cannot be written by
    // negating it first. Reals get up to 15 significant digits, and 1E+20 shows the exponent form
    // that FormatPDFReal avoids.
    const std::pair<std::string, std::string_view> texts[] = {{IntToStrA(0), "0"},
                                                              {IntToStrA(-42), "-42"},
                                                              {IntToStrA(INT32_MIN), "-2147483648"},
                                                              {Int64ToStrA(INT64_MAX), "9223372036854775807"},
                                                              {Int64ToStrA(-5'000'000'000), "-5000000000"},
                                                              {FloatToStrA(0.5), "0.5"},
                                                              {FloatToStrA(-3), "-3"},
                                                              {FloatToStrA(1.0 / 3), "0.333333333333333"},
                                                              {FloatToStrA(46000.25), "46000.25"},
                                                              {FloatToStrA(1e20), "1E+20"}};
    for (const auto& [got, want] : texts) EXPECT_EQ(got, want);
}

TEST(PDFNumbers, RoundingModeIsSetAndHandedBack) {
    // The mode found here is kept for the end, and Nearest is set so that the first call in the
    // loop has a known mode to hand back.
    const RoundingMode original = SetFPURoundMode(RoundingMode::Nearest);
    const std::tuple<RoundingMode, double, double> modes[] = {{RoundingMode::Down, -2.5, -3},
                                                              {RoundingMode::Up, -2.5, -2},
                                                              {RoundingMode::Truncate, 2.7, 2},
                                                              {RoundingMode::Nearest, 2.5, 2}};
    RoundingMode expectedPrevious = RoundingMode::Nearest;
    for (const auto& [mode, value, rounded] : modes) {
        EXPECT_EQ(SetFPURoundMode(mode), expectedPrevious);
        // Volatile keeps the compiler from working out the result beforehand, when the mode just
        // set would have no effect.
        volatile double input = value;
        EXPECT_EQ(std::nearbyint(input), rounded);
        // RoundNearest keeps ties to even whatever mode is set.
        EXPECT_EQ(RoundNearest(3.5), 4);
        expectedPrevious = mode;
    }
    // The mode belongs to the thread, so leaving it changed would alter the rounding in later
    // tests.
    SetFPURoundMode(original);
}

TEST(PDFNumbers, AreReadLeniently) {
    // Repeated minus signs count as one, and a second point or a letter ends the number. 400 nines
    // exceed the range of a double and give 0, while 400 zeros after the point change nothing.
    const std::pair<std::string, double> cases[] = {{"  --3.25", -3.25},
                                                    {"+3", 3},
                                                    {".5.3", 0.5},
                                                    {"12abc", 12},
                                                    {"", 0},
                                                    {std::string(400, '9'), 0},
                                                    {"1." + std::string(400, '0'), 1}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ParsePDFReal(text), value) << text;
    // The power of ten is a float widened to double, so the result is not exactly 0.02, and the
    // expected value is built the same way.
    EXPECT_EQ(PDFStrToFloatExp("2E-2"), 2 * double{0.01F});
    EXPECT_TRUE(IsNumericText(" --12.5 "));
    // This check is stricter than the reader, which takes the number at the front and ignores the
    // rest.
    EXPECT_FALSE(IsNumericText("1-2") || IsNumericText("1.2.3") || IsNumericText("1x"));

    // Hex digits after $ or 0x fill 32 bits, so eight F give -1. A decimal one above the largest
    // integer gives the default, as does a blank at the end, though one at the front is accepted.
    const std::pair<std::string_view, int> integers[] = {
        {" -12", -12},     {"$FFFFFFFF", -1}, {"0x1f", 31}, {"-2147483648", INT32_MIN},
        {"2147483648", 7}, {"1 ", 7},         {"", 7}};
    for (const auto& [text, value] : integers) EXPECT_EQ(StrToIntDefA(text, 7), value) << text;
    EXPECT_THROW(StrToIntA("x"), EConvertError);
    // The four words stand for 2^96 + 1. 2^96 ends in 336, so the remainder is 337.
    EXPECT_EQ(Remainder128({1, 0, 0, 1}, 1000), 337U);
}

TEST(TextStrings, UsePDFDocEncodingWhereItSuffices) {
    // One character outside PDFDocEncoding turns the whole text into UTF-16 with a mark. The text
    // þÿA would fit, but its first two bytes would be FE FF and be read as that mark, so it is
    // written as UTF-16 too.
    const std::pair<std::u16string_view, std::string_view> cases[] = {{u"A˘˜•ž€é", "41 18 1F 80 9E A0 E9"},
                                                                      {u"A中", "FEFF 0041 4E2D"},
                                                                      {u"😀", "FEFF D83D DE00"},
                                                                      {u"þÿA", "FEFF 00FE 00FF 0041"},
                                                                      {u"", ""}};
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(EncodeTextString(text), Hex(bytes)) << bytes;
        EXPECT_EQ(DecodeTextString(Hex(bytes)), text) << bytes;
    }
    EXPECT_EQ(EncodeTextString(u"\xE702\xF800xyz"), "xy");
    // Half a unit at the end becomes a replacement character in this byte order, while in the
    // swapped order on the next line it is dropped.
    EXPECT_EQ(DecodeTextString(Hex("FEFF 0041 D8")), u"A\uFFFD");
    EXPECT_EQ(DecodeTextString(Hex("FFFE 4100 42")), u"A");
    // A high surrogate without its partner is replaced before another character but dropped at the
    // end. A lone low one is passed on as it is.
    EXPECT_EQ(WideToCodePoints(u"😀\xD800x\xDC00\xD800"), U"😀\uFFFDx\xDC00");
}

TEST(UnicodeConverters, TreatInvalidInputAsAsked) {
    // The mark at the front is removed. After C3 the A is lost with the broken sequence, but after
    // F0 9F it survives.
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"EFBBBF C3A9 F09F9880", u"é😀"}, {"C3 41", u"\uFFFD"}, {"ED A0 80", u"\uFFFD\uFFFD"}, {"F0 9F 41", u"\uFFFDA"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(UTF8ToWide(Hex(bytes)), text) << bytes;
    // Only the lead byte is dropped here; the two letters after it are kept.
    EXPECT_EQ(UTF8ToWideSkipInvalid(Hex("E0 41 42")), u"AB");
    // The bytes are well formed, but text with the replacement character itself counts as invalid.
    EXPECT_FALSE(IsValidUTF8("\uFFFD"));
    EXPECT_EQ(WideToUTF8(u"\uFEFF€\xFFFF"), "€\uFFFD");

    using enum UnicodeErrorMode;
    // The units are written with their bytes swapped, so the mark FEFF appears as FFFE and A as
    // 4100. UCS-2 has no surrogate pairs, so the emoji cannot be converted. Discard then leaves
    // just the mark, Stop what came before, Skip all but the emoji, Replace puts FFFD in its
    // place, and PassThrough writes the pair D83D DE00 all the same.
    const std::pair<UnicodeErrorMode, std::u16string_view> modes[] = {{Discard, u"\xFFFE"},
                                                                      {Stop, u"\xFFFE\x4100"},
                                                                      {Skip, u"\xFFFE\x4100\x4200"},
                                                                      {Replace, u"\xFFFE\x4100\xFDFF\x4200"},
                                                                      {PassThrough, u"\xFFFE\x4100\x3DD8\x00DE\x4200"}};
    for (const auto& [mode, expected] : modes) {
        std::u16string text;
        // Each mode reports the failure, also those that go on to the end of the text.
        EXPECT_FALSE(
            UTF8ToUTF16Convert("A😀B", text, {UnicodeForm::Utf8, mode, MarkMode::Write, UnicodeForm::Ucs2Swapped}));
        EXPECT_EQ(text, expected);
    }

    std::u16string swapped;
    EXPECT_TRUE(
        UTF16ToUTF16Convert(u"A", swapped, {UnicodeForm::Utf16, Replace, MarkMode::Write, UnicodeForm::Utf16Swapped}));
    EXPECT_EQ(swapped, u"\xFFFE\x4100");
    std::u16string back;
    // The last unit is D800 swapped, a high surrogate with nothing after it. Keep writes no mark
    // here, as the input has none.
    EXPECT_FALSE(
        UTF16ToUTF16Convert(u"\x3DD8\x00DE\x00D8", back, {UnicodeForm::Utf16Swapped, Replace, MarkMode::Keep}));
    EXPECT_EQ(back, u"😀\uFFFD");
    std::string bytes;
    // The literal is split because an a right after FEFF would be read as one more hex digit.
    // Skipping the lone surrogate still counts as a failure.
    EXPECT_FALSE(
        UTF16ToUTF8Convert(u"\xFEFF"
                           u"a\xDC00",
                           bytes, {UnicodeForm::Utf16, Skip, MarkMode::Drop, UnicodeForm::Utf8}));
    EXPECT_EQ(bytes, "a");
}

TEST(UnicodeConverters, ReadTextBytesByTheirMark) {
    using namespace std::literals;
    // FE FF selects UTF-16 and everything else is read as UTF-8, so FF FE is no mark here but two
    // invalid bytes. An odd last byte is taken as the upper half of a unit: 20 gives U+2000. The
    // sv suffix keeps the zero bytes in the literals.
    const std::pair<std::string_view, std::u16string_view> cases[] = {{"\xfe\xff\x00\x41\x00\xe4"sv, u"A\u00e4"},
                                                                      {"\xfe\xff\xd8\x3d\xde\x00"sv, u"\U0001F600"},
                                                                      {"\xfe\xff\x00\x41\x20"sv, u"A\u2000"},
                                                                      {"\xfe\xff\xdc\x00"sv, u"\ufffd"},
                                                                      {"A\xc3\xa4"sv, u"A\u00e4"},
                                                                      {"\xef\xbb\xbf"
                                                                       "A"sv,
                                                                       u"A"},
                                                                      {"A\xff"sv, u"A\ufffd"},
                                                                      {"\xff\xfe"
                                                                       "A"sv,
                                                                       u"\ufffd\ufffdA"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(TextBytesToWide(bytes), text) << bytes;
    // 7E is the last character accepted; the control character 7F and bytes above it are replaced.
    EXPECT_EQ(ASCIIToWideString("a~\x7f\xe4"), u"a~\ufffd\ufffd");
    EXPECT_EQ(ASCIIToWideString(""), u"");
}

TEST(UnicodeConverters, FindTheEncodingOfAnXMPPacket) {
    const std::u16string packet = u"<?xpacket é";
    // The flag asks for UTF-16, though PDFDocEncoding would hold every character of this text.
    const std::string bigEndian = EncodeTextString(packet, true);
    EXPECT_EQ(XMPPacketToWide(WideToUTF8(packet)), packet);
    EXPECT_EQ(XMPPacketToWide(bigEndian), packet);
    // Dropping the mark and the first zero byte, and adding a zero at the end, turns the same text
    // into its swapped byte order without a mark.
    EXPECT_EQ(XMPPacketToWide(bigEndian.substr(3) + '\0'), packet);
    // Text that does not begin with the packet header gives an empty result.
    EXPECT_EQ(XMPPacketToWide("<x/>"), u"");
}

TEST(PDFDates, CarryTheZone) {
    const TDateTime time = UnixTimeToDateTime(1706715959);
    // The zone is given in minutes and only labels the time: the clock digits are the same in all
    // three. -330 is split into 5 hours and 30 minutes, with the sign in front.
    EXPECT_EQ(FormatPDFDate(time, 0), "D:20240131154559Z");
    EXPECT_EQ(FormatPDFDate(time, 60), "D:20240131154559+01'00'");
    EXPECT_EQ(FormatPDFDate(time, -330), "D:20240131154559-05'30'");
}

}  // namespace
}  // namespace quorio::pdf
