#include "addressbook/record_history.h"

#include "addressbook/data_module.h"
#include "addressbook/query_helpers.h"
#include "dbengine/query.h"
#include "dbengine/scoped_transaction.h"

namespace addressbook {
namespace {

// Where the copies wait, beside the connection's database, never in it.
const char* const kKept = "temp.kept_addr_rec";

}  // namespace

void RecordHistory::ForgetOtherDatabases() {
  if (FDm.DBPath() == FDatabase && TableKept()) return;
  FDatabase = FDm.DBPath();
  FBatches.clear();
}

bool RecordHistory::TableKept() const {
  // Gone with the connection it was made on, even when the same file was opened again since.
  return FDm.conn.Connected() &&
         ScalarInteger(FDm.conn,
                       "SELECT count(*) FROM temp.sqlite_master WHERE name='kept_addr_rec'") > 0;
}

void RecordHistory::MakeTable() {
  FDm.conn.Execute(std::string("CREATE TABLE IF NOT EXISTS ") + kKept +
                   " AS SELECT 0 AS batch, * FROM addr_rec WHERE 0");
}

void RecordHistory::KeepBatch(const std::vector<std::int64_t>& ids, bool change) {
  ForgetOtherDatabases();
  MakeTable();
  FDm.conn.Execute(
      std::string("INSERT INTO ") + kKept + " SELECT :batch, * FROM addr_rec WHERE " + kIdIn,
      {{"batch", ++FLastBatch}, {"ids", IdList(ids)}});
  FBatches.push_back({FLastBatch, change});
}

void RecordHistory::Keep(const std::vector<std::int64_t>& ids) {
  KeepBatch(ids, false);
}

void RecordHistory::Change(const std::vector<std::int64_t>& ids,
                           const std::function<void()>& change) {
  dbengine::TScopedTransaction transaction(FDm.conn);
  KeepBatch(ids, true);
  try {
    change();
    transaction.Commit();
  } catch (...) {
    FBatches.pop_back();
    throw;
  }
}

void RecordHistory::Delete(const std::vector<std::int64_t>& ids) {
  dbengine::TScopedTransaction transaction(FDm.conn);
  KeepBatch(ids, false);
  try {
    FDm.conn.Execute(std::string("DELETE FROM addr_rec WHERE ") + kIdIn, {{"ids", IdList(ids)}});
    transaction.Commit();
  } catch (...) {
    FBatches.pop_back();
    throw;
  }
}

bool RecordHistory::CanRestore() const {
  return !FBatches.empty() && FDm.DBPath() == FDatabase && TableKept();
}

std::vector<std::int64_t> RecordHistory::RestoreLast() {
  ForgetOtherDatabases();
  if (FBatches.empty()) return {};
  const int batch = FBatches.back().Number;
  const bool change = FBatches.back().Change;
  // The copy's columns after its own first one are the address table's, in its order.
  dbengine::TADOQuery kept;
  kept.Connection = &FDm.conn;
  kept.CursorType = dbengine::ctOpenForwardOnly;
  kept.SQL.Add(std::string("SELECT * FROM ") + kKept + " WHERE batch = :batch");
  kept.Parameters.ParamByName("batch").Value = batch;
  kept.Open();
  std::string columns;
  for (int i = 1; i < kept.FieldCount(); ++i) {
    if (!columns.empty()) columns += ", ";
    columns += "[" + kept.Fields(i).FieldName() + "]";
  }
  const int idField = kept.FindField("ID") ? kept.FieldByName("ID").Index() : -1;
  std::vector<std::int64_t> ids;
  for (; !kept.Eof(); kept.Next())
    if (idField >= 0) ids.push_back(std::stoll(kept.Fields(idField).AsString()));
  kept.Close();

  dbengine::TScopedTransaction transaction(FDm.conn);
  // A changed record goes first, by a plain DELETE, so that whatever keeps track of the table's
  // rows (the find index) sees the change undone.
  if (change)
    FDm.conn.Execute(std::string("DELETE FROM addr_rec WHERE ID IN (SELECT ID FROM ") + kKept +
                         " WHERE batch = :batch)",
                     {{"batch", batch}});
  FDm.conn.Execute("INSERT OR IGNORE INTO addr_rec (" + columns + ") SELECT " + columns + " FROM " +
                       kKept + " WHERE batch = :batch",
                   {{"batch", batch}});
  FDm.conn.Execute(std::string("DELETE FROM ") + kKept + " WHERE batch = :batch",
                   {{"batch", batch}});
  transaction.Commit();
  FBatches.pop_back();
  return ids;
}

}  // namespace addressbook
