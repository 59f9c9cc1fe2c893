#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace dbengine {
class TADOConnection;
}

namespace addressbook {

// A group of the table GROUP_ID: its GID and its name (그룹명).
struct Group {
  std::int64_t Id = 0;
  std::string Name;

  bool operator==(const Group&) const = default;
};

// Characters a group name holds: the column 그룹명 is TEXT(32).
inline constexpr std::size_t kGroupNameCharacters = 32;

// What is wrong with a name for a group.
enum class GroupNameProblem { None, Empty, TooLong, Taken };

// A group edit refused for its name; Problem says why.
class EGroupError : public platform::Exception {
 public:
  EGroupError(GroupNameProblem problem, const std::string& message)
      : Exception(message), Problem(problem) {}
  GroupNameProblem Problem;
};

// Whether the open database has the table GROUP_ID: an address list made elsewhere may not, and
// then it has no groups at all.
bool HasGroupTable(dbengine::TADOConnection& connection);

// The groups of the open address database, by name; none without the table GROUP_ID.
std::vector<Group> ReadGroups(dbengine::TADOConnection& connection);

// A name is taken without blanks at either end; it must hold something, at most
// kGroupNameCharacters characters, and be no other group's name (Latin letters in either case
// count as one). `renaming` is the group whose own name does not count.
GroupNameProblem CheckGroupName(dbengine::TADOConnection& connection, std::string_view name,
                                std::optional<std::int64_t> renaming = std::nullopt);

// The three edits; each throws EGroupError for a name CheckGroupName refuses and changes nothing
// then. AddGroup answers the new group's GID.
std::int64_t AddGroup(dbengine::TADOConnection& connection, std::string_view name);
void RenameGroup(dbengine::TADOConnection& connection, std::int64_t group, std::string_view name);
// The group goes and its records stay, without a group (their GID becomes null); both in one
// transaction.
void DeleteGroup(dbengine::TADOConnection& connection, std::int64_t group);

// How many records a group has.
int GroupSize(dbengine::TADOConnection& connection, std::int64_t group);

// Puts every ticked record of the address table into the group (nothing: into no group) and
// answers how many there were.
int PutTickedIntoGroup(dbengine::TADOConnection& connection, std::optional<std::int64_t> group);

}  // namespace addressbook
