/*
 * Runs statements that answer one number, and writes ID lists as the JSON array text that kIdIn's
 * json_each reads.
 */
#include "addressbook/query_helpers.h"

#include "dbengine/query.h"

namespace addressbook {

long long ScalarInteger(dbengine::TADOConnection& connection, const std::string& sql,
                        const dbengine::TParameters& parameters) {
  dbengine::TADOQuery query;
  query.Connection = &connection;
  query.CursorType = dbengine::ctOpenForwardOnly;
  query.SQL.Add(sql);
  for (int i = 0; i < parameters.Count(); ++i)
    query.Parameters.ParamByName(parameters[i].Name).Value = parameters[i].Value;
  query.Open();
  const std::string value = query.Eof() ? std::string() : query.Fields(0).AsString();
  // An empty text, whether from no row or from a null, reads 0; any other text must parse as a
  // whole number or std::stoll throws.
  return value.empty() ? 0 : std::stoll(value);
}

std::string IdList(const std::vector<std::int64_t>& ids) {
  std::string list = "[";
  for (std::int64_t id : ids) {
    // The comma goes before every ID but the first: {3, 7} gives "[3,7]", and an empty list gives
    // "[]".
    if (list.size() > 1) list += ',';
    list += std::to_string(id);
  }
  return list + "]";
}

}  // namespace addressbook
