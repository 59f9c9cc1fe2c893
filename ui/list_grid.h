#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

// One column of a list grid: its title, its width in characters, and whether it shows a check
// box (a cell reading "True" is ticked).
struct TListColumn {
  std::string Title;
  int DisplayWidth = 10;
  bool CheckBox = false;
  friend bool operator==(const TListColumn&, const TListColumn&) = default;
};

// A read-only list of rows in columns, with a current row: the groups of the group dialog, the
// rows of an import's preview, the sets of duplicates. Clicks on cells and on titles go to the
// form, which changes what the rows hold.
class TListGrid : public TControl {
 public:
  using TControl::TControl;

  const std::vector<TListColumn>& Columns() const { return FColumns; }
  void SetColumns(std::vector<TListColumn> columns);
  int ColumnCount() const { return static_cast<int>(FColumns.size()); }

  // The rows, each with a text per column (missing ones read empty). The current row stays
  // where it was when it is still a row, else moves to the first (none without rows).
  void SetRows(std::vector<std::vector<std::string>> rows);
  int RowCount() const { return static_cast<int>(FRows.size()); }
  const std::string& Cell(int row, int col) const;
  // One cell's text; the row and column must exist.
  void SetCell(int row, int col, const std::string& text);
  bool Checked(int row, int col) const { return Cell(row, col) == "True"; }

  // The current row, -1 for none.
  int Row() const { return FRow; }
  // A row out of range makes none current.
  void SetRow(int row);

  // The user clicks a cell: it becomes current, then OnClickCell runs.
  void ClickCell(int row, int col);
  // The user clicks a column's title.
  void ClickTitle(int col);
  std::function<void(int row, int col)> OnClickCell;
  std::function<void(int col)> OnTitleClick;

  // The rows or the columns changed; Changed says the current row moved.
  TSignal RowsChanged;

 private:
  std::vector<TListColumn> FColumns;
  std::vector<std::vector<std::string>> FRows;
  int FRow = -1;
};

}  // namespace ui
