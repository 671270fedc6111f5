/*
 * Lays out tables of wrapped text and draws them a run of rows at a time. DrawRows measures each
 * row with the painter's current text settings, draws it if it still fits, and remembers it so
 * that the caller can go on from there. The tables live in a feature of the document, and
 * DrawTableRows draws one only after finding it there.
 */
#include "pdf/document/features/layout_table.h"

#include <algorithm>
#include <deque>

#include "pdf/document/document.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/document/painter/paragraphs.h"
#include "pdf/document/painter/shapes.h"
#include "pdf/document/painter/text_boxes.h"

namespace quorio::pdf {
namespace {

constexpr double kBothPaddings = 2 * TPDFTable::kCellPadding;

struct LayoutTables final : DocumentFeature {
    bool HoldsObjects() const override { return false; }

    // A deque, because adding at its end leaves the elements already there at their addresses,
    // which callers hold as pointers.
    std::deque<TPDFTable> List;
};

}  // namespace

double TPDFTable::ColumnWidth(int column) const {
    const auto found = FColumnWidths.find(column);
    return found != FColumnWidths.end() ? found->second : kDefaultColumnWidth;
}

std::u16string_view TPDFTable::CellText(int row, int column) const {
    const auto found = FTexts.find({row, column});
    return found != FTexts.end() ? found->second : std::u16string_view();
}

double TPDFTable::RowHeight(TPDFDocument& document, int row) const {
    const TPDFPainter& painter = Painter(document.PageTree());
    // A row of empty cells is still one text size high, before the paddings.
    double height = painter.State().TextSize;
    for (int column = 0; column++ < FColumnCount;) {
        height = std::max(height, GetWrappedWideTextHeight(painter, ColumnWidth(column) - kBothPaddings,
                                                           CellText(row, column), document.Settings.BreakString));
    }
    return height + kBothPaddings;
}

void TPDFTable::DrawRow(TPDFDocument& document, int row, double left, double top, double height) const {
    TPDFPainter& painter = Painter(document.PageTree());
    for (int column = 0; column++ < FColumnCount;) {
        const double width = ColumnWidth(column);
        Rectangle(painter, {left, top, width, height}, Paint::Outline);
        // Heights run down from the top edge, so the padding is subtracted from it. The width is
        // the one that RowHeight wrapped to, so that the lines break alike.
        const PageBox inside{left + kCellPadding, top - kCellPadding, width - kBothPaddings, height - kCellPadding};
        DrawWideTextBox(painter, inside, CellText(row, column), {.Vertical = VerticalAlignment::Top},
                        document.Settings.BreakString);
        left += width;
    }
}

double TPDFTable::DrawRows(TPDFDocument& document, double left, double top, double height, int firstRow, int lastRow) {
    if (lastRow < 1 || lastRow > FRowCount) lastRow = FRowCount;
    FLastDrawnRow = 0;
    double used = 0;
    for (int row = std::max(firstRow, 1) - 1; row++ < lastRow;) {
        const double rowHeight = RowHeight(document, row);
        // Stops before the first row that does not fit: with 50 points and rows of 20, two are
        // drawn and 40 is returned. If the first row is already too tall, nothing is drawn and
        // FLastDrawnRow stays 0.
        if (used + rowHeight > height) break;
        DrawRow(document, row, left, top - used, rowHeight);
        used += rowHeight;
        FLastDrawnRow = row;
    }
    return used;
}

TPDFTable* CreateTable(TPDFDocument& document, int rowCount, int columnCount) {
    if (rowCount < 1 || columnCount < 1) return nullptr;
    return &document.Feature<LayoutTables>().List.emplace_back(rowCount, columnCount);
}

TPDFTable* FindTable(TPDFDocument& document, const TPDFTable* table) {
    for (TPDFTable& own : document.Feature<LayoutTables>().List) {
        // Only addresses are compared; the caller's pointer is not read through.
        if (&own == table) return &own;
    }
    return nullptr;
}

double DrawTableRows(TPDFDocument& document, const TPDFTable* table, double left, double top, double height,
                     int firstRow, int lastRow) {
    TPDFTable* own = FindTable(document, table);
    return own != nullptr ? own->DrawRows(document, left, top, height, firstRow, lastRow) : 0;
}

}  // namespace quorio::pdf
