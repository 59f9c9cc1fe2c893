/*
 * Lets SQLite call functions the program computes. DefineSqliteFunction registers CallFunction as
 * the callback and passes the TSqlFunction's address as user data. On each call, CallFunction
 * wraps SQLite's argument array in TFunctionArguments, runs the function and turns its TParamValue
 * answer into the call's result. Only the address is kept, so the function object must stay alive
 * as long as the handle can call it.
 */
#include "dbengine/sql_function.h"

#include <sqlite3.h>

#include <exception>

#include "dbengine/sqlite_statement.h"

namespace dbengine {
namespace {

void SetResult(sqlite3_context* context, const TParamValue& value) {
  switch (value.Kind()) {
    case TParamValue::TKind::Null:
      sqlite3_result_null(context);
      break;
    case TParamValue::TKind::Integer:
      sqlite3_result_int64(context, value.Integer());
      break;
    case TParamValue::TKind::Float:
      sqlite3_result_double(context, value.Float());
      break;
    case TParamValue::TKind::Text:
      // SQLITE_TRANSIENT makes SQLite copy the text, because the answer it points into is
      // destroyed once the calling statement ends.
      sqlite3_result_text64(context, value.Text().data(), value.Text().size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
      break;
  }
}

// Where SQLite calls a function defined on a connection.
void CallFunction(sqlite3_context* context, int count, sqlite3_value** values) {
  const auto& function = *static_cast<const TSqlFunction*>(sqlite3_user_data(context));
  try {
    SetResult(context, function(TFunctionArguments(count, values)));
  } catch (const std::exception& error) {
    // A length of -1 makes SQLite read the message up to its terminating zero; the statement then
    // fails with this text.
    sqlite3_result_error(context, error.what(), -1);
  }
}

}  // namespace

void DefineSqliteFunction(sqlite3* db, const std::string& name, int argumentCount,
                          const TSqlFunction& function) {
  // SQLITE_DETERMINISTIC lets SQLite assume that equal arguments give equal answers, so it may
  // call the function fewer times.
  const int rc = sqlite3_create_function_v2(
      db, name.c_str(), argumentCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
      const_cast<TSqlFunction*>(&function), &CallFunction, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) ThrowSqliteError(db, rc);
}

bool TFunctionArguments::IsNull(int index) const {
  return sqlite3_value_type(FValues[index]) == SQLITE_NULL;
}

std::int64_t TFunctionArguments::Integer(int index) const {
  return sqlite3_value_int64(FValues[index]);
}

std::string_view TFunctionArguments::Text(int index) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(FValues[index]));
  // A null value has no text pointer, so it answers an empty view.
  if (text == nullptr) return {};
  return std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(FValues[index])));
}

}  // namespace dbengine
