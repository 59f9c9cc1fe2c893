/*
 * Opens a database file with SQLite and serves it as a Storage. OpenFileStorage picks the file,
 * using a converted copy for an Access file. It opens the file read-write only when the file
 * passes its check, is not Access and was not asked to be read-only. It then turns on extended
 * codes, sets a busy timeout and forces the schema to be read. SqliteStorage owns the handle until
 * it is destroyed; it runs translated Jet SQL, transactions, change stamps and table access
 * through it, and ties SQLite's progress callback to a cancellation check.
 */
#include "dbengine/sqlite_storage.h"

#include <cctype>
#include <functional>

#include "dbengine/access/access_cache.h"
#include "dbengine/access/access_file.h"
#include "dbengine/database_file.h"
#include "dbengine/errors.h"
#include "dbengine/jet_sql.h"
#include "dbengine/parameters.h"
#include "dbengine/sql_function.h"
#include "dbengine/sqlite_statement.h"
#include "dbengine/sqlite_table.h"

namespace dbengine {
namespace {

// A statement blocked by another connection's lock retries for up to 5 seconds before SQLITE_BUSY
// becomes the 'locked by another user' error.
constexpr int kBusyTimeoutMs = 5000;
// SQLite's steps between two progress reports: a few dozen a second on a long statement.
constexpr int kStepsPerProgressReport = 50000;

void RunStatement(sqlite3* db, const std::string& sql, const TParameters* parameters = nullptr) {
  SqliteStatement statement(db, sql);
  if (parameters != nullptr) statement.Bind(*parameters);
  // Steps to the end and drops any rows; if Step throws, the destructor finalises the statement.
  while (statement.Step()) {
  }
}

class SqliteStorage final : public Storage {
 public:
  SqliteStorage(sqlite3* db, bool readOnly, std::string readOnlyReason) : FDb(db) {
    if (readOnly) SetReadOnly(std::move(readOnlyReason));
  }
  ~SqliteStorage() override { sqlite3_close_v2(FDb); }  // an open transaction is rolled back

  bool IsFile() const override { return true; }

  bool HasTable(const std::string& name) override {
    // COLLATE NOCASE matches names whatever their ASCII case, so 'orders' finds 'Orders'; views
    // count as tables here.
    SqliteStatement known(FDb,
                          "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND "
                          "name=?1 COLLATE NOCASE");
    known.Bind(1, CellView{CellKind::Text, 0, 0, name});
    return known.Step();
  }

  // A page costs a file little more than a screenful.
  int DefaultPageSize() const override { return 256; }

  // The reading hint is ignored here; every file statement is stepped directly.
  std::unique_ptr<Statement> Prepare(const std::string& sql, TReading) override {
    return std::make_unique<SqliteStatement>(FDb, sql);
  }

  std::string Translate(const std::string& jetSql) override { return TranslateJetSql(jetSql); }

  void Execute(const std::string& jetSql, const TParameters* parameters) override {
    try {
      RunStatement(FDb, TranslateJetSql(jetSql), parameters);
    } catch (const EDatabaseError& error) {
      // Only a storage given a refusal reason, an Access copy, replaces SQLite's read-only
      // message; other read-only files keep SQLite's text.
      if ((error.ErrorCode & 0xff) == SQLITE_READONLY && !ReadOnlyReason().empty())
        throw EDatabaseError(ReadOnlyReason(), error.ErrorCode);
      throw;
    }
  }

  void DefineFunction(const std::string& name, int argumentCount,
                      const TSqlFunction& function) override {
    DefineSqliteFunction(FDb, name, argumentCount, function);
  }

  void WatchProgress(std::function<bool()> keepGoing) override {
    FKeepGoing = std::move(keepGoing);
    // Installing again replaces both the stored callback and SQLite's handler; the handler
    // receives this storage as its argument, so it must not outlive it.
    sqlite3_progress_handler(FDb, kStepsPerProgressReport, &SqliteStorage::ProgressHandler, this);
  }

  // IMMEDIATE takes the write lock now, so a second writer waits at its own begin instead of
  // failing halfway through.
  void Begin() override { RunStatement(FDb, ReadOnly() ? "BEGIN" : "BEGIN IMMEDIATE"); }
  void Commit() override { RunStatement(FDb, "COMMIT"); }
  void Rollback() override {
    // After some errors SQLite has already rolled back, so ROLLBACK runs only while a transaction
    // is still open and never fails with 'no transaction is active'.
    if (sqlite3_get_autocommit(FDb) == 0) RunStatement(FDb, "ROLLBACK");
  }

  TChangeStamp ChangeStamp() override {
    // data_version changes when another connection commits to the file, and total_changes64 counts
    // this connection's own changes, so together the stamp moves after a commit from either side.
    SqliteStatement version(FDb, "PRAGMA data_version");
    TChangeStamp stamp;
    if (version.Step()) stamp.DataVersion = version.ColumnInteger(0);
    stamp.OwnChanges = sqlite3_total_changes64(FDb);
    return stamp;
  }

  std::unique_ptr<TableAccess> Table(const std::string& name) override {
    // Tables are opened for writing only when the storage is not read-only.
    return std::make_unique<SqliteTable>(FDb, name, !ReadOnly());
  }

  // A single file has no users or roles, so per-user columns and sharing do nothing here.
  void MakeColumnPerUser(const std::string&, const std::string&) override {}
  void Share(const std::string&, const std::string&) override {}

 private:
  // Non-zero interrupts the statement, which then fails with SQLITE_INTERRUPT.
  static int ProgressHandler(void* storage) {
    const auto& keepGoing = static_cast<SqliteStorage*>(storage)->FKeepGoing;
    // With no callback set, or while it answers true, the handler returns 0 and the statement runs
    // on.
    return keepGoing && !keepGoing() ? 1 : 0;
  }

  sqlite3* FDb;
  std::function<bool()> FKeepGoing;
};

}  // namespace

std::unique_ptr<Storage> OpenFileStorage(const std::string& path, bool readOnly,
                                         const std::string& accessReader) {
  // A genuine Access file is served from its converted copy, which takes no changes.
  const bool access = IsAccessFile(path);
  const std::string file = access ? UpToDateAccessCopy(path, accessReader) : path;
  // A failed file check also makes the file open read-only.
  const bool writable = CheckDatabaseFile(file) && !access && !readOnly;
  sqlite3* db = nullptr;
  // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection locking, so the handle must stay on one
  // thread.
  const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  try {
    // A failed open may still yield a handle, so the message comes from it and the catch closes
    // it.
    if (rc != SQLITE_OK) ThrowSqliteError(db, rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite reads the schema lazily; reading it now makes a damaged file fail here.
    RunStatement(db, "SELECT count(*) FROM sqlite_master");
  } catch (const EDatabaseError& error) {
    sqlite3_close_v2(db);
    throw EDatabaseError("The file '" + path + "' cannot be opened as a database: " + error.what(),
                         error.ErrorCode);
  }
  // An Access copy is never writable; its refusal text is the reason Execute reports on
  // SQLITE_READONLY errors.
  return std::make_unique<SqliteStorage>(db, !writable,
                                         access ? AccessChangeRefusal(path) : std::string());
}

}  // namespace dbengine
