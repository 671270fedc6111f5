/*
 * Encodes a text as bars or as a grid of modules and adds one rectangle for each bar or dark
 * module to the page. Each drawing function encodes first and returns before it writes anything
 * when the result is empty. Bars are drawn upright in a frame that OpenBarFrame turns and
 * LoadState closes, so the code for them knows nothing of the rotation beyond swapped sides. Grids
 * are drawn without a frame: DrawGrid turns the position of each module instead.
 */
#include "pdf/document/painter/barcodes.h"

#include <algorithm>

#include "pdf/document/painter/frames.h"
#include "pdf/document/painter/graphics_state.h"
#include "pdf/document/painter/text.h"
#include "pdf/document/painter/text_state.h"

namespace quorio::pdf {
namespace {

using platform::ModuleGrid;
using platform::TBarArray;
using enum TBarcodeRotation;

// A quarter turn swaps the roles of width and height, both for bars and for grids.
bool IsQuarterTurn(TBarcodeRotation rotate) {
    return rotate == brClockwise || rotate == brAntiClockwise;
}

/// Saves the state, and turns the axes so that the bars stand upright on the origin's right.
void OpenBarFrame(TPDFPainter& painter, const PageBox& box, TBarcodeRotation rotate) {
    // The colour line comes after "q", so that it is in force for the bars and undone along with
    // the frame.
    painter.Add("q");
    painter.WriteLine(StateLine::FillColor);
    switch (rotate) {
        case brNormal: return AddRotation(painter, {box.Left, box.Bottom()}, 0);
        // The origin is the corner of the box where the turned symbol starts. Clockwise, x runs
        // down from the top left corner and y runs to the right, so the symbol still fills the
        // box.
        case brClockwise: return AddRotation(painter, {box.Left, box.Top}, -90);
        case brAntiClockwise: return AddRotation(painter, {box.Left + box.Width, box.Bottom()}, 90);
        case brUpsideDown: return AddRotation(painter, {box.Left + box.Width, box.Top}, 180);
    }
}

/// UPC-A is EAN-13 with a leading zero.
std::string RetailDigits(std::string_view text, Symbology symbology) {
    // Encoding and printing both go through here, so the digits shown match the bars. An 11-digit
    // UPC-A text becomes 12 digits with the zero, and CompleteEAN13 then supplies the check digit;
    // a text of 13 gets no zero.
    constexpr size_t kEANDigits = 13;
    const bool lacksZero = symbology == Symbology::UPCA && text.size() < kEANDigits;
    return platform::CompleteEAN13((lacksZero ? "0" : "") + std::string(text));
}

TBarArray EncodeBars(std::string_view text, Symbology symbology) {
    switch (symbology) {
        case Symbology::Code39: return platform::EncodeCode39(text);
        case Symbology::EAN13:
        case Symbology::UPCA: return platform::EncodeEAN13(RetailDigits(text, symbology));
        case Symbology::Code128: return platform::EncodeCode128(text);
        case Symbology::Postnet: return platform::EncodePostnet(text);
        case Symbology::Interleaved2Of5: return platform::EncodeInterleaved2Of5(text);
    }
    return {};
}

/// Where the 13 digits of a retail symbol are printed. Lengths are modules.
struct DigitLayout {
    size_t Leading;  ///< the digit before the bars; a group follows it under each half
    size_t GroupSize;
    double GroupWidth;
    double LeftMiddle;
    double RightMiddle;
};
// Six digits share 42 modules, which is 7 for each. In UPC-A the first and last digits stand
// outside the bars, which leaves five under each half.
constexpr DigitLayout kEANLayout{0, 6, 42, 24.5, 70.5};
constexpr DigitLayout kUPCLayout{1, 5, 42 * 0.8, 28, 67};
constexpr double kLeadingDigitStart = -11;
constexpr double kTrailingSignEnd = 7;
constexpr double kGuardBarExtension = 5;

/// Draws a linear symbol in its upright frame.
class LinearSymbol {
public:
    LinearSymbol(TPDFPainter& painter, const PageBox& box, const TBarArray& bars, Symbology symbology,
                 const BarcodeOptions& options)
        : FPainter(painter),
          FBars(bars),
          FSymbology(symbology),
          FOptions(options),
          FWidth(IsQuarterTurn(options.Rotate) ? box.Height : box.Width),
          FHeight(IsQuarterTurn(options.Rotate) ? box.Width : box.Height) {
        // Bars and gaps both count, so the whole symbol fills the width: 95 modules in a width of
        // 190 make a module of 2. The bars must not be empty, which DrawBarcode sees to.
        int modules = 0;
        for (const platform::TBarcodeBar& bar : bars) modules += bar.Width;
        FModule = FWidth / modules;
    }

