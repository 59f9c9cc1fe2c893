#pragma once

#include <string_view>
#include <vector>

namespace postcodedb {

// The current postcode database's layout, told by the about table's "format" row; a program
// meeting another value (a database of a later layout) does not search it.
inline constexpr std::string_view kRoadDatabaseFormat = "1";

// The statements that make the tables, before any row is loaded.
const std::vector<std::string_view>& RoadTableStatements();

// The indexes, made once every row is in (cheaper than keeping them up to date row by row), each
// with the few words a progress line names it by.
struct TIndexStatement {
  std::string_view What;
  std::string_view Sql;
};
const std::vector<TIndexStatement>& RoadIndexStatements();

}  // namespace postcodedb
