/*
 * Shows the rows of a connection through a Cursor, a forward stream or a paged static list chosen
 * by CursorType, with one TField per column. A state of dsInactive, dsBrowse, dsEdit or dsInsert
 * governs editing: Edit and Insert fill an edit buffer with a changed flag per field, Post hands
 * both to the cursor and Cancel drops them. Each move first posts or cancels a pending edit
 * through CheckBrowseMode. Listeners hear of state, scrolling, data and record changes, and the
 * change stamp read with the rows decides whether Refresh reads them again.
 */
#include "dbengine/dataset.h"

#include <algorithm>

#include "dbengine/connection.h"
#include "dbengine/cursor.h"
#include "dbengine/errors.h"
#include "dbengine/forward_cursor.h"
#include "dbengine/record_reader.h"
#include "dbengine/row_source.h"
#include "dbengine/static_cursor.h"
#include "dbengine/storage.h"
#include "dbengine/value_text.h"
#include "platform/ascii_case.h"

namespace dbengine {
namespace {

// The most a page holds: each of its rows is a placeholder of one statement.
constexpr int kLargestPageSize = 1000;

}  // namespace

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
  Close();
  // Close runs first, so listeners hear ActiveChanged before DataSetDestroying.
  FListeners.Notify(&TDataSetListener::DataSetDestroying);
}

void TDataSet::AddListener(TDataSetListener* listener) {
  FListeners.Add(listener);
}

void TDataSet::RemoveListener(TDataSetListener* listener) {
  FListeners.Remove(listener);
}

void TDataSet::NotifyDataSetChanged() {
  FListeners.Notify(&TDataSetListener::DataSetChanged);
}

void TDataSet::Scrolled(bool moved) {
  // Listeners hear of a scroll only when the cursor actually moved.
  if (moved) FListeners.Notify(&TDataSetListener::DataSetScrolled);
}

void TDataSet::RequireActive() const {
  if (!Active()) throw EDatabaseError(kClosedDataSetMessage);
}

bool TDataSet::CanModify() const {
  // Writable only when the cursor takes changes, the lock type allows them and the connection the
  // rows came from is not read-only; FOpenedOn is asked, not Connection, which may since point
  // elsewhere.
  return Active() && FCursor->CanModify() && LockType != ltReadOnly && FOpenedOn != nullptr &&
         !FOpenedOn->ReadOnly();
}

void TDataSet::RequireWritable() const {
  if (CanModify()) return;
  // When only the file stands in the way, say why and what to do about it.
  if (FOpenedOn != nullptr && !FOpenedOn->ReadOnlyReason().empty() && Active() &&
      FCursor->CanModify() && LockType != ltReadOnly)
    throw EDatabaseError(FOpenedOn->ReadOnlyReason());
  // Every other refusal, a read-only lock or cursor included, gets this general message.
  throw EDatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::SetState(TDataSetState state) {
  // Setting the same state again notifies no one.
  if (FState == state) return;
  FState = state;
  FListeners.Notify(&TDataSetListener::StateChanged);
}

// ---- opening and closing ----

void TDataSet::SetActive(bool active) {
  if (active)
    Open();
  else
    Close();
}

std::unique_ptr<Cursor> TDataSet::MakeCursor(TADOConnection& connection) {
  // Any CursorType other than ctOpenForwardOnly gets a static cursor; its page is CacheSize capped
  // at 1000 (5000 gives 1000, 200 stays 200), and CacheSize 0 or less takes the storage's default.
  if (CursorType == ctOpenForwardOnly)
    return std::make_unique<ForwardCursor>(RowStream(connection));
  const int pageSize =
      CacheSize > 0 ? std::min(CacheSize, kLargestPageSize) : connection.Data().DefaultPageSize();
  return std::make_unique<StaticCursor>(StaticRows(connection, pageSize));
}

void TDataSet::Open() {
  if (Active()) return;
  if (Connection == nullptr) throw EDatabaseError("The dataset has no connection.");
  // A closed connection is opened on demand, so its failures surface here.
  if (!Connection->Connected()) Connection->Open();
  // The stamp is read before the rows, so a change made while they are read makes the next Refresh
  // read them again.
  const TADOConnection::TChangeStamp stamp = Connection->ChangeStamp();
  std::unique_ptr<Cursor> cursor = MakeCursor(*Connection);
  FFields.clear();
  for (const ColumnInfo& column : cursor->Columns())
    FFields.push_back(std::make_unique<TField>(*this, static_cast<int>(FFields.size()), column.Name,
                                               column.Def.DataType, column.Def.Size));
  // Nothing is made active until the cursor exists; a throw from MakeCursor leaves the dataset
  // closed.
  FCursor = std::move(cursor);
  FReadStamp = stamp;
  FOpenedOn = Connection;
  FOpenedOn->AttachDataSet(this);
  // Set directly rather than through SetState, so listeners hear ActiveChanged alone.
  FState = dsBrowse;
  FListeners.Notify(&TDataSetListener::ActiveChanged);
}

void TDataSet::Close() {
  if (!Active()) return;
  // A pending edit or insert is discarded here, never posted.
  FCursor.reset();
  EndEdit();
  FState = dsInactive;
  if (FOpenedOn != nullptr) FOpenedOn->DetachDataSet(this);
  FOpenedOn = nullptr;
  FListeners.Notify(&TDataSetListener::ActiveChanged);
}

void TDataSet::ReadRowsAgain() {
  RequireActive();
  CheckBrowseMode();
  const TADOConnection::TChangeStamp stamp = FOpenedOn->ChangeStamp();
  std::unique_ptr<Cursor> cursor = MakeCursor(*FOpenedOn);
  // The existing TField objects are kept, so only the number of columns is compared with theirs.
  if (cursor->Columns().size() != FFields.size())
    throw EDatabaseError("The columns of the dataset changed; close it and open it again.");
  // The old current row is found again by rowid in the new cursor; without a rowid the new cursor
  // keeps its own starting position.
  if (const std::optional<std::int64_t> current = FCursor->CurrentRowId()) cursor->Locate(*current);
  FCursor = std::move(cursor);
  FReadStamp = stamp;
  NotifyDataSetChanged();
}

// ---- moving ----

void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert) return;
  FListeners.Notify(&TDataSetListener::UpdateData);
}

