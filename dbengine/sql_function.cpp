#include "dbengine/sql_function.h"

#include <sqlite3.h>

namespace dbengine {

bool TFunctionArguments::IsNull(int index) const {
  return sqlite3_value_type(FValues[index]) == SQLITE_NULL;
}

std::int64_t TFunctionArguments::Integer(int index) const {
  return sqlite3_value_int64(FValues[index]);
}

std::string_view TFunctionArguments::Text(int index) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(FValues[index]));
  if (text == nullptr) return {};
  return std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(FValues[index])));
}

}  // namespace dbengine
