/*
 * Presents a TwwDBGrid model in a wxGrid whose data comes from a TwwGridTable over the same model.
 * The binding's refresh applies columns and options, RowsChanged resizes the grid's rows through
 * table notices, and CurrentChanged moves the grid cursor to the model's cell. User events go
 * through Guarded into the model. FSyncing stops the loop between the view moving the cursor and
 * the grid reporting that move back as a selection.
 */
#include "ui/wx/dbaware/db_grid_view.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "ui/wx/control_views.h"
#include "ui/wx/convert.h"
#include "ui/wx/dbaware/cell_editor.h"
#include "ui/wx/dbaware/grid_table.h"
#include "ui/wx/font.h"
#include "ui/wx/keys.h"

namespace ui::wx {

namespace {

// The indicator column is as wide as the corner button above it.
constexpr int kIndicatorWidth = TwwDBGrid::kIButtonWidth;
// Room around a cell's text, so that a column of n characters shows n of them.
constexpr int kCellPadding = 8;

// For appended notices the second argument is the count added; for deleted ones it is the first
// position and the third the count.
void Notify(wxGrid& grid, int message, int position, int count) {
  wxGridTableMessage notice(grid.GetTable(), message, position, count);
  grid.ProcessTableMessage(notice);
}

}  // namespace

TwwDBGridView::TwwDBGridView(TFormView& form, wxWindow* parent, TwwDBGrid& model,
                             const wxRect& rect)
    : wxGrid(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxWANTS_CHARS | wxBORDER_SUNKEN),
      FForm(form),
      FModel(model),
      FBinding(form, model, *this, [this] { RefreshOptions(); }) {
  // The true hands the table's ownership to the grid.
  SetTable(new TwwGridTable(model), true);
  SetFont(FormFont());
  SetDefaultCellFont(FormFont());
  SetLabelFont(FormFont());
  // The true also resizes rows that already exist.
  SetDefaultRowSize(GetCharHeight() + 6, true);
  SetDefaultCellOverflow(false);
  SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  SetGridLineColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
  SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  DisableDragRowSize();

  // The corner button is a child window of the corner label, so it sits above the indicator
  // column.
  FCornerButton =
      new TButtonView(form, GetGridCornerLabelWindow(), model.IButton,
                      wxRect(0, 0, TwwDBGrid::kIButtonWidth, TwwDBGrid::kIButtonHeight));

  Bind(wxEVT_GRID_CELL_LEFT_CLICK, &TwwDBGridView::OnCellLeftClick, this);
  Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &TwwDBGridView::OnCellLeftDClick, this);
  Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &TwwDBGridView::OnLabelLeftClick, this);
  Bind(wxEVT_GRID_SELECT_CELL, &TwwDBGridView::OnSelectCell, this);
  Bind(wxEVT_GRID_EDITOR_SHOWN, &TwwDBGridView::OnEditorShown, this);
  Bind(wxEVT_GRID_TABBING, &TwwDBGridView::OnTabbing, this);
  Bind(wxEVT_GRID_COL_AUTO_SIZE, &TwwDBGridView::OnColAutoSize, this);
  Bind(wxEVT_KEY_DOWN, &TwwDBGridView::OnKeyDown, this);
  Bind(wxEVT_SIZE, &TwwDBGridView::OnSize, this);

  // The ids are kept so the destructor can disconnect, and the model does not call into a
  // destroyed view.
  FRowsChangedId = model.RowsChanged.Connect([this] { SyncRows(); });
  FCurrentChangedId = model.CurrentChanged.Connect([this] { SyncCurrent(); });
  FBinding.Refresh();
  // Runs after the refresh so columns exist before the cursor is placed.
  SyncCurrent();
}

TwwDBGridView::~TwwDBGridView() {
  FModel.RowsChanged.Disconnect(FRowsChangedId);
  FModel.CurrentChanged.Disconnect(FCurrentChangedId);
}

