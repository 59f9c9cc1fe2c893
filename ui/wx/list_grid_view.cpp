/*
 * Shows a TListGrid in a wx grid through a virtual table that reads cells from the model on
 * demand. The model's RowsChanged signal drives SyncRows, which tells the grid of added or removed
 * columns and rows and resizes columns when their list changed; it then calls SyncCurrent to move
 * the selection to the model's row. Clicks on cells and column titles go to the model through the
 * binding's guard, and FSyncing stops the view from following the model's row while a click is
 * being handled.
 */
#include "ui/wx/list_grid_view.h"

#include <wx/settings.h>

#include <algorithm>

#include "ui/wx/convert.h"
#include "ui/wx/font.h"

namespace ui::wx {

namespace {

// Room around a cell's text, so that a column of n characters shows n of them.
constexpr int kCellPadding = 8;

// A grid on a custom table learns of count changes only from these messages. For appends, the
// second argument is how many were added. For deletions, it is the first index removed and the
// third argument is how many: 5 rows shrinking to 3 sends position 3, count 2.
void Notify(wxGrid& grid, int message, int position, int count) {
  wxGridTableMessage notice(grid.GetTable(), message, position, count);
  grid.ProcessTableMessage(notice);
}

}  // namespace

// The model's rows as the wx grid asks for them, cell by cell.
class TListGridView::Table : public wxGridTableBase {
 public:
  explicit Table(TListGrid& model) : FModel(model) {}

  int GetNumberRows() override { return FModel.RowCount(); }
  int GetNumberCols() override { return FModel.ColumnCount(); }
  wxString GetValue(int row, int col) override {
    if (CheckBox(col)) return FModel.Checked(row, col) ? "1" : "";
    return ToWx(FModel.Cell(row, col));
  }
  void SetValue(int, int, const wxString&) override {}
  wxString GetTypeName(int, int col) override {
    return CheckBox(col) ? wxGRID_VALUE_BOOL : wxGRID_VALUE_STRING;
  }
  bool CanGetValueAs(int row, int col, const wxString& typeName) override {
    return typeName == GetTypeName(row, col);
  }
  bool GetValueAsBool(int row, int col) override { return FModel.Checked(row, col); }
  wxString GetColLabelValue(int col) override {
    if (col < 0 || col >= FModel.ColumnCount()) return {};
    return ToWx(FModel.Columns()[static_cast<std::size_t>(col)].Title);
  }
  wxString GetRowLabelValue(int) override { return {}; }

 private:
  // A column index out of range counts as a text column.
  bool CheckBox(int col) const {
    return col >= 0 && col < FModel.ColumnCount() &&
           FModel.Columns()[static_cast<std::size_t>(col)].CheckBox;
  }

  TListGrid& FModel;
};

TListGridView::TListGridView(TFormView& form, wxWindow* parent, TListGrid& model,
                             const wxRect& rect)
    : wxGrid(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxBORDER_SUNKEN),
      FModel(model),
      FBinding(form, model, *this, [this] { SyncCurrent(); }) {
  // The grid takes ownership of the table and deletes it.
  SetTable(new Table(model), true);
  SetFont(FormFont());
  SetDefaultCellFont(FormFont());
  SetLabelFont(FormFont());
  SetDefaultRowSize(GetCharHeight() + 6, true);
  SetColLabelSize(GetCharHeight() + 8);
  SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  SetRowLabelSize(0);
  EnableEditing(false);
  DisableDragRowSize();
  SetSelectionMode(wxGridSelectRows);
  // Whole rows are selected, so the frame around the cursor cell is hidden.
  SetCellHighlightPenWidth(0);
  SetCellHighlightROPenWidth(0);

  Bind(wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& event) {
    const int row = event.GetRow();
    const int col = event.GetCol();
    // While the model handles the click, SyncCurrent returns at once; it runs a single time
    // afterwards, when the model's row is settled.
    FSyncing = true;
    FBinding.Guarded([&] { FModel.ClickCell(row, col); });
    FSyncing = false;
    SyncCurrent();
  });
  Bind(wxEVT_GRID_LABEL_LEFT_CLICK, [this](wxGridEvent& event) {
    const int col = event.GetCol();
    // A negative row means the click was on a column title, and a negative column means the corner
    // cell.
    if (event.GetRow() < 0 && col >= 0) FBinding.Guarded([&] { FModel.ClickTitle(col); });
  });
  // This is connected before the first SyncRows, and the destructor disconnects it so the signal
  // never calls into a destroyed view.
  FRowsChangedId = model.RowsChanged.Connect([this] { SyncRows(); });
  SyncRows();
  FBinding.Refresh();
}

TListGridView::~TListGridView() {
  FModel.RowsChanged.Disconnect(FRowsChangedId);
}

void TListGridView::SyncRows() {
  const int haveCols = GetNumberCols();
  const int wantCols = FModel.ColumnCount();
  if (wantCols > haveCols) Notify(*this, wxGRIDTABLE_NOTIFY_COLS_APPENDED, wantCols - haveCols, 0);
  if (wantCols < haveCols)
    Notify(*this, wxGRIDTABLE_NOTIFY_COLS_DELETED, wantCols, haveCols - wantCols);
  // Widths and check-box attributes are set only when the column list differs from the one last
  // shown. For example, a width of 10 characters at 7 pixels each gives 78 pixels.
  if (FModel.Columns() != FShownColumns) {
    const int charWidth = GetCharWidth();
    for (int col = 0; col < wantCols; ++col) {
      const TListColumn& column = FModel.Columns()[static_cast<std::size_t>(col)];
      SetColSize(col, column.DisplayWidth * charWidth + kCellPadding);
      if (column.CheckBox) {
        wxGridCellAttr* attr = new wxGridCellAttr;
        attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        SetColAttr(col, attr);
      }
    }
    FShownColumns = FModel.Columns();
  }
  const int have = GetNumberRows();
  const int want = FModel.RowCount();
  if (want > have) Notify(*this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, want - have, 0);
  if (want < have) Notify(*this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, want, have - want);
  ForceRefresh();
  SyncCurrent();
}

void TListGridView::SyncCurrent() {
  if (FSyncing) return;
  const int row = FModel.Row();
  if (row < 0 || row >= GetNumberRows() || GetNumberCols() == 0) {
    ClearSelection();
    return;
  }
  // The cursor keeps its column; the column is clamped at 0 when the grid has no cursor yet.
  if (GetGridCursorRow() != row) SetGridCursor(row, std::max(0, GetGridCursorCol()));
  SelectRow(row);
  MakeCellVisible(row, 0);
}

}  // namespace ui::wx
