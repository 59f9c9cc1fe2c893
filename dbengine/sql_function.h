#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dbengine/parameters.h"

struct sqlite3;
struct sqlite3_value;

namespace dbengine {

// The values one call of a function defined on a connection receives, valid during the call.
class TFunctionArguments {
 public:
  TFunctionArguments(int count, sqlite3_value** values) : FCount(count), FValues(values) {}

  int Count() const { return FCount; }
  bool IsNull(int index) const;
  // A number as SQLite converts it: text that is no number reads 0, null reads 0.
  std::int64_t Integer(int index) const;
  // Text as SQLite converts it (a number as its digits); null reads empty.
  std::string_view Text(int index) const;

 private:
  int FCount;
  sqlite3_value** FValues;
};

// A function statements on a connection may call by name, computed by the program. Its answer
// (null, a number or text) is the value of the call; an exception it throws fails the statement
// with the exception's text.
using TSqlFunction = std::function<TParamValue(const TFunctionArguments&)>;

// For the file storage: makes the function callable by name on the SQLite handle; it must
// outlive the handle.
void DefineSqliteFunction(sqlite3* db, const std::string& name, int argumentCount,
                          const TSqlFunction& function);

}  // namespace dbengine