bool TwwDBGridView::Guarded(const std::function<void()>& handler) const {
  return FBinding.Guarded(handler);
}

// ---- the model's settings ----

void TwwDBGridView::RefreshOptions() {
  ApplyColumns();
  const TwwDBGridOptions& options = FModel.Options();
  // The block applies options only on the first refresh or when they differ from the last shown.
  if (!FOptionsShown || options != FShownOptions) {
    EnableEditing(options.Editing);
    // A title row is never shorter than the corner button it holds.
    SetColLabelSize(options.Titles ? std::max(TwwDBGrid::kIButtonHeight, GetCharHeight() + 6) : 0);
    SetRowLabelSize(options.Indicator ? kIndicatorWidth : 0);
    EnableDragColSize(options.ColumnResize);
    EnableGridLines(options.ColLines || options.RowLines);
    SetSelectionMode(options.RowSelect ? wxGridSelectRows : wxGridSelectCells);
    // In row selection the cell highlight is hidden, leaving only the selected row.
    SetCellHighlightPenWidth(options.RowSelect ? 0 : 2);
    SetCellHighlightROPenWidth(options.RowSelect ? 0 : 1);
    // The string type is re-registered only when WordWrap itself changes, since each registration
    // makes a new renderer and editor.
    if (!FOptionsShown || options.WordWrap != FShownOptions.WordWrap) {
      if (options.WordWrap) {
        RegisterDataType(wxGRID_VALUE_STRING, new wxGridCellAutoWrapStringRenderer,
                         new TwwCellEditor<wxGridCellAutoWrapStringEditor>(FForm, FModel));
      } else {
        RegisterDataType(wxGRID_VALUE_STRING, new wxGridCellStringRenderer,
                         new TwwCellEditor<wxGridCellTextEditor>(FForm, FModel));
      }
    }
    ShowScrollbars(options.HorzScrollBar ? wxSHOW_SB_DEFAULT : wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    FShownOptions = options;
    FOptionsShown = true;
  }
  // The title colour, button position and repaint run on every refresh, even when the options were
  // unchanged.
  SetLabelBackgroundColour(FModel.TitleColor() ? ToWx(*FModel.TitleColor())
                                               : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // Centres the button in the title row: a 30-pixel row with a 20-pixel button puts it at 5; a
  // shorter row puts it at 0.
  FCornerButton->Move(0, std::max(0, (GetColLabelSize() - TwwDBGrid::kIButtonHeight) / 2));
  GetGridColLabelWindow()->Refresh();
  ClearAttrCache();
  ApplyFixedCols();
  ForceRefresh();
}

void TwwDBGridView::ApplyColumns() {
  // Widths are recomputed only when the column list differs from the one last applied.
  if (FModel.Columns() == FShownColumns) return;
  const int have = GetNumberCols();
  const int want = FModel.ColumnCount();
  if (want > have) Notify(*this, wxGRIDTABLE_NOTIFY_COLS_APPENDED, want - have, 0);
  // Five shown columns and three wanted deletes two starting at position 3.
  if (want < have) Notify(*this, wxGRIDTABLE_NOTIFY_COLS_DELETED, want, have - want);
  const int charWidth = GetCharWidth();
  for (int col = 0; col < want; ++col) {
    // A 10-character column with 7-pixel characters gets 10 × 7 + 8 = 78 pixels.
    SetColSize(col, FModel.Columns()[static_cast<std::size_t>(col)].DisplayWidth * charWidth +
                        kCellPadding);
  }
  FShownColumns = FModel.Columns();
}

// wx refuses to freeze while the grid has no size or no rows; OnSize and SyncRows come back.
void TwwDBGridView::ApplyFixedCols() {
  // FreezeTo is called only when the frozen count differs from the model's.
  if (GetNumberFrozenCols() != FModel.FixedCols()) FreezeTo(0, FModel.FixedCols());
}

// ---- the model's rows and current cell ----

void TwwDBGridView::SyncRows() {
  const int have = GetNumberRows();
  const int want = FModel.RowCount();
  if (want > have) Notify(*this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, want - have, 0);
  // Rows beyond the model's count are deleted from the end, keeping the grid's count equal to the
  // model's.
  if (want < have) Notify(*this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, want, have - want);
  ClearAttrCache();
  ApplyFixedCols();
  ForceRefresh();
}

void TwwDBGridView::SyncCurrent() {
  // A move the view itself started, in OnSelectCell or below, must not be pushed back to the grid.
  if (FSyncing) return;
  const int row = FModel.Row();
  const int col = FModel.Col();
  // An editor the model has dropped (its record went away) goes too; the model ignores its text.
  if (IsCellEditControlEnabled() && !FModel.EditorOpen()) DisableCellEditControl();
  // A row of -1 or past the grid's rows leaves the cursor where it is; the labels still repaint.
  if (row >= 0 && row < GetNumberRows() && col < GetNumberCols()) {
    FSyncing = true;
    if (GetGridCursorRow() != row || GetGridCursorCol() != col) SetGridCursor(row, col);
    MakeCellVisible(row, col);
    if (FModel.Options().RowSelect) SelectRow(row);
    FSyncing = false;
  }
  // Repaints the indicator column so its mark follows the model's current row.
  GetGridRowLabelWindow()->Refresh();
}

// ---- painting ----

void TwwDBGridView::DrawRowLabel(wxDC& dc, int row) {
  // The base label is drawn first; the mark is painted over it, centred in the row's label.
  wxGrid::DrawRowLabel(dc, row);
  const TRowIndicator indicator = FModel.RowIndicator(row);
  if (indicator == TRowIndicator::None) return;
  const wxPoint c(GetRowLabelSize() / 2, GetRowTop(row) + GetRowHeight(row) / 2);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  switch (indicator) {
    case TRowIndicator::Current: {
      const wxPoint arrow[] = {{c.x - 2, c.y - 4}, {c.x + 2, c.y}, {c.x - 2, c.y + 4}};
      dc.DrawPolygon(3, arrow);
      break;
    }
    case TRowIndicator::Editing:  // an I-beam
      dc.DrawLine(c.x, c.y - 4, c.x, c.y + 5);
      dc.DrawLine(c.x - 2, c.y - 4, c.x + 3, c.y - 4);
      dc.DrawLine(c.x - 2, c.y + 4, c.x + 3, c.y + 4);
      break;
    case TRowIndicator::Inserting:  // an asterisk
      dc.DrawLine(c.x, c.y - 4, c.x, c.y + 5);
      dc.DrawLine(c.x - 3, c.y - 2, c.x + 4, c.y + 3);
      dc.DrawLine(c.x - 3, c.y + 2, c.x + 4, c.y - 3);
      break;
    case TRowIndicator::None:
      break;
  }
}

wxPen TwwDBGridView::GetColGridLinePen(int col) {
  // Line drawing is enabled when either kind is set, so the unset kind is hidden here with a
  // transparent pen.
  return FModel.Options().ColLines ? wxGrid::GetColGridLinePen(col) : *wxTRANSPARENT_PEN;
}

wxPen TwwDBGridView::GetRowGridLinePen(int row) {
  return FModel.Options().RowLines ? wxGrid::GetRowGridLinePen(row) : *wxTRANSPARENT_PEN;
}

// Fits a column to its title and the rows now visible; check-box columns fit the title only.
void TwwDBGridView::FitColumn(int col) {
  wxClientDC dc(GetGridWindow());
  dc.SetFont(GetLabelFont());
  int width = dc.GetTextExtent(GetColLabelValue(col)).x;
  if (!FModel.ColumnIsCheckBox(col)) {
    dc.SetFont(GetDefaultCellFont());
    const int top = CalcUnscrolledPosition(wxPoint(0, 0)).y;
    // The true clamps positions past either end to a valid row, and the loop skips a -1.
    const int first = YToRow(top, true);
    const int last = YToRow(top + GetGridWindow()->GetClientSize().y, true);
    for (int row = first; row >= 0 && row <= last; ++row)
      width = std::max(width, dc.GetTextExtent(GetCellValue(row, col)).x);
  }
  SetColSize(col, width + kCellPadding);
  ForceRefresh();
}

// ---- the user ----

void TwwDBGridView::OnCellLeftClick(wxGridEvent& event) {
  bool toggled = false;
  // After an error the click ends here, so the grid does not try the move a second time.
  if (!Guarded([&] { toggled = FModel.ClickCell(event.GetRow(), event.GetCol()); })) return;
  // A toggled check box takes the click: focus goes to the cells and the grid neither selects nor
  // edits.
  if (toggled) {
    GetGridWindow()->SetFocus();
    return;
  }
  event.Skip();
}

void TwwDBGridView::OnCellLeftDClick(wxGridEvent& event) {
  // The grid handles the double click whatever the model does.
  event.Skip();
  Guarded([this] { FModel.DblClick(); });
}

void TwwDBGridView::OnLabelLeftClick(wxGridEvent& event) {
  // A column's title: the model's; the grid would select the whole column instead.
  if (event.GetRow() < 0 && event.GetCol() >= 0) {
    const int col = event.GetCol();
    Guarded([&] { FModel.TitleClick(col); });
    return;
  }
  event.Skip();
}

void TwwDBGridView::OnSelectCell(wxGridEvent& event) {
  // A move started by SyncCurrent passes straight through to the grid.
  if (FSyncing) {
    event.Skip();
    return;
  }
  const int row = event.GetRow();
  FSyncing = true;
  const bool moved = Guarded([&] { FModel.SetCurrentCell(row, event.GetCol()); });
  FSyncing = false;
  // When Guarded reports failure, the veto keeps the grid's cursor on the cell it was in.
  if (!moved) {
    event.Veto();
    return;
  }
  event.Skip();
  // Storing the record left may have shifted the rows (a new row dropped): follow the model once
  // the grid has finished its own move.
  if (FModel.Row() != row) CallAfter(&TwwDBGridView::SyncCurrent);
  GetGridRowLabelWindow()->Refresh();
}

void TwwDBGridView::OnEditorShown(wxGridEvent& event) {
  bool editing = false;
  // The editor opens only when the handler succeeded and the model agreed to begin editing.
  if (!Guarded([&] { editing = FModel.BeginCellEdit(); }) || !editing) {
    event.Veto();
    return;
  }
  event.Skip();
}

void TwwDBGridView::OnKeyDown(wxKeyEvent& event) {
  const TKey key = ToKey(event.GetKeyCode());
  // Enter closes the editor and stays in the cell: the record stays pending until the user
  // leaves it.
  if (key == VK_RETURN && IsCellEditControlEnabled()) {
    DisableCellEditControl();
    return;
  }
  bool taken = false;
  // Keys that map to 0 skip the model. A failed handler counts as taken, so the grid does not act
  // on the key as well.
  if (key != 0 && !Guarded([&] { taken = FModel.KeyDown(key, ToShiftState(event)); })) taken = true;
  if (!taken) event.Skip();
}

void TwwDBGridView::OnTabbing(wxGridEvent& event) {
  // With Tabs the grid moves between cells; otherwise Tab moves focus to the next or previous
  // control.
  if (FModel.Options().Tabs) {
    event.Skip();
    return;
  }
  Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
}

void TwwDBGridView::OnColAutoSize(wxGridSizeEvent& event) {
  // Fits the column the user asked to auto-size.
  FitColumn(event.GetRowOrCol());
}

void TwwDBGridView::OnSize(wxSizeEvent& event) {
  event.Skip();
  // The freeze is retried after the size event is handled, since wx refuses it while the grid has
  // no size.
  if (GetNumberFrozenCols() != FModel.FixedCols()) CallAfter(&TwwDBGridView::ApplyFixedCols);
}

}  // namespace ui::wx
