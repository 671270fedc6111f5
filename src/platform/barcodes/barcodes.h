// Encodes text as barcodes and two-dimensional symbols, through libzint. The results are geometry in *modules*, the
// width of the narrowest bar, without quiet zones; drawing them is the caller's business. A text that the symbology
// cannot hold gives an empty result.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorio::platform {

struct TBarcodeBar {
    int Width = 1;
    bool Filled = false;
};
/// Bars and spaces by turns, from the left; the first and the last are bars.
using TBarArray = std::vector<TBarcodeBar>;

TBarArray EncodeCode39(std::string_view text);
TBarArray EncodeCode128(std::string_view text);
/// An odd number of digits gets a leading zero.
TBarArray EncodeInterleaved2Of5(std::string_view digits);
/// Twelve digits with their check digit added, or thirteen that end in the right one.
std::string CompleteEAN13(std::string_view digits);
/// Takes what CompleteEAN13 takes, and gives 59 items for it.
TBarArray EncodeEAN13(std::string_view digits);
/// Here every item is a bar, and a filled one is tall.
TBarArray EncodePostnet(std::string_view digits);

/// Takes 20 digits for tracking and 0, 5, 9 or 11 for routing. Gives a letter for each of the 65 bars: F for a full
/// one, A for an ascender, D for a descender and T for a tracker.
std::string EncodeIntelligentMail(std::string_view digits);

struct ModuleGrid {
    int Rows = 0;
    int Columns = 0;
    std::vector<bool> Dark;  ///< row by row, from the top

    bool IsEmpty() const { return Dark.empty(); }
    /// Both count from 0, and must lie inside the grid.
    bool IsDark(int row, int column) const { return Dark[static_cast<size_t>(row) * Columns + column]; }
};

/// With Utf8 a symbol declares its character set wherever Latin-1 does not do.
enum class SymbolEncoding { Bytes, Utf8 };

struct PDF417Options {
    int FixedRows = 0;     ///< 3 to 90; 0 leaves the choice to the encoder
    int FixedColumns = 0;  ///< 1 to 30, or 0
    int ErrorLevel = -1;   ///< 0 to 8, or -1
};

struct DataMatrixOptions {
    SymbolEncoding Encoding = SymbolEncoding::Bytes;
    /// 1 to 24 are the squares of ISO/IEC 16022 from 10 x 10 up, 25 to 30 its rectangles; 0 is the smallest square
    /// that holds the text.
    int SymbolSize = 0;
};

struct QRCodeOptions {
    SymbolEncoding Encoding = SymbolEncoding::Bytes;
    int ErrorLevel = 0;  ///< 1 to 4 for L, M, Q and H; 0 is the best that the smallest symbol has room for
};

ModuleGrid EncodePDF417(std::string_view text, const PDF417Options& options);
ModuleGrid EncodeDataMatrix(std::string_view text, const DataMatrixOptions& options);
ModuleGrid EncodeQRCode(std::string_view text, const QRCodeOptions& options);

}  // namespace quorio::platform