void TDataSet::CheckBrowseMode() {
  if (FState != dsEdit && FState != dsInsert) return;
  // A value still in a control's hands makes an untouched record a modified one.
  UpdateRecord();
  // A Post that throws (text too long, a record another connection changed) stops the move that
  // called this, and the edit stays pending.
  if (FModified)
    Post();
  else
    Cancel();
}

void TDataSet::First() {
  RequireActive();
  CheckBrowseMode();
  Scrolled(FCursor->First());
}

void TDataSet::Last() {
  RequireActive();
  CheckBrowseMode();
  Scrolled(FCursor->Last());
}

void TDataSet::Next() {
  // Next and Prior go through MoveBy, so they too post or cancel a pending edit first.
  MoveBy(1);
}

void TDataSet::Prior() {
  MoveBy(-1);
}

int TDataSet::MoveBy(int distance) {
  RequireActive();
  CheckBrowseMode();
  const int moved = FCursor->MoveBy(distance);
  Scrolled(moved != 0);
  return moved;
}

void TDataSet::SetRecNo(int recNo) {
  RequireActive();
  CheckBrowseMode();
  Scrolled(FCursor->SetRecNo(recNo));
}

bool TDataSet::Eof() const {
  // A closed dataset reads as at both ends and empty, so a loop while not Eof does nothing on it.
  return !Active() || FCursor->Eof();
}

bool TDataSet::Bof() const {
  return !Active() || FCursor->Bof();
}

int TDataSet::RecNo() const {
  return Active() ? FCursor->RecNo() : 0;
}

int TDataSet::RecordCount() const {
  // Unlike Eof, throws while closed; a cursor that cannot count answers -1.
  RequireActive();
  return FCursor->RecordCount();
}

bool TDataSet::IsEmpty() const {
  return !Active() || FCursor->IsEmpty();
}

// ---- fields ----

TField& TDataSet::Fields(int index) {
  RequireActive();
  if (index < 0 || index >= FieldCount())
    throw EDatabaseError("Field index out of range: " + std::to_string(index));
  return *FFields[static_cast<std::size_t>(index)];
}

int TDataSet::FieldIndex(const std::string& fieldName) const {
  // Matches names without regard to case and returns the first match; it reads the fields left by
  // the last open even while closed.
  for (const auto& field : FFields)
    if (platform::SameText(field->FieldName(), fieldName)) return field->Index();
  return -1;
}

