/*
 * Serves the wx grid the cells of a TwwDBGrid on demand: counts, texts, types and titles are read
 * from the model only when the grid asks, so only the rows it paints are read. Check-box columns
 * report the bool type and share one read-only, centred attribute.
 */
#include "ui/wx/dbaware/grid_table.h"

#include "ui/dbaware/db_grid.h"
#include "ui/wx/convert.h"

namespace ui::wx {

TwwGridTable::TwwGridTable(TwwDBGrid& model) : FModel(model), FCheckBoxAttr(new wxGridCellAttr) {
  FCheckBoxAttr->SetReadOnly();
  FCheckBoxAttr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
}

TwwGridTable::~TwwGridTable() {
  FCheckBoxAttr->DecRef();
}

int TwwGridTable::GetNumberRows() {
  return FModel.RowCount();
}

int TwwGridTable::GetNumberCols() {
  return FModel.ColumnCount();
}

wxString TwwGridTable::GetValue(int row, int col) {
  // Check-box cells answer "1" or an empty string, which the bool renderer shows as checked and
  // unchecked.
  if (FModel.ColumnIsCheckBox(col)) return FModel.CellChecked(row, col) ? "1" : "";
  return ToWx(FModel.CellText(row, col));
}

void TwwGridTable::SetValue(int, int, const wxString&) {}

wxString TwwGridTable::GetTypeName(int, int col) {
  return FModel.ColumnIsCheckBox(col) ? wxGRID_VALUE_BOOL : wxGRID_VALUE_STRING;
}

bool TwwGridTable::CanGetValueAs(int, int col, const wxString& typeName) {
  return typeName == (FModel.ColumnIsCheckBox(col) ? wxGRID_VALUE_BOOL : wxGRID_VALUE_STRING);
}

bool TwwGridTable::GetValueAsBool(int row, int col) {
  return FModel.CellChecked(row, col);
}

wxString TwwGridTable::GetColLabelValue(int col) {
  if (col < 0 || col >= FModel.ColumnCount()) return {};
  std::string title = FModel.Columns()[static_cast<std::size_t>(col)].Title;
  // The column the rows are sorted by, and which way.
  if (col == FModel.SortColumn()) title += FModel.SortDescending() ? " ▼" : " ▲";
  return ToWx(title);
}

// The row labels are the indicator column, which the grid view draws.
wxString TwwGridTable::GetRowLabelValue(int) {
  return {};
}

// Text columns get no attribute, so the grid's defaults apply. Each check-box cell gets the shared
// attribute with one more reference, which the grid releases after use; the destructor drops the
// table's own reference.
wxGridCellAttr* TwwGridTable::GetAttr(int, int col, wxGridCellAttr::wxAttrKind) {
  if (!FModel.ColumnIsCheckBox(col)) return nullptr;
  FCheckBoxAttr->IncRef();
  return FCheckBoxAttr;
}

}  // namespace ui::wx
