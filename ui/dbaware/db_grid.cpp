/*
 * Implements the data-aware grid. Columns are tied to data-set fields by name through FFieldIndex,
 * which is resolved again when the columns change or the data set opens or closes. Cells are read
 * by record number through ReadCell, without moving the cursor. An in-place editor keeps typed
 * text in FEditorText, and CommitEdit writes it into the field; UpdateData calls CommitEdit
 * whenever the data set is about to store the record. Data-set notifications close the editor when
 * its record moves or leaves edit mode, and they raise RowsChanged and CurrentChanged for the
 * view.
 */
#include "ui/dbaware/db_grid.h"

#include <algorithm>

#include "dbengine/dataset.h"
#include "dbengine/field.h"
#include "ui/dbaware/confirm_delete.h"

namespace ui {

namespace {

// The text a yes/no field reads when it is ticked.
constexpr const char* kTrueText = "True";

// The states in which the current record holds changes not yet stored.
bool Pending(dbengine::TDataSetState state) {
  return state == dbengine::dsEdit || state == dbengine::dsInsert;
}

}  // namespace

TwwDBGrid::TwwDBGrid(std::string name, Screen& screen, const TForm* owner)
    : TControl(name), IButton(name + "IButton"), FScreen(screen), FOwner(owner) {
  IButton.SetVisible(false);
}

// ---- columns and options ----

void TwwDBGrid::SetColumns(std::vector<TwwColumn> columns) {
  // The editor belongs to a column position that may not survive the new columns, so it is closed
  // first.
  CloseEditor();
  FColumns = std::move(columns);
  ResolveFields();
  // Keeps at least one column free to scroll: with 4 columns and 5 fixed, FFixedCols becomes 3,
  // and with no columns it becomes 0.
  FFixedCols = std::min(FFixedCols, std::max(0, ColumnCount() - 1));
  FCol = std::clamp(FCol, 0, std::max(0, ColumnCount() - 1));
  Changed.Emit();
  RowsChanged.Emit();
}

void TwwDBGrid::ResolveFields() {
  // Everything is reset to -1 first, so a closed data set or an unknown field name leaves the
  // column blank rather than holding a stale index.
  FFieldIndex.assign(FColumns.size(), -1);
  dbengine::TDataSet* dataSet = DataSet();
  if (dataSet == nullptr || !dataSet->Active()) return;
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    if (dbengine::TField* field = dataSet->FindField(FColumns[i].FieldName))
      FFieldIndex[i] = field->Index();
  }
}

int TwwDBGrid::ColumnFieldIndex(int col) const {
  if (!Active() || col < 0 || col >= ColumnCount()) return -1;
  return FFieldIndex[static_cast<std::size_t>(col)];
}

dbengine::TField* TwwDBGrid::ColumnField(int col) const {
  const int index = ColumnFieldIndex(col);
  return index < 0 ? nullptr : &DataSet()->Fields(index);
}

bool TwwDBGrid::ColumnIsCheckBox(int col) const {
  const dbengine::TField* field = ColumnField(col);
  return field != nullptr && field->DataType() == dbengine::ftBoolean;
}

void TwwDBGrid::SetOptions(const TwwDBGridOptions& options) {
  FOptions = options;
  if (!FOptions.Editing) CloseEditor();
  Changed.Emit();
}

void TwwDBGrid::SetTitleColor(std::optional<TColor> color) {
  FTitleColor = color;
  Changed.Emit();
}

void TwwDBGrid::SetFixedCols(int count) {
  if (count < 0 || count >= ColumnCount() || count == FFixedCols) return;
  FFixedCols = count;
  Changed.Emit();
}

void TwwDBGrid::SetSortMark(int col, bool descending) {
  // An out-of-range column clears the mark, and descending only sticks when there is a column to
  // mark.
  const int column = col >= 0 && col < ColumnCount() ? col : -1;
  if (column == FSortColumn && descending == FSortDescending) return;
  FSortColumn = column;
  FSortDescending = column >= 0 && descending;
  Changed.Emit();
}

// ---- what a view paints ----

int TwwDBGrid::RowCount() const {
  return Active() ? std::max(0, DataSet()->RecordCount()) : 0;
}

std::string TwwDBGrid::ReadCell(int record, int field) const {
  return DataSet()->CellText(record, field);
}

std::string TwwDBGrid::CellText(int row, int col) const {
  const int field = ColumnFieldIndex(col);
  if (field < 0 || row < 0 || row >= RowCount()) return {};
  return ReadCell(row, field);
}

bool TwwDBGrid::CellChecked(int row, int col) const {
  // A check box is ticked only when the field's text is exactly "True"; NULL and other text read
  // as unticked.
  return ColumnIsCheckBox(col) && CellText(row, col) == kTrueText;
}

TRowIndicator TwwDBGrid::RowIndicator(int row) const {
  if (row < 0 || row != Row()) return TRowIndicator::None;
  switch (DataSet()->State()) {
    case dbengine::dsEdit:
      return TRowIndicator::Editing;
    case dbengine::dsInsert:
      return TRowIndicator::Inserting;
    default:
      return TRowIndicator::Current;
  }
}

// ---- the current cell ----

int TwwDBGrid::Row() const {
  // RecNo counts from 1, so row 0 is record 1.
  return Active() ? DataSet()->RecNo() - 1 : -1;
}

