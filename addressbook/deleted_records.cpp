/*
 * Keeps copies of deleted address records in a temporary table of the connection so that deletions
 * can be undone. Each copied row carries a deletion number, and FDeletions holds the numbers whose
 * copies still wait. Keep and Delete copy rows under the next number and push that number.
 * RestoreLast puts the rows of the last number back, drops them from the copy table and pops the
 * number. Both first call ForgetOtherDatabases, which empties the list when the open database or
 * its temporary table has changed.
 */
#include "addressbook/deleted_records.h"

#include "addressbook/data_module.h"
#include "addressbook/query_helpers.h"
#include "dbengine/query.h"
#include "dbengine/scoped_transaction.h"

namespace addressbook {
namespace {

// Where the copies wait, beside the connection's database, never in it.
const char* const kKept = "temp.deleted_addr_rec";

}  // namespace

void DeletedRecords::ForgetOtherDatabases() {
  // The list stays only while its numbers still name rows in this connection's table. After
  // reconnecting, even to the same file, the table is gone and those numbers would restore
  // nothing.
  if (FDm.DBPath() == FDatabase && TableKept()) return;
  FDatabase = FDm.DBPath();
  FDeletions.clear();
}

bool DeletedRecords::TableKept() const {
  // Gone with the connection it was made on, even when the same file was opened again since.
  return FDm.conn.Connected() &&
         ScalarInteger(FDm.conn,
                       "SELECT count(*) FROM temp.sqlite_master WHERE name='deleted_addr_rec'") > 0;
}

void DeletedRecords::MakeTable() {
  // "WHERE 0" copies no row, so the table starts empty, with a leading deletion column before the
  // address table's columns. IF NOT EXISTS keeps the batches already there.
  FDm.conn.Execute(std::string("CREATE TABLE IF NOT EXISTS ") + kKept +
                   " AS SELECT 0 AS deletion, * FROM addr_rec WHERE 0");
}

void DeletedRecords::Keep(const std::vector<std::int64_t>& ids) {
  ForgetOtherDatabases();
  MakeTable();
  // FLastDeletion only grows, so a batch left over from a forgotten list never shares a number
  // with a new one.
  FDm.conn.Execute(
      std::string("INSERT INTO ") + kKept + " SELECT :deletion, * FROM addr_rec WHERE " + kIdIn,
      {{"deletion", ++FLastDeletion}, {"ids", IdList(ids)}});
  // The number is pushed only after its copies are in.
  FDeletions.push_back(FLastDeletion);
}

void DeletedRecords::Delete(const std::vector<std::int64_t>& ids) {
  dbengine::TScopedTransaction transaction(FDm.conn);
  Keep(ids);
  try {
    FDm.conn.Execute(std::string("DELETE FROM addr_rec WHERE ") + kIdIn, {{"ids", IdList(ids)}});
    transaction.Commit();
  } catch (...) {
    // The number is taken back off the list when the delete or the commit throws.
    FDeletions.pop_back();
    throw;
  }
}

bool DeletedRecords::CanRestore() const {
  // This is const, so it never forgets anything: it only answers false after the database or its
  // table has changed.
  return !FDeletions.empty() && FDm.DBPath() == FDatabase && TableKept();
}

std::vector<std::int64_t> DeletedRecords::RestoreLast() {
  ForgetOtherDatabases();
  if (FDeletions.empty()) return {};
  // The number stays on the list until the commit below succeeds, so a failed restore can be tried
  // again.
  const int deletion = FDeletions.back();
  // The copy's columns after its own first one are the address table's, in its order.
  dbengine::TADOQuery kept;
  kept.Connection = &FDm.conn;
  kept.CursorType = dbengine::ctOpenForwardOnly;
  kept.SQL.Add(std::string("SELECT * FROM ") + kKept + " WHERE deletion = :deletion");
  kept.Parameters.ParamByName("deletion").Value = deletion;
  kept.Open();
  std::string columns;
  // Column 0 is the deletion number and stays out of the column list; the brackets quote names
  // such as 주소.
  for (int i = 1; i < kept.FieldCount(); ++i) {
    if (!columns.empty()) columns += ", ";
    columns += "[" + kept.Fields(i).FieldName() + "]";
  }
  // This is -1 when there is no ID column; the rows still go back, but no IDs are answered.
  const int idField = kept.FindField("ID") ? kept.FieldByName("ID").Index() : -1;
  std::vector<std::int64_t> ids;
  for (; !kept.Eof(); kept.Next())
    if (idField >= 0) ids.push_back(std::stoll(kept.Fields(idField).AsString()));
  kept.Close();

  dbengine::TScopedTransaction transaction(FDm.conn);
  // OR IGNORE skips a copy whose key is still in addr_rec.
  FDm.conn.Execute("INSERT OR IGNORE INTO addr_rec (" + columns + ") SELECT " + columns + " FROM " +
                       kKept + " WHERE deletion = :deletion",
                   {{"deletion", deletion}});
  // The copies go in the same transaction as the restore, so a batch cannot be restored twice.
  FDm.conn.Execute(std::string("DELETE FROM ") + kKept + " WHERE deletion = :deletion",
                   {{"deletion", deletion}});
  transaction.Commit();
  FDeletions.pop_back();
  return ids;
}

}  // namespace addressbook
