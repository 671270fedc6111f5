// Barcodes and two-dimensional symbols, drawn as rectangles in the fill colour, which is white until it is set. The
// caller leaves the quiet zone free. Each function gives false, and draws nothing, for a text that its symbology cannot
// hold.
//
// A linear symbol is drawn between "q" and "Q", after which every state line is pending again.

#pragma once

#include <string_view>

#include "pdf/document/painter/painter.h"
#include "platform/barcodes/barcodes.h"

namespace quorio::pdf {

enum class TBarcodeRotation { brNormal, brClockwise, brAntiClockwise, brUpsideDown };

enum class Symbology {
    Code39,
    EAN13,  ///< 13 digits, or 12 without the check digit
    UPCA,   ///< 12 digits, 11 without the check digit, or 13 as EAN-13; always with long guard bars and digits
    Code128,
    Postnet,  ///< at its fixed size, in the middle of the box
    Interleaved2Of5,
};

/// What is added to an EAN-13 symbol, beyond its box; each includes the ones before it.
enum class EANExtras { None, LongGuardBars, Digits, QuietZoneSign };

struct BarcodeOptions {
    TBarcodeRotation Rotate = TBarcodeRotation::brNormal;
    bool BarWidthReduction = false;  ///< makes every bar a tenth narrower, against the spread of ink
    EANExtras Extras = EANExtras::None;
    bool BearerBars = false;  ///< along both edges of an Interleaved 2 of 5 symbol
};

/// Digits are set in the selected font, and left out without one. The size that they need stays selected, with the
/// underline width that `SelectFont` gives it, and the alignment is left afterwards.
bool DrawBarcode(TPDFPainter& painter, const PageBox& box, std::string_view text, Symbology symbology,
                 const BarcodeOptions& options = {});

struct MailBarSizes {
    double BarWidth = 0;
    double FullBarHeight = 0;
    double TrackerHeight = 0;
    double SpaceWidth = 0;
};

bool DrawIntelligentMailBarcode(TPDFPainter& painter, PagePoint topLeft, const MailBarSizes& sizes,
                                std::string_view digits, TBarcodeRotation rotate = TBarcodeRotation::brNormal);

/// The two-dimensional symbols lie on a white ground, below and to the right of this corner however they are turned.
struct SymbolPlace {
    PagePoint TopLeft;
    TBarcodeRotation Rotate = TBarcodeRotation::brNormal;
};

bool DrawPDF417Symbol(TPDFPainter& painter, const SymbolPlace& place, std::string_view text, double moduleSize,
                      double heightWidthRatio, const platform::PDF417Options& options = {});
/// The ground reaches `quietZone` modules beyond the symbol.
bool DrawDataMatrixSymbol(TPDFPainter& painter, const SymbolPlace& place, std::string_view text, double moduleSize,
                          int quietZone = 0, const platform::DataMatrixOptions& options = {});
bool DrawQRCode(TPDFPainter& painter, const SymbolPlace& place, std::string_view text, double symbolSize,
                const platform::QRCodeOptions& options = {});

}  // namespace quorio::pdf
