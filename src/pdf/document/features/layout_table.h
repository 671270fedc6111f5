// A grid of cells with wrapped text, drawn row by row so that a long table can run over several pages. It is set in
// the painter's font, alignment and line style. Rows and columns count from 1, and lengths are points.
//
// Measuring and drawing use the document's painter, which throws as it says on its first use (pages/page_painter.h);
// nothing else here throws.

#pragma once

#include <map>
#include <string>
#include <utility>

namespace quorio::pdf {

class TPDFDocument;

class TPDFTable {
public:
    static constexpr double kDefaultColumnWidth = 100;
    /// Between a cell's text and its border.
    static constexpr double kCellPadding = 2;

    TPDFTable(int rowCount, int columnCount) : FRowCount(rowCount), FColumnCount(columnCount) {}

    int RowCount() const { return FRowCount; }
    int ColumnCount() const { return FColumnCount; }
    void SetColumnWidth(int column, double width) { FColumnWidths[column] = width; }
    void SetCellText(int row, int column, std::u16string text) { FTexts[{row, column}] = std::move(text); }

    /// Draws as many whole rows of that run as fit into `height`, on the selected page, and gives the height that they
    /// take. A row is as tall as its longest text. A `lastRow` below 1 means the last.
    double DrawRows(TPDFDocument& document, double left, double top, double height, int firstRow, int lastRow);
    /// The row after which the next page goes on; 0 when the last call drew none.
    int LastDrawnRow() const { return FLastDrawnRow; }

private:
    double ColumnWidth(int column) const;
    std::u16string_view CellText(int row, int column) const;
    double RowHeight(TPDFDocument& document, int row) const;
    void DrawRow(TPDFDocument& document, int row, double left, double top, double height) const;

    int FRowCount;
    int FColumnCount;
    int FLastDrawnRow = 0;
    std::map<int, double> FColumnWidths;
    std::map<std::pair<int, int>, std::u16string> FTexts;
};

/// The document owns the table, and keeps it, at the same address, until it is loaded again, made blank or destroyed.
/// Null when either count is below 1.
TPDFTable* CreateTable(TPDFDocument& document, int rowCount, int columnCount);
/// `table` if it is one of the document's, else null.
TPDFTable* FindTable(TPDFDocument& document, const TPDFTable* table);
/// TPDFTable::DrawRows; 0 for a table that is not the document's.
double DrawTableRows(TPDFDocument& document, const TPDFTable* table, double left, double top, double height,
                     int firstRow, int lastRow);

}  // namespace quorio::pdf