    void Draw(std::string_view text) {
        if (FSymbology == Symbology::Postnet) {
            AddPostnetBars();
        } else {
            AddBars();
        }
        // One "f" fills all the bars, as they are rectangles of a single path.
        FPainter.Add("f");
        if (FSymbology == Symbology::Interleaved2Of5 && FOptions.BearerBars) DrawBearerBars();
        if (Has(EANExtras::Digits)) DrawDigits(RetailDigits(text, FSymbology));
    }

private:
    bool IsUPC() const { return FSymbology == Symbology::UPCA; }
    // Relies on the order of EANExtras, in which a higher value includes the lower ones. UPC-A has
    // every extra whatever the options say.
    bool Has(EANExtras extra) const { return IsUPC() || (FSymbology == Symbology::EAN13 && FOptions.Extras >= extra); }

    /// The two bars at each end and in the middle; UPC-A adds those of its outer digits.
    bool IsGuardBar(size_t index) const {
        // Counts from the nearer end, so one test serves both halves. With 59 entries the centre
        // is entry 29, a gap, and `fromEnd + 1 == 29` picks entries 28 and 30 beside it.
        const size_t fromEnd = std::min(index, FBars.size() - 1 - index);
        return Has(EANExtras::LongGuardBars) && (fromEnd <= (IsUPC() ? 6U : 2U) || fromEnd + 1 == FBars.size() / 2);
    }

    void AddBars() {
        // The reduction is split between both sides, so the centre of a bar stays in place: a bar
        // of width 2 at x is drawn 1.8 wide from x + 0.1.
        const double reduction = FOptions.BarWidthReduction ? 0.1 : 0;
        double x = 0;
        for (size_t i = 0; i < FBars.size(); ++i) {
            const double width = FBars[i].Width * FModule;
            const double height = FHeight + (IsGuardBar(i) ? kGuardBarExtension * FModule : 0);
            // Rectangles hang from the top edge by a negative height, so a longer guard bar
            // reaches below the base line, not above the box. Gaps draw nothing but still advance
            // x.
            if (FBars[i].Filled)
                FPainter.AddOperator({x + width * reduction / 2, FHeight, width * (1 - reduction), -height}, "re");
            x += width;
        }
    }

    void AddPostnetBars() {
        constexpr double kPitch = 3.6;
        constexpr double kBarWidth = 1.44;
        constexpr double kTall = 9;
        constexpr double kShort = 3.6;
        // The bars have a fixed pitch and ignore the module width. The row is centred, so in a box
        // that is too narrow it sticks out equally on both sides.
        double x = (FWidth - static_cast<double>(FBars.size() - 1) * kPitch - kBarWidth) / 2;
        for (const platform::TBarcodeBar& bar : FBars) {
            // Here Filled tells a tall bar from a short one, not a bar from a gap; all stand on
            // the same base.
            FPainter.AddOperator({x, (FHeight - kTall) / 2, kBarWidth, bar.Filled ? kTall : kShort}, "re");
            x += kPitch;
        }
    }

    void DrawBearerBars() {
        const double thickness = 3.0 * FBars.front().Width;
        for (const double y : {FHeight - thickness, 0.0}) FPainter.AddOperator({0, y, FWidth, thickness}, "re f");
    }

