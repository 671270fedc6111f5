/*
 * Draws barcodes on a page and checks them in two ways. An external reader decodes a picture of
 * the page, which proves text, format and turn together; where exact bars matter, the written
 * operators are compared instead. Each read-back clears the page, so the next picture holds one
 * symbol. Input that cannot be encoded must give false and leave the page untouched.
 */
#include "pdf/document/painter/barcodes.h"

#include <gmock/gmock.h>

#include "pdf/document/painter/graphics_state.h"
#include "pdf/document/painter/text.h"
#include "support/painted_page.h"

namespace quorio::pdf {
namespace {

using enum TBarcodeRotation;
using ::testing::HasSubstr;

class Barcodes : public testing::PaintedPage {
protected:
    // This dark blue differs from the black of text, which the last test needs to tell the two
    // colours apart.
    Barcodes() { SetFillColor(Pen, RGBColor{0, 0, 0.2}); }

    /// Clears the page afterwards.
    void ExpectDecoded(const std::string& format, const std::string& text, TBarcodeRotation rotate) {
        const std::string report = testing::RunTool({"ZXingReader", "-noscale", "-format", format, Picture()}).Output;
        EXPECT_THAT(report, HasSubstr('"' + text + '"'));
        // Indexed by the value of the rotation, so the order must match the enumeration: normal,
        // clockwise, anticlockwise, upside down.
        const char* degrees[] = {"0", "90", "-90", "180"};
        EXPECT_THAT(report,
                    ::testing::ContainsRegex("Rotation: +" + std::string(degrees[static_cast<int>(rotate)]) + " deg"));
        EXPECT_THAT(report, HasSubstr("IsMirrored: false"));
        Document.PageTree().SetContent("");
    }
};

TEST_F(Barcodes, LinearOnesAreReadBack) {
    // Decoded differs from Text where the encoder adds digits: twelve digits for EAN-13 get the
    // check digit 1, and the seven of Interleaved 2 of 5 get a leading 0, because that code stores
    // digits in pairs.
    const struct {
        Symbology Kind;
        const char *Text, *Format, *Decoded;
        BarcodeOptions Options;
    } cases[] = {
        {Symbology::Code39, "AB-12", "Code39", "AB-12", {.Rotate = brUpsideDown}},
        {Symbology::EAN13, "400638133393", "EAN-13", "4006381333931", {.Extras = EANExtras::QuietZoneSign}},
        {Symbology::UPCA, "036000291452", "UPC-A", "036000291452", {.Rotate = brClockwise}},
        {Symbology::Code128,
         "Scan 0042",
         "Code128",
         "Scan 0042",
         {.Rotate = brAntiClockwise, .BarWidthReduction = true}},
        {Symbology::Interleaved2Of5, "1234567", "ITF", "01234567", {.BearerBars = true}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Format);
        EXPECT_TRUE(DrawBarcode(Pen, {55, 300, 190, 200}, row.Text, row.Kind, row.Options));
        ExpectDecoded(row.Format, row.Decoded, row.Options.Rotate);
    }
}

TEST_F(Barcodes, SymbolsAreReadBackHoweverTheyAreTurned) {
    for (const TBarcodeRotation rotate : {brNormal, brClockwise, brAntiClockwise, brUpsideDown}) {
        // The euro sign is not in Latin-1, so this text also shows that the encoding reaches the
        // symbol.
        EXPECT_TRUE(DrawQRCode(Pen, {{50, 300}, rotate}, "Größe €", 100, {platform::SymbolEncoding::Utf8}));
        ExpectDecoded("QRCode", "Größe €", rotate);
    }
    EXPECT_TRUE(DrawDataMatrixSymbol(Pen, {{120, 230}, brClockwise}, "batch 17", 5, 2));
    ExpectDecoded("DataMatrix", "batch 17", brClockwise);
    EXPECT_TRUE(
        DrawPDF417Symbol(Pen, {{50, 300}, brAntiClockwise}, "batch 18", 1, 4, {.FixedRows = 12, .ErrorLevel = 3}));
    ExpectDecoded("PDF417", "batch 18", brAntiClockwise);
}

TEST_F(Barcodes, RetailSymbolsHaveTheirDigitsAndGuardBars) {
    DrawBarcode(Pen, {100, 300, 95, 50}, "4006381333931", Symbology::EAN13, {.Extras = EANExtras::QuietZoneSign});
    // Guard bars reach down 55 points, a tenth more than the box is high. EAN-13 has three guards
    // of two bars, so 6. Cutting the text at the marks gives one piece more than there are marks.
    EXPECT_EQ(Split(ReplaceAll(Written(), " -55 re", "*"), '*').size() - 1, 6U);
    DrawBarcode(Pen, {100, 200, 95, 50}, "03600029145", Symbology::UPCA);
    // In UPC-A the two bars of the first digit and of the last are long as well: 6 + 4 = 10.
    EXPECT_EQ(Split(ReplaceAll(Written(), " -55 re", "*"), '*').size() - 1, 10U);
    DrawText(Pen, 100, 50, "after");

    std::string text;
    for (const testing::FoundWord& word : Words()) text += word.Text + ' ';
    // The "&gt;" is the quiet zone sign ">" in escaped form. UPC-A was given eleven digits, and
    // its check digit 2 is printed too.
    EXPECT_EQ(text, "4 006381 333931 &gt; 0 36000 29145 2 after ");
}

TEST_F(Barcodes, PostalBarsHaveTheRightHeights) {
    // The example of the Intelligent Mail standard, USPS-B-3200.
    EXPECT_EQ(platform::EncodeIntelligentMail("0123456709498765432101234567891"),
              "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA");
    // Bars are 1 wide with gaps of 2, so one starts every 3 points. A full bar is 10 high and its
    // middle part 4, which leaves 3 above and below. The letters A, A, D, T, F thus give heights
    // 7, 7, 7, 4, 10, and the ascenders start at 3.
    EXPECT_TRUE(DrawIntelligentMailBarcode(Pen, {0, 10}, {1, 10, 4, 2}, "0123456709498765432101234567891"));
    EXPECT_THAT(Written(), HasSubstr("cm|0 3 1 7 re|3 3 1 7 re|6 0 1 7 re|9 3 1 4 re|12 0 1 10 re|"));

    // 32 bars: a tall one, then the digit 1 as short, short, short, tall, tall.
    DrawBarcode(Pen, {0, 9, 113.04, 9}, "12345", Symbology::Postnet);
    EXPECT_THAT(Written(),
                HasSubstr("cm|0 0 1.44 9 re|3.6 0 1.44 3.6 re|7.2 0 1.44 3.6 re|10.8 0 1.44 3.6 re|14.4 0 1.44 9 re|"));
}

TEST_F(Barcodes, WhatCannotBeEncodedDrawsNothing) {
    const PageBox box{0, 100, 100, 100};
    // The right check digit would be 1. The next lines have too few digits, a letter among digits,
    // and no text.
    EXPECT_FALSE(DrawBarcode(Pen, box, "4006381333930", Symbology::EAN13));
    EXPECT_FALSE(DrawBarcode(Pen, box, "1234567", Symbology::EAN13));
    EXPECT_FALSE(DrawBarcode(Pen, box, "12a4", Symbology::Interleaved2Of5));
    EXPECT_FALSE(DrawBarcode(Pen, box, "", Symbology::Code128));
    EXPECT_FALSE(DrawIntelligentMailBarcode(Pen, {}, {1, 10, 4, 2}, "123"));
    // From here on the text is too long for the symbol: for three rows of one column, for 10 by 10
    // modules, and for the largest QR code.
    EXPECT_FALSE(DrawPDF417Symbol(Pen, {}, std::string(200, 'x'), 1, 3, {.FixedRows = 3, .FixedColumns = 1}));
    EXPECT_FALSE(DrawDataMatrixSymbol(Pen, {}, "too long for ten by ten", 1, 0, {.SymbolSize = 1}));
    EXPECT_FALSE(DrawQRCode(Pen, {}, std::string(8000, 'x'), 100));
    // Even the colour set in the constructor is not written, since such lines wait for something
    // that is drawn.
    EXPECT_EQ(Pen.Source(), "\n");
}

TEST_F(Barcodes, TextAfterASymbolHasItsOwnColour) {
    DrawText(Pen, 0, 0, "a");
    // The symbol brings its own fill colour into the stream, so the black of the text has to be
    // written again before "b".
    DrawQRCode(Pen, {}, "1", 42);
    DrawText(Pen, 0, 0, "b");
    EXPECT_THAT(Written(), HasSubstr(" 2 2 re|f|0 0 0 rg|BT"));
}

}  // namespace
}  // namespace quorio::pdf