int TDataSet::RequireFieldIndex(const std::string& fieldName) const {
  const int index = FieldIndex(fieldName);
  if (index < 0) throw EDatabaseError("Field '" + fieldName + "' not found");
  return index;
}

TField* TDataSet::FindField(const std::string& fieldName) {
  // Answers null while closed rather than throwing, unlike FieldByName.
  const int index = Active() ? FieldIndex(fieldName) : -1;
  return index < 0 ? nullptr : FFields[static_cast<std::size_t>(index)].get();
}

TField& TDataSet::FieldByName(const std::string& fieldName) {
  RequireActive();
  return *FFields[static_cast<std::size_t>(RequireFieldIndex(fieldName))];
}

CellView TDataSet::Cell(int recordIndex, int fieldIndex) const {
  // The current record in edit or insert shows the edit buffer, so controls see typed values
  // before Post; the rest come from the cursor, an empty buffer reading as null in every field.
  const bool current = recordIndex == FCursor->Current();
  if (current && (FState == dsEdit || FState == dsInsert))
    return FEditBuffer[static_cast<std::size_t>(fieldIndex)].View();
  const RowBuffer& row = current ? FCursor->CurrentRow() : FCursor->Row(recordIndex);
  return row.Empty() ? CellView{} : row.Cell(fieldIndex);
}

CellView TDataSet::CurrentCell(int fieldIndex) const {
  RequireActive();
  const int current = FCursor->Current();
  // No current record, as in an empty list, reads as null.
  if (current < 0) return {};
  if (FState == dsEdit || FState == dsInsert)
    return FEditBuffer[static_cast<std::size_t>(fieldIndex)].View();
  const RowBuffer& row = FCursor->CurrentRow();
  return row.Empty() ? CellView{} : row.Cell(fieldIndex);
}

void TDataSet::SetCurrentCell(int fieldIndex, CellValue value) {
  RequireActive();
  if (FState != dsEdit && FState != dsInsert)
    throw EDatabaseError("Dataset not in edit or insert mode");
  const TField& field = *FFields[static_cast<std::size_t>(fieldIndex)];
  if (field.DataType() == ftAutoInc)
    throw EDatabaseError("Field '" + field.FieldName() + "' cannot be modified");
  FEditBuffer[static_cast<std::size_t>(fieldIndex)] = std::move(value);
  // Only flagged fields are passed as changed to the store, and Post checks lengths on those
  // alone.
  FEditChanged[static_cast<std::size_t>(fieldIndex)] = true;
  FModified = true;
  FListeners.Notify(&TDataSetListener::RecordChanged, &field);
}

std::string TDataSet::CellText(int recordIndex, int fieldIndex) const {
  RequireActive();
  if (!FCursor->Reachable(recordIndex) || fieldIndex < 0 || fieldIndex >= FieldCount())
    throw EDatabaseError("No cell at record " + std::to_string(recordIndex) + ", field " +
                         std::to_string(fieldIndex));
  try {
    return dbengine::CellText(Cell(recordIndex, fieldIndex),
                              FFields[static_cast<std::size_t>(fieldIndex)]->DataType());
  } catch (const EDatabaseError&) {
    // A page that cannot be read just now (the file locked beyond the wait, the table gone) is
    // painted empty: a paint has no one to tell, and the next move or refresh reports it.
    return {};
  }
}

bool TDataSet::CellIsNull(int recordIndex, int fieldIndex) const {
  RequireActive();
  // An unreachable cell or a field out of range reads as null instead of throwing, unlike
  // CellText.
  if (!FCursor->Reachable(recordIndex) || fieldIndex < 0 || fieldIndex >= FieldCount()) return true;
  try {
    return Cell(recordIndex, fieldIndex).Kind == CellKind::Null;
  } catch (const EDatabaseError&) {
    return true;  // as CellText: unreadable just now
  }
}

// ---- editing ----

void TDataSet::StartEditBuffer(bool fromCurrentRecord) {
  const std::size_t count = FFields.size();
  // Every field starts null; an edit copies the current row's values when the row is not empty,
  // while an insert keeps them null.
  FEditBuffer.assign(count, CellValue{});
  if (fromCurrentRecord) {
    const RowBuffer& row = FCursor->CurrentRow();
    if (!row.Empty())
      for (std::size_t i = 0; i < count; ++i)
        FEditBuffer[i] = CellValue::From(row.Cell(static_cast<int>(i)));
  }
  FEditChanged.assign(count, false);
  FModified = false;
}