void TwwDBGrid::SetCurrentCell(int row, int col) {
  // A row outside the data, or the current one, is no move. For example, row equal to RowCount is
  // ignored.
  const bool rowMoves = row >= 0 && row < RowCount() && row != Row();
  const bool colMoves = col >= 0 && col < ColumnCount() && col != FCol;
  if (!rowMoves && !colMoves) return;
  // The editor's text belongs to the cell it was opened on, so it goes in before anything moves.
  CommitEdit();
  const int previousCol = FCol;
  if (colMoves) FCol = col;
  if (rowMoves) {
    try {
      DataSet()->SetRecNo(row + 1);
    } catch (...) {
      // The pending record could not be stored: the user stays where the error happened.
      FCol = previousCol;
      throw;
    }
  }
  CloseEditor();
  // Emitted here only for a column-only move; a row move reaches the view through the data-set
  // notifications, such as DataSetScrolled.
  if (!rowMoves) CurrentChanged.Emit();
}

// ---- in-place editing ----

bool TwwDBGrid::CanEditCurrentCell() const {
  if (!FOptions.Editing || Row() < 0 || !DataSet()->CanModify()) return false;
  const dbengine::TField* field = ColumnField(FCol);
  // Yes/no fields are toggled rather than typed into, and auto-increment values are never typed.
  return field != nullptr && field->DataType() != dbengine::ftBoolean &&
         field->DataType() != dbengine::ftAutoInc;
}

bool TwwDBGrid::BeginCellEdit() {
  if (FEditorOpen) return true;
  if (!CanEditCurrentCell() || !DataSource()->Edit()) return false;
  FEditorOpen = true;
  // The editor opens on the field's current text, so closing it untouched writes nothing, since
  // CommitEdit skips equal text.
  FEditorText = ColumnField(FCol)->AsString();
  RowsChanged.Emit();
  return true;
}

void TwwDBGrid::SetEditorText(const std::string& text) {
  if (FEditorOpen) FEditorText = text;
}

void TwwDBGrid::EndCellEdit(bool accept) {
  if (!FEditorOpen) return;
  if (accept) CommitEdit();
  CloseEditor();
}

void TwwDBGrid::CommitEdit() {
  if (!FEditorOpen) return;
  dbengine::TField* field = ColumnField(FCol);
  if (field == nullptr || field->AsString() == FEditorText) return;
  if (DataSource()->Edit()) field->SetAsString(FEditorText);
}

void TwwDBGrid::CloseEditor() {
  FEditorOpen = false;
  FEditorText.clear();
}

// ---- the user ----

bool TwwDBGrid::ClickCell(int row, int col) {
  // Only check-box cells act on a single click; other clicks return false, leaving them to the
  // view.
  if (!FOptions.Editing || !ColumnIsCheckBox(col) || row < 0 || row >= RowCount() ||
      !DataSet()->CanModify())
    return false;
  // Moving first commits any open editor and stores a pending record on another row, before the
  // toggle lands on this one.
  SetCurrentCell(row, col);
  ToggleCheckBox();
  return true;
}

void TwwDBGrid::ToggleCheckBox() {
  dbengine::TField* field = ColumnField(FCol);
  if (field == nullptr || !DataSource()->Edit()) return;
  field->SetAsBoolean(!field->AsBoolean());
}

bool TwwDBGrid::KeyDown(TKey key, TShiftState shift) {
  // Records are added only through the forms' own dialogs, never from the grid.
  if (key == VK_INSERT) return true;
  if (key == VK_DELETE && (shift & ssCtrl) != 0) {
    DeleteCurrentRecord();
    return true;
  }
  if (key == VK_SPACE && shift == 0 && !FEditorOpen && FOptions.Editing && ColumnIsCheckBox(FCol) &&
      Row() >= 0 && DataSet()->CanModify()) {
    ToggleCheckBox();
    return true;
  }
  return false;
}

void TwwDBGrid::DeleteCurrentRecord() {
  // Does nothing on a read-only grid or data set or on an empty one. The user must confirm before
  // anything is deleted.
  if (!FOptions.Editing || !Active() || DataSet()->IsEmpty() || !DataSet()->CanModify()) return;
  if (!ConfirmDelete(FScreen, FOwner)) return;
  CloseEditor();
  DataSet()->Delete();
}

void TwwDBGrid::DoExit() {
  if (!Active()) return;
  dbengine::TDataSet& dataSet = *DataSet();
  const dbengine::TField* field = FEditorOpen ? ColumnField(FCol) : nullptr;
  const bool typed = field != nullptr && field->AsString() != FEditorText;
  // A new row that has nothing set and nothing typed is cancelled rather than stored as an empty
  // record.
  if (dataSet.State() == dbengine::dsInsert && !dataSet.Modified() && !typed) {
    CloseEditor();
    dataSet.Cancel();
    return;
  }
  CommitEdit();
}

// ---- the data set ----

void TwwDBGrid::ActiveChanged() {
  CloseEditor();
  ResolveFields();
  RowsChanged.Emit();
  CurrentChanged.Emit();
}

void TwwDBGrid::StateChanged() {
  // The record was posted or cancelled under an open editor, so the editor's text no longer
  // applies and the view is told it closed.
  if (FEditorOpen && !Pending(DataSource()->State())) {
    CloseEditor();
    CurrentChanged.Emit();
  }
  RowsChanged.Emit();
}

// A field value changed: only the rows are repainted, and an open editor stays open.
void TwwDBGrid::RecordChanged(const dbengine::TField*) {
  RowsChanged.Emit();
}

void TwwDBGrid::DataSetChanged() {
  CloseEditor();
  RowsChanged.Emit();
  CurrentChanged.Emit();
}

void TwwDBGrid::DataSetScrolled() {
  CloseEditor();
  RowsChanged.Emit();
  CurrentChanged.Emit();
}

}  // namespace ui
