/*
 * Builds the record list's filter by joining the find box's condition and the group selector's
 * into one SQL condition with named parameters, and counts records and formats counts for the
 * status bar.
 */
#include "addressbook/record_list.h"

#include "addressbook/find_condition.h"
#include "addressbook/find_index.h"
#include "addressbook/query_helpers.h"

namespace addressbook {

ListFilter ListFilterFor(std::string_view findText, const GroupChoice& group,
                         dbengine::TADOConnection* indexed) {
  ListFilter filter;
  WordNarrowing narrow;
  if (indexed)
    narrow = [indexed](std::string_view word) { return FindIndex().WordMatch(*indexed, word); };
  const FindCondition find = FindConditionFor(findText, narrow);
  filter.Condition = find.Sql;
  // The find's parameter names carry a leading character that substr(1) drops before they join the
  // filter's parameters.
  for (const auto& [name, value] : find.Parameters) filter.Parameters.Add({name.substr(1), value});
  std::string groupCondition;
  switch (group.Kind) {
    case GroupChoice::TKind::All:
      break;
    case GroupChoice::TKind::Group:
      groupCondition = "GID = :group";
      filter.Parameters.Add({"group", static_cast<long long>(group.Group)});
      break;
    case GroupChoice::TKind::NoGroup:
      groupCondition = "(GID IS NULL OR GID NOT IN (SELECT GID FROM GROUP_ID))";
      break;
  }
  // The find condition is bracketed so an OR inside it cannot bind across the AND: "a OR b" with a
  // group gives "(a OR b) AND GID = :group".
  if (!groupCondition.empty())
    filter.Condition = filter.Condition.empty()
                           ? groupCondition
                           : "(" + filter.Condition + ") AND " + groupCondition;
  return filter;
}

int TotalRecords(dbengine::TADOConnection& connection) {
  return static_cast<int>(ScalarInteger(connection, "SELECT count(*) FROM addr_rec"));
}

int TickedRecords(dbengine::TADOConnection& connection) {
  return static_cast<int>(
      ScalarInteger(connection, "SELECT count(*) FROM addr_rec WHERE 선택=TRUE"));
}

std::string CountText(long long count) {
  std::string digits = std::to_string(count < 0 ? -count : count);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it, so 1234567
    // gives "1,234,567"; the sign is put back in front.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return count < 0 ? "-" + text : text;
}

}  // namespace addressbook
