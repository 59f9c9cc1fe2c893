/*
 * Wraps one prepared SQLite statement. The constructor compiles exactly one statement, Step runs
 * it row by row and remembers when it is finished, and Reset rewinds it. The Bind and Column
 * methods move values between the engine's cells and parameters and SQLite's types.
 * DescribeColumns maps each result column to a field definition and marks integer primary keys
 * that alias the rowid. ThrowSqliteError turns result codes into the engine's exceptions, with
 * read-only, busy and interrupt cases given their own meaning.
 */
#include "dbengine/sqlite_statement.h"

#include <cctype>
#include <map>

#include "dbengine/errors.h"
#include "dbengine/parameters.h"
#include "platform/progress.h"

namespace dbengine {
namespace {

bool IsIntegerType(const char* declared) {
  // Spaces are dropped and letters upper-cased, so 'integer' and ' Integer ' match while 'INT' and
  // 'BIGINT' do not; a null type gives an empty string and false.
  std::string upper;
  for (const char* c = declared; c != nullptr && *c != '\0'; ++c)
    if (!std::isspace(static_cast<unsigned char>(*c)))
      upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return upper == "INTEGER";
}

// Whether a table's key is a single column (only then does INTEGER PRIMARY KEY alias the rowid).
bool HasSingleColumnKey(sqlite3* db, const char* schema, const char* table) {
  // Counts the key columns of the table in the given schema: a key made of two columns gives 2,
  // and the answer is false.
  SqliteStatement count(db, "SELECT count(*) FROM pragma_table_info(?1, ?2) WHERE pk > 0");
  sqlite3_bind_text(count.Handle(), 1, table, -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(count.Handle(), 2, schema, -1, SQLITE_TRANSIENT);
  return count.Step() && count.ColumnInteger(0) == 1;
}

void BindValue(sqlite3_stmt* statement, int index, const TParamValue& value) {
  switch (value.Kind()) {
    case TParamValue::TKind::Null:
      sqlite3_bind_null(statement, index);
      break;
    case TParamValue::TKind::Integer:
      sqlite3_bind_int64(statement, index, value.Integer());
      break;
    case TParamValue::TKind::Float:
      sqlite3_bind_double(statement, index, value.Float());
      break;
    case TParamValue::TKind::Text:
      sqlite3_bind_text64(statement, index, value.Text().data(), value.Text().size(),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
  }
}

}  // namespace

void ThrowSqliteError(sqlite3* db, int code) {
  // With a handle, the connection's latest message is more specific; without one, only the code's
  // generic text is available.
  const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  // Masking with 0xff reduces an extended result code to its primary code; for example 264 (8 plus
  // 1<<8) is treated as 8.
  switch (code & 0xff) {
    case SQLITE_READONLY:
      throw EDatabaseError("The database is read-only; it cannot be changed (" + detail + ")",
                           code);
    case SQLITE_INTERRUPT:
      // Only a progress callback that answered false interrupts a statement of ours.
      throw platform::ECancelled();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw EDatabaseError("The database is locked by another user (" + detail + ")", code);
    default:
      throw EDatabaseError(detail, code);
  }
}

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) : FDb(db) {
  const char* tail = nullptr;
  // The length includes the terminating zero, which spares SQLite a copy of the text; tail ends up
  // just past the first statement.
  const int rc =
      sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()) + 1, &FHandle, &tail);
  if (rc != SQLITE_OK) ThrowSqliteError(db, rc);
  // Text holding only whitespace or comments compiles with SQLITE_OK but gives a null handle.
  if (FHandle == nullptr) throw EDatabaseError("The statement is empty");
  // Only whitespace and semicolons may follow the first statement: 'SELECT 1; ' passes, while
  // 'SELECT 1; SELECT 2' finalises the handle and throws.
  for (; tail != nullptr && *tail != '\0'; ++tail) {
    if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
      sqlite3_finalize(FHandle);
      throw EDatabaseError("Only one statement can run at a time: " + sql);
    }
  }
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(FHandle);
}

bool SqliteStatement::Step() {
  // Once SQLITE_DONE has been seen, this answers false without stepping, because stepping a
  // finished statement would start it over; Reset clears the flag.
  if (FDone) return false;
  const int rc = sqlite3_step(FHandle);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) {
    FDone = true;
    return false;
  }
  // The statement is reset before throwing, so it can run again after the error.
  sqlite3_reset(FHandle);
  ThrowSqliteError(FDb, rc);
}

void SqliteStatement::Reset() {
  sqlite3_reset(FHandle);
  FDone = false;
}

void SqliteStatement::Bind(int index, const CellView& value) {
  switch (value.Kind) {
    case CellKind::Null:
      sqlite3_bind_null(FHandle, index);
      break;
    case CellKind::Integer:
      sqlite3_bind_int64(FHandle, index, value.Integer);
      break;
    case CellKind::Float:
      sqlite3_bind_double(FHandle, index, value.Float);
      break;
    case CellKind::Text:
      // An empty text binds "" rather than a possibly null data pointer; a null pointer would bind
      // SQL null instead of an empty string.
      sqlite3_bind_text(FHandle, index, value.Bytes.empty() ? "" : value.Bytes.data(),
                        static_cast<int>(value.Bytes.size()), SQLITE_TRANSIENT);
      break;
    case CellKind::Blob:
      sqlite3_bind_blob(FHandle, index, value.Bytes.data(), static_cast<int>(value.Bytes.size()),
                        SQLITE_TRANSIENT);
      break;
  }
}