void TDataSet::EndEdit() {
  FEditBuffer.clear();
  FEditChanged.clear();
  FModified = false;
  FEditVersion.reset();
}

void TDataSet::Insert() {
  RequireActive();
  RequireWritable();
  CheckBrowseMode();
  FCursor->InsertPending();
  StartEditBuffer(false);
  SetState(dsInsert);
  NotifyDataSetChanged();
}

void TDataSet::Edit() {
  RequireActive();
  // Calling Edit again while editing or inserting keeps the pending buffer as it is.
  if (FState == dsEdit || FState == dsInsert) return;
  // Edit on an empty dataset becomes an Insert.
  if (FCursor->IsEmpty()) return Insert();
  RequireWritable();
  StartEditBuffer(true);
  // What another connection stores over this record from now on is not overwritten unseen.
  FEditVersion = FCursor->CurrentVersion();
  SetState(dsEdit);
}

void TDataSet::Post() {
  RequireActive();
  if (FState != dsEdit && FState != dsInsert)
    throw EDatabaseError("Dataset not in edit or insert mode");
  // Text longer than its column is refused, never cut: the row stays pending as typed.
  for (const auto& field : FFields) {
    const auto i = static_cast<std::size_t>(field->Index());
    // Only changed wide-string fields with a positive size are checked: with size 10, a value of
    // 11 characters throws and the state stays dsEdit or dsInsert.
    if (field->DataType() != ftWideString || field->Size() <= 0 || !FEditChanged[i]) continue;
    if (FEditBuffer[i].Kind == CellKind::Text &&
        CharacterCount(FEditBuffer[i].Bytes) > static_cast<std::size_t>(field->Size()))
      throw EDatabaseError(field->FieldName() + ": the value is longer than the field's size of " +
                           std::to_string(field->Size()) + " characters");
  }
  if (FState == dsInsert) {
    FCursor->StorePending(FEditBuffer, FEditChanged);
  } else {
    try {
      FCursor->StoreCurrent(FEditBuffer, FEditChanged, FEditVersion);
    } catch (const ERecordChanged& changed) {
      // The user has been told and the record stays pending as typed: storing it again puts the
      // changed fields over the other connection's version.
      FEditVersion = changed.CurrentVersion;
      throw;
    }
  }
  // Reached only when the store succeeded; a throw from either store leaves the state and the
  // buffer as typed.
  EndEdit();
  SetState(dsBrowse);
  NotifyDataSetChanged();
}

void TDataSet::Cancel() {
  RequireActive();
  // Dropping a pending row changes the list, so data-changed is sent; cancelling an edit leaves
  // the rows alone and sends only a record change with no field.
  if (FState == dsInsert) {
    FCursor->DropPending();
    EndEdit();
    SetState(dsBrowse);
    NotifyDataSetChanged();
  } else if (FState == dsEdit) {
    EndEdit();
    SetState(dsBrowse);
    FListeners.Notify(&TDataSetListener::RecordChanged, static_cast<const TField*>(nullptr));
  }
}

void TDataSet::Delete() {
  RequireActive();
  // Deleting a row not yet stored just cancels it.
  if (FState == dsInsert) return Cancel();
  if (FCursor->IsEmpty()) throw EDatabaseError("Cannot perform this operation on an empty dataset");
  RequireWritable();
  // Called after the checks; a throw from it stops the delete before the cursor sees it.
  if (BeforeDelete) BeforeDelete(*this);
  FCursor->DeleteCurrent();
  // A delete during an edit discards the edit with the record.
  if (FState == dsEdit) {
    EndEdit();
    SetState(dsBrowse);
  }
  NotifyDataSetChanged();
}

void TDataSet::Refresh() {
  RequireActive();
  CheckBrowseMode();
  const TADOConnection::TChangeStamp stamp = FOpenedOn->ChangeStamp();
  // With equal stamps a static cursor keeps the rows it holds, while a forward cursor starts over
  // regardless.
  FCursor->Refresh(stamp != FReadStamp);
  FReadStamp = stamp;
  NotifyDataSetChanged();
}

// ---- bookmarks ----

TBookmark TDataSet::GetBookmark() const {
  RequireActive();
  return FCursor->Bookmark();
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  // Answers false while closed rather than throwing.
  return Active() && FCursor->BookmarkValid(bookmark);
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  RequireActive();
  CheckBrowseMode();
  Scrolled(FCursor->GotoBookmark(bookmark));
}

}  // namespace dbengine