    void DrawDigits(std::string_view digits) {
        const DigitLayout& layout = IsUPC() ? kUPCLayout : kEANLayout;
        if (!SelectDigitSize(digits.substr(1, layout.GroupSize), layout.GroupWidth * FModule)) return;

        using enum TPDFAlignment;
        // UPC-A skips the zero put before its digits: digit 1 leads, 2 to 6 and 7 to 11 form the
        // groups, and digit 12 takes the place of the sign. EAN-13 leads with digit 0 and groups 1
        // to 6 and 7 to 12.
        const size_t left = layout.Leading + 1;
        const size_t right = left + layout.GroupSize;
        DrawLabel(digits.substr(layout.Leading, 1), kLeadingDigitStart * FModule, paLeft);
        DrawLabel(digits.substr(left, layout.GroupSize), layout.LeftMiddle * FModule, paCenter);
        DrawLabel(digits.substr(right, layout.GroupSize), layout.RightMiddle * FModule, paCenter);
        if (Has(EANExtras::QuietZoneSign)) {
            const std::string_view sign = IsUPC() ? digits.substr(right + layout.GroupSize) : ">";
            // The sign ends 7 modules after the bars, or further out if it is wide, so that a
            // module stays free before it. With a module of 1, a sign 5 wide ends at 7 and one 8
            // wide ends at 9.
            DrawLabel(sign, FWidth + std::max(kTrailingSignEnd * FModule, TextWidth(FPainter, sign) + FModule),
                      paRight);
        }
        FPainter.State().Text.Align = paLeft;
    }

    // Measures the group at a trial size and scales in proportion: a group 30 wide at size 10 that
    // must fill 21 gets size 7. A group without width would mean a division by zero, so it gives
    // false and no digits are drawn.
    bool SelectDigitSize(std::string_view group, double width) {
        constexpr double kTrialSize = 10;
        TPDFFont* font = FPainter.State().Font;
        SelectFont(FPainter, font, kTrialSize);
        const double trialWidth = TextWidth(FPainter, group);
        if (trialWidth == 0) return false;
        SelectFont(FPainter, font, width / trialWidth * kTrialSize);
        return true;
    }

    void DrawLabel(std::string_view text, double x, TPDFAlignment alignment) {
        FPainter.State().Text.Align = alignment;
        // The baseline lies an ascent and a module below the bars, which leaves a module free
        // above the digits.
        DrawText(FPainter, x, -(TextAscent(FPainter) + FModule), text);
    }

