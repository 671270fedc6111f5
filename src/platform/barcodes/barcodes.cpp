/*
 * Sends every symbology through one libzint call and copies the symbol into a grid of dark and
 * light modules. The linear codes then merge the grid into bars, while the postal codes read the
 * reach of each bar from its rows. A refused text comes back as an empty grid, over which the
 * later loops do not run, so it ends as empty bars or letters without further checks. Only running
 * out of memory throws.
 */
#include "platform/barcodes/barcodes.h"

#include <zint.h>

#include <algorithm>
#include <memory>
#include <new>

#include "base/text.h"

namespace quorio::platform {
namespace {

/// The meaning of the three options depends on the symbology; the defaults leave each choice to the library.
struct Request {
    int Symbology = 0;
    // Not 0, which is already a valid error level for PDF417.
    int Option1 = -1;
    int Option2 = 0;
    int Option3 = 0;
    SymbolEncoding Encoding = SymbolEncoding::Bytes;
};

ModuleGrid Encode(std::string_view text, const Request& request) {
    // The upper bound also keeps the cast of the length to int within range.
    if (text.empty() || text.size() > ZINT_MAX_DATA_LEN) return {};
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) throw std::bad_alloc();
    symbol->symbology = request.Symbology;
    symbol->option_1 = request.Option1;
    symbol->option_2 = request.Option2;
    symbol->option_3 = request.Option3;
    // UNICODE_MODE reads the text as UTF-8; DATA_MODE takes the bytes as they are.
    symbol->input_mode = request.Encoding == SymbolEncoding::Utf8 ? UNICODE_MODE : DATA_MODE;

    // The copy supplies a terminating zero, which a string_view does not promise; the length
    // passed below leaves it out.
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    // Other warnings come with a finished symbol and are let through.
    const int status = ZBarcode_Encode(symbol.get(), bytes.data(), static_cast<int>(text.size()));
    // A symbol of another size than was asked for would not fit its place on the page.
    if (status >= ZINT_ERROR || status == ZINT_WARN_INVALID_OPTION) return {};

    ModuleGrid grid{symbol->rows, symbol->width, {}};
    for (int row = 0; row < grid.Rows; ++row) {
        for (int column = 0; column < grid.Columns; ++column) {
            // libzint packs eight modules to a byte, the lowest bit first: column 10 is bit 2 of
            // byte 1.
            grid.Dark.push_back((symbol->encoded_data[row][column / 8] >> (column % 8) & 1) != 0);
        }
    }
    return grid;
}

// Reads the grid as one sequence, so it suits only symbols of a single row. Dark, dark, light,
// dark becomes items of width 2, 1 and 1.
TBarArray EncodeBars(std::string_view text, int symbology) {
    TBarArray bars;
    for (const bool isDark : Encode(text, {symbology}).Dark) {
        if (!bars.empty() && bars.back().Filled == isDark) {
            ++bars.back().Width;
        } else {
            bars.push_back({1, isDark});
        }
    }
    // Drops light modules at the end, so that the last item is a bar.
    if (!bars.empty() && !bars.back().Filled) bars.pop_back();
    return bars;
}

/// In the postal codes a bar stands in every other column, and the rows tell how far it reaches.
constexpr int kPostalBarPitch = 2;

}  // namespace

TBarArray EncodeCode39(std::string_view text) {
    return EncodeBars(text, BARCODE_CODE39);
}

TBarArray EncodeCode128(std::string_view text) {
    return EncodeBars(text, BARCODE_CODE128);
}

TBarArray EncodeInterleaved2Of5(std::string_view digits) {
    return EncodeBars(digits, BARCODE_C25INTER);
}

std::string CompleteEAN13(std::string_view digits) {
    constexpr size_t kDataDigits = 12;
    if (digits.size() < kDataDigits || !std::all_of(digits.begin(), digits.end(), IsDigit)) return {};
    int sum = 0;
    // The weights alternate 1 and 3 from the left. For 123456789012 the sum is 26 + 3 * 22 = 92,
    // so the check digit is 8; the outer remainder below turns 10 into 0 when the sum is a
    // multiple of ten.
    for (size_t i = 0; i < kDataDigits; ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    const std::string complete = std::string(digits.substr(0, kDataDigits)) + std::to_string((10 - sum % 10) % 10);
    // Twelve digits are a prefix of the result and thirteen must equal it, so 1234567890123 gives
    // nothing, as does anything longer.
    return complete.starts_with(digits) ? complete : std::string();
}

TBarArray EncodeEAN13(std::string_view digits) {
    // Digits that CompleteEAN13 refuses arrive as an empty string, which Encode turns into no
    // bars.
    return EncodeBars(CompleteEAN13(digits), BARCODE_EANX);
}

TBarArray EncodePostnet(std::string_view digits) {
    const ModuleGrid grid = Encode(digits, {BARCODE_POSTNET});
    TBarArray bars;
    // Only tall bars reach the top row, so row 0 alone tells them from short ones.
    for (int column = 0; column < grid.Columns; column += kPostalBarPitch) bars.push_back({1, grid.IsDark(0, column)});
    return bars;
}

std::string EncodeIntelligentMail(std::string_view digits) {
    constexpr size_t kTrackingDigits = 20;
    std::string text(digits);
    // libzint wants a dash between tracking and routing digits. Twenty digits alone get none.
    if (text.size() > kTrackingDigits && text[kTrackingDigits] != '-') text.insert(kTrackingDigits, "-");

    const ModuleGrid grid = Encode(text, {BARCODE_USPS_IMAIL});
    std::string letters;
    for (int column = 0; column < grid.Columns; column += kPostalBarPitch) {
        // The top row shows whether a bar ascends, the bottom row whether it descends.
        const bool descends = grid.IsDark(grid.Rows - 1, column);
        if (grid.IsDark(0, column)) {
            letters += descends ? 'F' : 'A';
        } else {
            letters += descends ? 'D' : 'T';
        }
    }
    return letters;
}

ModuleGrid EncodePDF417(std::string_view text, const PDF417Options& options) {
    // For PDF417 the options are, in this order, error level, columns and rows.
    return Encode(text, {BARCODE_PDF417, options.ErrorLevel, options.FixedColumns, options.FixedRows});
}

ModuleGrid EncodeDataMatrix(std::string_view text, const DataMatrixOptions& options) {
    // DM_SQUARE confines the automatic choice to squares; it does not matter when a size is given.
    return Encode(text, {.Symbology = BARCODE_DATAMATRIX,
                         .Option2 = options.SymbolSize,
                         .Option3 = DM_SQUARE,
                         .Encoding = options.Encoding});
}

ModuleGrid EncodeQRCode(std::string_view text, const QRCodeOptions& options) {
    return Encode(text, {.Symbology = BARCODE_QRCODE, .Option1 = options.ErrorLevel, .Encoding = options.Encoding});
}

}  // namespace quorio::platform
