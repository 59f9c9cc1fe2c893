/*
 * Keeps a position over a RowSource's rows, with an optional pending inserted row that is shown at
 * FPending but is not yet in the source. ListPosition and ShownPosition convert between shown
 * positions and source positions around that gap, and moves, reads and changes go through them.
 * Refresh, Settle and the change calls reread the source and find the current row again by its
 * rowid where the source has rowids, otherwise by clamping the old position. FCurrentRow caches
 * the current row's buffer and is cleared wherever a source call may evict its page.
 */
#include "dbengine/static_cursor.h"

#include <algorithm>

#include "dbengine/storage.h"

namespace dbengine {
namespace {

const RowBuffer kNoValues;

}  // namespace

StaticCursor::StaticCursor(std::unique_ptr<RowSource> rows) : FRows(std::move(rows)) {
  FRows->Read();
  // An empty source starts with no current row (-1) and at EOF.
  FCurrent = FRows->Count() > 0 ? 0 : -1;
  FEof = FRows->Count() == 0;
}

int StaticCursor::ListPosition(int position) const {
  // With a pending row at 2, shown positions 0 and 1 are list 0 and 1, shown 2 is the pending row
  // (-1), and shown 3 is list 2.
  if (FPending < 0 || position < FPending) return position;
  return position == FPending ? -1 : position - 1;
}

int StaticCursor::ShownPosition(int listPosition) const {
  if (listPosition < 0) return -1;
  return FPending >= 0 && listPosition >= FPending ? listPosition + 1 : listPosition;
}

bool StaticCursor::MoveTo(int position) {
  const int last = RecordCount() - 1;
  // Clamps into 0..last; with no rows, last is -1, the range collapses to -1 and the cursor has no
  // current row.
  position = std::clamp(position, std::min(0, last), last);
  if (position == FCurrent) return false;
  FCurrent = position;
  FCurrentRow = nullptr;
  // The record that becomes current is the one at this place now: its rowid is read at once, so
  // that what another connection changes later cannot make another row current.
  const int listPosition = ListPosition(FCurrent);
  if (listPosition >= 0) FRows->RowId(listPosition);
  return true;
}

// ---- moving ----

bool StaticCursor::First() {
  const bool moved = MoveTo(0);
  FBof = true;
  FEof = IsEmpty();
  return moved;
}

bool StaticCursor::Last() {
  const bool moved = MoveTo(RecordCount() - 1);
  FEof = true;
  FBof = IsEmpty();
  return moved;
}

bool StaticCursor::SetRecNo(int recNo) {
  const bool moved = MoveTo(recNo - 1);
  FBof = FEof = IsEmpty();
  return moved;
}

int StaticCursor::MoveBy(int distance) {
  const int before = FCurrent;
  // Far past either end only reaches that end.
  const long long target = static_cast<long long>(FCurrent) + distance;
  MoveTo(static_cast<int>(std::clamp<long long>(target, -1, RecordCount())));
  const int moved = FCurrent - before;
  if (IsEmpty()) {
    FBof = FEof = true;
  } else if (distance != 0) {
    // A distance of 0 keeps both flags; each flag is set only when a move in its own direction
    // fell short.
    FEof = distance > 0 && moved < distance;
    FBof = distance < 0 && moved > distance;
  }
  return moved;
}

bool StaticCursor::GotoBookmark(const TBookmark& bookmark) {
  const int position = PositionOf(bookmark);
  if (position < 0) throw EDatabaseError("Record not found");
  const bool moved = MoveTo(position);
  FBof = FEof = false;
  return moved;
}

// ---- values ----

bool StaticCursor::Reachable(int position) const {
  return position >= 0 && position < RecordCount();
}

const RowBuffer& StaticCursor::Row(int position) {
  const int listPosition = ListPosition(position);
  // The pending row has no stored values yet, so it reads as an empty buffer.
  if (listPosition < 0) return kNoValues;
  // Reading another record's page may push the current record's out.
  if (position != FCurrent) FCurrentRow = nullptr;
  return FRows->Row(listPosition);
}

const RowBuffer& StaticCursor::CurrentRow() {
  if (FCurrentRow == nullptr) FCurrentRow = &Row(FCurrent);
  return *FCurrentRow;
}

// ---- reading again ----

void StaticCursor::Refresh(bool fileChanged) {
  if (!fileChanged) return;
  FCurrentRow = nullptr;
  const std::optional<std::int64_t> current = CurrentRowId();
  const int previous = FCurrent;
  FRows->Read();
  // Bumping FReading voids every Position bookmark taken before this point, because a position in
  // the new read may name another row.
  ++FReading;
  // Clearing FCurrent first means the Settle inside PositionOfRow finds no current rowid to chase.
  FCurrent = -1;
  const int found = current ? PositionOfRow(*current) : -1;
  const int last = RecordCount() - 1;
  // If the current row at 7 was deleted elsewhere, it is not found, and the cursor stays at 7, or
  // moves to the new last row if fewer rows remain.
  FCurrent = found >= 0 ? found : std::clamp(previous, std::min(0, last), last);
  FBof = FEof = IsEmpty();
}

std::optional<std::int64_t> StaticCursor::CurrentRowId() {
  const int listPosition = ListPosition(FCurrent);
  if (listPosition < 0) return std::nullopt;
  return FRows->RowId(listPosition);
}

std::optional<std::int64_t> StaticCursor::CurrentVersion() {
  const int listPosition = ListPosition(FCurrent);
  if (listPosition < 0) return std::nullopt;
  FCurrentRow = nullptr;  // reading its page may push out the one the current row was in
  return FRows->Version(listPosition);
}

void StaticCursor::Locate(std::int64_t rowId) {
  const int found = PositionOfRow(rowId);
  if (found < 0) return;
  MoveTo(found);
  FBof = FEof = false;
}

int StaticCursor::PositionOfRow(std::int64_t rowId) {
  int found = FRows->Find(rowId);
  if (found < 0) {
    Settle();
    found = FRows->Find(rowId);
  }
  return ShownPosition(found);
}

void StaticCursor::Settle() {
  const std::optional<std::int64_t> current = CurrentRowId();
  // If nothing new was read, no position can have moved.
  if (!FRows->Settle()) return;
  FCurrentRow = nullptr;
  // Rows another connection added or removed may have come to light and moved the current one.
  if (FPending >= 0) {
    // A pending row keeps its place but cannot sit beyond the end: pending at 12 with 10 rows
    // after settling moves to 10.
    FPending = std::min(FPending, FRows->Count());
    FCurrent = FPending;
    return;
  }
  const int found = current ? ShownPosition(FRows->Find(*current)) : -1;
  const int last = RecordCount() - 1;
  FCurrent = found >= 0 ? found : std::clamp(FCurrent, std::min(0, last), last);
}

// ---- bookmarks ----

TBookmark StaticCursor::Bookmark() {
  TBookmark bookmark;
  if (FCurrent < 0) return bookmark;
  if (FCurrent == FPending) {
    bookmark.FKind = TBookmark::TKind::NewRow;
    bookmark.FStored = FPendingStored;
  } else if (const std::optional<std::int64_t> rowId = CurrentRowId()) {
    bookmark.FKind = TBookmark::TKind::RowId;
    bookmark.FKey = *rowId;
  } else {
    bookmark.FKind = TBookmark::TKind::Position;
    bookmark.FKey = ListPosition(FCurrent);
    bookmark.FReading = FReading;
  }
  return bookmark;
}

int StaticCursor::PositionOf(const TBookmark& bookmark) {
  switch (bookmark.FKind) {
    case TBookmark::TKind::None:
      return -1;
    case TBookmark::TKind::RowId:
      return PositionOfRow(bookmark.FKey);
    case TBookmark::TKind::NewRow:
      // The same shared slot means the same pending row. Once stored, the slot holds the rowid and
      // the row is found by it; a slot that was dropped unstored gives -1.
      if (FPending >= 0 && bookmark.FStored == FPendingStored) return FPending;
      return *bookmark.FStored ? PositionOfRow(**bookmark.FStored) : -1;
    case TBookmark::TKind::Position:
      // A position bookmark holds only within the same read, and only while that position still
      // exists.
      return bookmark.FReading == FReading && bookmark.FKey < FRows->Count()
                 ? ShownPosition(static_cast<int>(bookmark.FKey))
                 : -1;
  }
  return -1;
}

bool StaticCursor::BookmarkValid(const TBookmark& bookmark) {
  return PositionOf(bookmark) >= 0;
}

// ---- changes ----

void StaticCursor::InsertPending() {
  FCurrentRow = nullptr;
  // With no current row, the new row goes to 0; otherwise it takes the current row's place and
  // shows that row one further down.
  FPending = std::max(FCurrent, 0);
  FCurrent = FPending;
  // A fresh shared slot, also held by any bookmark taken on the pending row, receives the rowid
  // once the row is stored, so those bookmarks follow the row.
  FPendingStored = std::make_shared<std::optional<std::int64_t>>();
  FBof = FEof = false;
}

void StaticCursor::EndsAfterChange() {
  FCurrentRow = nullptr;
  // After a delete, the current position may lie past the end, so it moves back to the new last
  // row.
  FCurrent = std::min(FCurrent, RecordCount() - 1);
  FBof = FEof = IsEmpty();
}

void StaticCursor::DropPending() {
  FPending = -1;
  FPendingStored.reset();
  EndsAfterChange();
}

void StaticCursor::StorePending(const std::vector<CellValue>& values,
                                const std::vector<bool>& changed) {
  // Settling first means the source already holds every row when the new row is inserted.
  Settle();
  const std::int64_t rowId = FRows->InsertRow(FPending, values, changed);
  FCurrentRow = nullptr;
  *FPendingStored = rowId;
  FPendingStored.reset();
  FPending = -1;
}

void StaticCursor::StoreCurrent(const std::vector<CellValue>& values,
                                const std::vector<bool>& changed,
                                std::optional<std::int64_t> version) {
  Settle();
  const std::optional<std::int64_t> rowId = CurrentRowId();
  // The pending row, or a query row with no rowid, has no stored row to update.
  if (!rowId) throw EDatabaseError(kRecordGoneMessage);
  FCurrentRow = nullptr;
  FRows->UpdateRow(*rowId, version, values, changed);
}

void StaticCursor::DeleteCurrent() {
  Settle();
  const std::optional<std::int64_t> rowId = CurrentRowId();
  if (!rowId) throw EDatabaseError(kRecordGoneMessage);
  // The version as read lets the source refuse the delete when the row changed since it was read.
  const std::optional<std::int64_t> version = CurrentVersion();
  FCurrentRow = nullptr;
  FRows->DeleteRow(*rowId, version);
  EndsAfterChange();
}

}  // namespace dbengine