    TPDFPainter& FPainter;
    const TBarArray& FBars;
    Symbology FSymbology;
    const BarcodeOptions& FOptions;
    double FWidth;
    double FHeight;
    double FModule = 0;
};

/// The column and the row, from the top left, in which a module lies once the symbol is turned.
std::pair<int, int> TurnedPosition(const ModuleGrid& grid, int row, int column, TBarcodeRotation rotate) {
    switch (rotate) {
        case brAntiClockwise: return {row, grid.Columns - 1 - column};
        case brUpsideDown: return {grid.Columns - 1 - column, grid.Rows - 1 - row};
        case brClockwise: return {grid.Rows - 1 - row, column};
        case brNormal: break;
    }
    return {column, row};
}

bool DrawGrid(TPDFPainter& painter, const ModuleGrid& grid, const SymbolPlace& place, double moduleWidth,
              double moduleHeight, double margin = 0) {
    if (grid.IsEmpty()) return false;
    PageBox area{place.TopLeft.X, place.TopLeft.Y, grid.Columns * moduleWidth, grid.Rows * moduleHeight};
    if (IsQuarterTurn(place.Rotate)) {
        std::swap(area.Width, area.Height);
        // The sides of a module turn with the symbol; PDF417 modules need not be square.
        std::swap(moduleWidth, moduleHeight);
    }
    painter.Add("1 1 1 rg");
    painter.AddOperator({area.Left - margin, area.Bottom() - margin, area.Width + 2 * margin, area.Height + 2 * margin},
                        "re");
    painter.Add("f");

    // Must follow the white ground, whose "rg" would otherwise colour the modules too.
    painter.WriteLine(StateLine::FillColor);
    for (int row = 0; row < grid.Rows; ++row) {
        for (int column = 0; column < grid.Columns; ++column) {
            if (!grid.IsDark(row, column)) continue;
            const auto [x, y] = TurnedPosition(grid, row, column, place.Rotate);
            // Rows count down from the top but a rectangle starts at its lower edge, hence `y +
            // 1`.
            painter.AddOperator(
                {area.Left + x * moduleWidth, area.Top - (y + 1) * moduleHeight, moduleWidth, moduleHeight}, "re");
        }
    }
    painter.PaintShape(Paint::Fill);
    return true;
}

}  // namespace

bool DrawBarcode(TPDFPainter& painter, const PageBox& box, std::string_view text, Symbology symbology,
                 const BarcodeOptions& options) {
    const TBarArray bars = EncodeBars(text, symbology);
    if (bars.empty()) return false;
    OpenBarFrame(painter, box, options.Rotate);
    LinearSymbol(painter, box, bars, symbology, options).Draw(text);
    LoadState(painter);
    return true;
}

bool DrawIntelligentMailBarcode(TPDFPainter& painter, PagePoint topLeft, const MailBarSizes& sizes,
                                std::string_view digits, TBarcodeRotation rotate) {
    const std::string bars = platform::EncodeIntelligentMail(digits);
    if (bars.empty()) return false;
    const double pitch = sizes.BarWidth + sizes.SpaceWidth;
    // There is no space after the last bar: 65 bars with a width and a space of 1 give 129.
    const double length = static_cast<double>(bars.size()) * pitch - sizes.SpaceWidth;
    const double base = IsQuarterTurn(rotate) ? length - sizes.FullBarHeight : 0;
    const double reach = (sizes.FullBarHeight - sizes.TrackerHeight) / 2;

    OpenBarFrame(painter, {topLeft.X, topLeft.Y, length, sizes.FullBarHeight}, rotate);
    double x = 0;
    for (const char bar : bars) {
        // F reaches both ways, D only down and A only up; any other letter leaves the tracker
        // alone. With a full height of 10 and a tracker of 4 the reach is 3, so D covers 0 to 7
        // and A covers 3 to 10.
        const double below = bar == 'F' || bar == 'D' ? reach : 0;
        const double above = bar == 'F' || bar == 'A' ? reach : 0;
        painter.AddOperator({x, base + reach - below, sizes.BarWidth, below + sizes.TrackerHeight + above}, "re");
        x += pitch;
    }
    painter.Add("f");
    LoadState(painter);
    return true;
}

bool DrawPDF417Symbol(TPDFPainter& painter, const SymbolPlace& place, std::string_view text, double moduleSize,
                      double heightWidthRatio, const platform::PDF417Options& options) {
    return DrawGrid(painter, platform::EncodePDF417(text, options), place, moduleSize, moduleSize * heightWidthRatio);
}

bool DrawDataMatrixSymbol(TPDFPainter& painter, const SymbolPlace& place, std::string_view text, double moduleSize,
                          int quietZone, const platform::DataMatrixOptions& options) {
    return DrawGrid(painter, platform::EncodeDataMatrix(text, options), place, moduleSize, moduleSize,
                    quietZone * moduleSize);
}

bool DrawQRCode(TPDFPainter& painter, const SymbolPlace& place, std::string_view text, double symbolSize,
                const platform::QRCodeOptions& options) {
    const ModuleGrid grid = platform::EncodeQRCode(text, options);
    // The grid is tested first, since an empty one could have no rows to divide by.
    return !grid.IsEmpty() && DrawGrid(painter, grid, place, symbolSize / grid.Rows, symbolSize / grid.Rows);
}

}  // namespace quorio::pdf