void SqliteStatement::Bind(const TParameters& parameters) {
  const int count = sqlite3_bind_parameter_count(FHandle);
  for (int index = 1; index <= count; ++index) {
    const char* placeholder = sqlite3_bind_parameter_name(FHandle, index);
    // A named placeholder keeps its prefix character, so skipping one character gives the name to
    // look up: ':Id' looks up 'Id'.
    if (placeholder == nullptr) continue;  // a bare '?': left null
    const std::string name = placeholder + 1;
    const TParameter* parameter = parameters.FindParam(name);
    // Unlike a bare '?', a named placeholder with no parameter fails the whole bind.
    if (parameter == nullptr) throw EDatabaseError("Parameter '" + name + "' has no value");
    BindValue(FHandle, index, parameter->Value);
  }
}

int SqliteStatement::ColumnCount() const {
  return sqlite3_column_count(FHandle);
}

CellView SqliteStatement::Column(int index) const {
  // One lookup of the column, then its value read directly: the connection is used by one thread
  // only, so the value needs none of the per-call locking the column functions do.
  sqlite3_value* value = sqlite3_column_value(FHandle, index);
  CellView cell;
  // Null falls to the default case and leaves the cell as a default-constructed CellView.
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      cell.Kind = CellKind::Integer;
      cell.Integer = sqlite3_value_int64(value);
      break;
    case SQLITE_FLOAT:
      cell.Kind = CellKind::Float;
      cell.Float = sqlite3_value_double(value);
      break;
    case SQLITE_TEXT: {
      cell.Kind = CellKind::Text;
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      // The length is read after the text call, so it counts the bytes of the UTF-8 form just
      // produced. The view points into SQLite's memory and holds only until the statement steps,
      // resets or is finalised.
      cell.Bytes = std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
      break;
    }
    case SQLITE_BLOB: {
      cell.Kind = CellKind::Blob;
      const auto* blob = static_cast<const char*>(sqlite3_value_blob(value));
      const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
      // A zero-length blob may come back as a null pointer, so it is stored as an empty view.
      cell.Bytes = size == 0 ? std::string_view() : std::string_view(blob, size);
      break;
    }
    default:
      break;
  }
  return cell;
}

std::vector<ColumnInfo> SqliteStatement::DescribeColumns(int first) const {
  std::vector<ColumnInfo> columns;
  std::map<std::string, bool> singleKey;  // per table, asked once
  for (int i = first; i < ColumnCount(); ++i) {
    ColumnInfo column;
    column.Name = sqlite3_column_name(FHandle, i);
    const char* schema = sqlite3_column_database_name(FHandle, i);
    const char* table = sqlite3_column_table_name(FHandle, i);
    const char* origin = sqlite3_column_origin_name(FHandle, i);
    const char* declared = sqlite3_column_decltype(FHandle, i);
    bool rowIdKey = false;
    // Expression columns have no table or origin column, so they are never marked as rowid keys.
    if (table != nullptr && origin != nullptr) {
      int primaryKey = 0;
      int autoIncrement = 0;
      // The metadata call also overwrites declared with the origin column's declared type, which
      // the mapping below then uses.
      if (sqlite3_table_column_metadata(FDb, schema, table, origin, &declared, nullptr, nullptr,
                                        &primaryKey, &autoIncrement) == SQLITE_OK &&
          primaryKey != 0 && IsIntegerType(declared)) {
        // The key is 'schema.table', so tables with the same name in attached databases are asked
        // about separately.
        const std::string key = std::string(schema) + '.' + table;
        auto it = singleKey.find(key);
        if (it == singleKey.end())
          it = singleKey.emplace(key, HasSingleColumnKey(FDb, schema, table)).first;
        // AUTOINCREMENT is allowed only on an INTEGER PRIMARY KEY, so it settles the question
        // alone; otherwise only a key of exactly one column aliases the rowid.
        rowIdKey = autoIncrement != 0 || it->second;
      }
    }
    column.Def = FieldDefFromDeclaredType(declared != nullptr ? declared : "", rowIdKey);
    columns.push_back(std::move(column));
  }
  return columns;
}

bool SqliteStatement::Sorted() const {
  // True once the statement has run a sort step, meaning no index supplied the order; before the
  // first Step it is false.
  return sqlite3_stmt_status(FHandle, SQLITE_STMTSTATUS_SORT, 0) > 0;
}

std::int64_t SqliteStatement::LastInsertRowId() const {
  // This and Changes read connection-wide values, so they reflect the latest statement run on this
  // connection, not necessarily this one.
  return sqlite3_last_insert_rowid(FDb);
}

int SqliteStatement::Changes() const {
  return sqlite3_changes(FDb);
}

}  // namespace dbengine
