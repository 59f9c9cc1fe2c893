/*
 * Reads and edits the groups of the table GROUP_ID and the GID of address records. Each edit that
 * takes a name first runs CheckGroupName through RequireGoodName, which throws EGroupError before
 * anything is written. Edits touching both tables run in one transaction. Names are compared
 * trimmed and without regard to Latin case, against the groups read fresh each time.
 */
#include "addressbook/groups.h"

#include "addressbook/query_helpers.h"
#include "addressbook/record_list.h"
#include "addressbook/utf8_text.h"
#include "dbengine/connection.h"
#include "dbengine/query.h"
#include "dbengine/scoped_transaction.h"
#include "dbengine/value_text.h"
#include "platform/ascii_case.h"

namespace addressbook {
namespace {

dbengine::TParamValue GroupValue(std::optional<std::int64_t> group) {
  // No group binds an empty value, which makes GID null.
  return group ? dbengine::TParamValue(static_cast<long long>(*group)) : dbengine::TParamValue();
}

void RequireGoodName(dbengine::TADOConnection& connection, std::string_view name,
                     std::optional<std::int64_t> renaming) {
  switch (CheckGroupName(connection, name, renaming)) {
    case GroupNameProblem::None:
      return;
    case GroupNameProblem::Empty:
      throw EGroupError(GroupNameProblem::Empty, "A group needs a name.");
    case GroupNameProblem::TooLong:
      throw EGroupError(
          GroupNameProblem::TooLong,
          "A group name holds at most " + std::to_string(kGroupNameCharacters) + " characters.");
    case GroupNameProblem::Taken:
      // The message names the group with its blanks trimmed.
      throw EGroupError(GroupNameProblem::Taken,
                        "Another group is named " + std::string(TrimBlanks(name)) + ".");
  }
}

}  // namespace

bool HasGroupTable(dbengine::TADOConnection& connection) {
  return connection.HasTable("GROUP_ID");
}

std::vector<Group> ReadGroups(dbengine::TADOConnection& connection) {
  // A database without the table answers no groups instead of failing in the query.
  if (!HasGroupTable(connection)) return {};
  dbengine::TADOQuery query;
  query.Connection = &connection;
  query.CursorType = dbengine::ctOpenForwardOnly;
  query.SQL.Add("SELECT GID, 그룹명 FROM GROUP_ID ORDER BY 그룹명, GID");
  query.Open();
  std::vector<Group> groups;
  for (; !query.Eof(); query.Next())
    groups.push_back({std::stoll(query.Fields(0).AsString()), query.Fields(1).AsString()});
  return groups;
}

GroupNameProblem CheckGroupName(dbengine::TADOConnection& connection, std::string_view name,
                                std::optional<std::int64_t> renaming) {
  const std::string_view trimmed = TrimBlanks(name);
  if (trimmed.empty()) return GroupNameProblem::Empty;
  // The limit counts characters, not bytes: 32 Korean syllables pass, though they take 96 bytes in
  // UTF-8.
  if (dbengine::CharacterCount(trimmed) > kGroupNameCharacters) return GroupNameProblem::TooLong;
  for (const Group& group : ReadGroups(connection)) {
    // An empty `renaming` never equals a GID, so when adding, every existing group counts.
    if (group.Id != renaming && platform::SameText(TrimBlanks(group.Name), trimmed))
      return GroupNameProblem::Taken;
  }
  return GroupNameProblem::None;
}

std::int64_t AddGroup(dbengine::TADOConnection& connection, std::string_view name) {
  RequireGoodName(connection, name, std::nullopt);
  dbengine::TScopedTransaction transaction(connection);
  connection.Execute("INSERT INTO GROUP_ID (그룹명) VALUES (:name)",
                     {{"name", std::string(TrimBlanks(name))}});
  // The new GID is read as max(GID) inside the transaction, right after the insert.
  const std::int64_t id = ScalarInteger(connection, "SELECT max(GID) FROM GROUP_ID");
  transaction.Commit();
  return id;
}

void RenameGroup(dbengine::TADOConnection& connection, std::int64_t group, std::string_view name) {
  RequireGoodName(connection, name, group);
  // A single statement, so it needs no transaction.
  connection.Execute("UPDATE GROUP_ID SET 그룹명 = :name WHERE GID = :group",
                     {{"name", std::string(TrimBlanks(name))}, {"group", GroupValue(group)}});
}

void DeleteGroup(dbengine::TADOConnection& connection, std::int64_t group) {
  dbengine::TScopedTransaction transaction(connection);
  // The records lose their group before the group goes; both are committed together or not at all.
  connection.Execute("UPDATE addr_rec SET GID = NULL WHERE GID = :group",
                     {{"group", GroupValue(group)}});
  connection.Execute("DELETE FROM GROUP_ID WHERE GID = :group", {{"group", GroupValue(group)}});
  transaction.Commit();
}

int GroupSize(dbengine::TADOConnection& connection, std::int64_t group) {
  return static_cast<int>(ScalarInteger(connection,
                                        "SELECT count(*) FROM addr_rec WHERE GID = :group",
                                        {{"group", GroupValue(group)}}));
}

int PutTickedIntoGroup(dbengine::TADOConnection& connection, std::optional<std::int64_t> group) {
  dbengine::TScopedTransaction transaction(connection);
  // The count is read in the same transaction as the update, so it counts the records the update
  // changes.
  const int ticked = TickedRecords(connection);
  connection.Execute("UPDATE addr_rec SET GID = :group WHERE 선택=TRUE",
                     {{"group", GroupValue(group)}});
  transaction.Commit();
  return ticked;
}

}  // namespace addressbook
