/*
 * Holds a grid's columns, its rows of text and a current row. Every change to the columns, the
 * rows or a cell emits RowsChanged. Clicks reach the form's handlers only for a row, or a title
 * column, that exists.
 */
#include "ui/list_grid.h"

#include <stdexcept>

namespace ui {

namespace {

// Cell returns a reference, so any missing cell shares this one empty string instead of a
// temporary.
const std::string kEmpty;

}  // namespace

void TListGrid::SetColumns(std::vector<TListColumn> columns) {
  FColumns = std::move(columns);
  RowsChanged.Emit();
}

void TListGrid::SetRows(std::vector<std::vector<std::string>> rows) {
  FRows = std::move(rows);
  RowsChanged.Emit();
  // The current row is kept while it still indexes a row, else it becomes 0, or -1 with no rows.
  // With row 2 current, four new rows keep 2 and one new row gives 0. RowsChanged runs before
  // this, so its listeners may still see the old row.
  SetRow(FRow >= 0 && FRow < RowCount() ? FRow : (FRows.empty() ? -1 : 0));
}

const std::string& TListGrid::Cell(int row, int col) const {
  // Only the row's own vector bounds the column here, not ColumnCount.
  if (row < 0 || row >= RowCount() || col < 0) return kEmpty;
  const std::vector<std::string>& cells = FRows[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)]
                                                      : kEmpty;
}

void TListGrid::SetCell(int row, int col, const std::string& text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColumnCount())
    throw std::out_of_range("no cell " + std::to_string(row) + ", " + std::to_string(col));
  std::vector<std::string>& cells = FRows[static_cast<std::size_t>(row)];
  // A short row grows on write: row {"False"} with col 1 becomes two cells, the first kept.
  if (cells.size() <= static_cast<std::size_t>(col))
    cells.resize(static_cast<std::size_t>(col) + 1);
  cells[static_cast<std::size_t>(col)] = text;
  RowsChanged.Emit();
}

void TListGrid::SetRow(int row) {
  Set(FRow, row >= 0 && row < RowCount() ? row : -1);
}

void TListGrid::ClickCell(int row, int col) {
  // The column is not checked, so a click past the last column still becomes current and reaches
  // OnClickCell.
  if (row < 0 || row >= RowCount()) return;
  SetRow(row);
  if (OnClickCell) OnClickCell(row, col);
}

void TListGrid::ClickTitle(int col) {
  if (col >= 0 && col < ColumnCount() && OnTitleClick) OnTitleClick(col);
}

}  // namespace ui
