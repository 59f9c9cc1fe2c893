#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dbengine/parameters.h"

namespace dbengine {
class TADOConnection;
}

namespace addressbook {

// Which records the group selector lets through.
struct GroupChoice {
  enum class TKind { All, Group, NoGroup };
  TKind Kind = TKind::All;
  std::int64_t Group = 0;  // the GID of the group, for TKind::Group

  bool operator==(const GroupChoice&) const = default;
};

// The condition the record list's table is filtered by, with its parameters; an empty condition
// shows every record.
struct ListFilter {
  std::string Condition;
  dbengine::TParameters Parameters;
};

// The records that hold every word of the find box's text (FindConditionFor) and belong to the
// chosen group: one group's records, or those without a group (no GID, or a GID no group of
// GROUP_ID has, as another program may leave), or all. `indexed`: the connection of a file that
// holds the find index, which then narrows the find; null for none.
ListFilter ListFilterFor(std::string_view findText, const GroupChoice& group,
                         dbengine::TADOConnection* indexed);

// Records in the address table: all of them, and the ticked ones.
int TotalRecords(dbengine::TADOConnection& connection);
int TickedRecords(dbengine::TADOConnection& connection);

// "3,456": a count as the status bar shows it.
std::string CountText(long long count);

}  // namespace addressbook
