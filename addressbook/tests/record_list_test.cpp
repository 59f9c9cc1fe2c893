// Groups, the list's filter, and undoing deletions, on a database made as Zeravu makes one.
#include <gtest/gtest.h>

#include "addressbook/groups.h"
#include "addressbook/record_history.h"
#include "addressbook/record_list.h"
#include "addressbook/tests/address_db_fixture.h"
#include "dbengine/query.h"

namespace addressbook::testing {
namespace {

// Each test starts on a new "list.mdb". Records lists each record's name followed directly by its
// GID, and a NULL GID reads as empty, so a record without a group shows its name alone.
class RecordList : public ::testing::Test, public AddressDbFixture {
 protected:
  void SetUp() override { NewDatabase("list.mdb"); }

  // "이름 GID" of every record the condition holds for (all when empty), in ID order.
  std::string Records(const std::string& where = "", const dbengine::TParameters& values = {}) {
    dbengine::TADOQuery query;
    query.Connection = &dm.conn;
    std::string sql = "SELECT 이름, GID FROM addr_rec";
    if (!where.empty()) sql += " WHERE " + where;
    query.SQL.Add(sql + " ORDER BY ID");
    // Each value is bound by its name to the query's parameter of that name.
    for (int i = 0; i < values.Count(); ++i)
      query.Parameters.ParamByName(values[i].Name).Value = values[i].Value;
    query.Open();
    std::string text;
    for (; !query.Eof(); query.Next()) {
      if (!text.empty()) text += ' ';
      text += query.Fields(0).AsString();
      text += query.Fields(1).AsString();
    }
    return text;
  }
  std::string Shown(std::string_view find, const GroupChoice& group) {
    // The list filter's condition and parameters are run through Records, so what comes back is
    // what the list would show.
    const ListFilter filter = ListFilterFor(find, group, nullptr);
    return Records(filter.Condition, filter.Parameters);
  }
  std::vector<std::string> GroupNames() {
    std::vector<std::string> names;
    for (const Group& group : ReadGroups(dm.conn)) names.push_back(group.Name);
    return names;
  }
};

// Names are stored trimmed, and the length limit counts characters, not bytes: thirty-two Hangul
// letters pass, thirty-three x's do not. A taken name is matched regardless of case and
// surrounding blanks, also the full-width blank. When renaming, a group may keep its own name.
TEST_F(RecordList, GroupNamesAreTrimmedUniqueAndAtMostThirtyTwoCharacters) {
  std::string thirtyTwo;
  for (int i = 0; i < 32; ++i) thirtyTwo += "가";
  const std::int64_t friends = AddGroup(dm.conn, "  친구 ");
  const std::int64_t work = AddGroup(dm.conn, "Work");
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Work", "친구"}));
  struct {
    const char* name;
    std::string text;
    std::optional<std::int64_t> renaming;
    GroupNameProblem problem;
  } cases[] = {
      {"empty", "", std::nullopt, GroupNameProblem::Empty},
      {"blanks only", " \u3000 ", std::nullopt, GroupNameProblem::Empty},
      {"32 Hangul characters", thirtyTwo, std::nullopt, GroupNameProblem::None},
      {"33 characters", std::string(33, 'x'), std::nullopt, GroupNameProblem::TooLong},
      {"taken", "친구", std::nullopt, GroupNameProblem::Taken},
      {"taken, other case", "WORK", std::nullopt, GroupNameProblem::Taken},
      {"taken, blanks around", " Work ", std::nullopt, GroupNameProblem::Taken},
      {"its own name when renamed", "work", work, GroupNameProblem::None},
      {"another's name when renamed", "Work", friends, GroupNameProblem::Taken},
      {"apostrophe and percent", "O'Brien 100%", std::nullopt, GroupNameProblem::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckGroupName(dm.conn, c.text, c.renaming), c.problem) << c.name;
  // AddGroup refuses a taken name by throwing EGroupError, which carries the same problem
  // CheckGroupName reports.
  try {
    AddGroup(dm.conn, "친구");
    ADD_FAILURE() << "a taken name was added";
  } catch (const EGroupError& e) {
    EXPECT_EQ(e.Problem, GroupNameProblem::Taken);
  }
  EXPECT_THROW(RenameGroup(dm.conn, friends, std::string(33, 'x')), EGroupError);
  RenameGroup(dm.conn, work, "O'Brien");
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"O'Brien", "친구"}));
}

// A deleted group leaves its records, without a group; other groups' records keep theirs.
TEST_F(RecordList, DeletingAGroupKeepsItsRecordsWithoutAGroup) {
  for (const char* name : {"가", "나", "다", "라"}) AddRecord({{"이름", name}}, false);
  const std::int64_t friends = AddGroup(dm.conn, "친구");
  const std::int64_t family = AddGroup(dm.conn, "가족");
  // Ticking sets 선택; PutTickedIntoGroup moves every ticked record into the group and returns how
  // many it moved.
  dm.conn.Execute("UPDATE addr_rec SET 선택=TRUE WHERE 이름 IN ('가','나')");
  EXPECT_EQ(PutTickedIntoGroup(dm.conn, friends), 2);
  // Unticked again, so the later PutTickedIntoGroup finds nothing to move.
  dm.conn.Execute("UPDATE addr_rec SET 선택=FALSE");
  dm.conn.Execute("UPDATE addr_rec SET GID=:g WHERE 이름='다'",
                  {{"g", static_cast<long long>(family)}});
  EXPECT_EQ(GroupSize(dm.conn, friends), 2);
  const std::string f = std::to_string(friends);
  const std::string g = std::to_string(family);
  EXPECT_EQ(Records(), "가" + f + " 나" + f + " 다" + g + " 라");

  // The group's records stay but lose their GID, while 다 keeps the family group's id.
  DeleteGroup(dm.conn, friends);
  EXPECT_EQ(Records(), "가 나 다" + g + " 라");
  EXPECT_EQ(GroupNames(), std::vector<std::string>{"가족"});
  EXPECT_EQ(GroupSize(dm.conn, friends), 0);
  // Nothing ticked: nobody moves.
  EXPECT_EQ(PutTickedIntoGroup(dm.conn, family), 0);
  EXPECT_EQ(Records(), "가 나 다" + g + " 라");
}

// The group selector and the find box narrow the list together.
TEST_F(RecordList, TheFilterJoinsTheFindAndTheGroup) {
  AddRecord({{"이름", "홍길동"}, {"주소", "서울"}});
  AddRecord({{"이름", "김서울"}, {"주소", "부산"}});
  AddRecord({{"이름", "박"}, {"주소", "서울"}});
  AddRecord({{"이름", "떠돌이"}, {"주소", "서울"}});
  const std::int64_t friends = AddGroup(dm.conn, "친구");
  dm.conn.Execute("UPDATE addr_rec SET GID=:g WHERE 이름 IN ('홍길동','김서울')",
                  {{"g", static_cast<long long>(friends)}});
  // A GID that names no group, as another program may leave one, counts as none.
  dm.conn.Execute("UPDATE addr_rec SET GID=999 WHERE 이름='떠돌이'");
  const GroupChoice all;
  const GroupChoice inFriends{GroupChoice::TKind::Group, friends};
  // The record with GID 999 shows under no group, as do records with a NULL GID.
  const GroupChoice none{GroupChoice::TKind::NoGroup, 0};
  const std::string f = std::to_string(friends);
  struct {
    const char* find;
    GroupChoice group;
    std::string shown;
  } cases[] = {
      {"", all, "홍길동" + f + " 김서울" + f + " 박 떠돌이999"},
      {"서울", all, "홍길동" + f + " 김서울" + f + " 박 떠돌이999"},
      {"", inFriends, "홍길동" + f + " 김서울" + f},
      {"서울", inFriends, "홍길동" + f + " 김서울" + f},
      {"부산", inFriends, "김서울" + f},
      {"", none, "박 떠돌이999"},
      {"홍", none, ""},
      {"'", all, ""},
  };
  // "부산" within the friends group finds 김서울 by address. A lone apostrophe finds nothing and raises
  // no error, since it travels as a parameter.
  for (const auto& c : cases) EXPECT_EQ(Shown(c.find, c.group), c.shown) << c.find;
  EXPECT_EQ(TotalRecords(dm.conn), 4);
  // The four records added here all count as ticked.
  EXPECT_EQ(TickedRecords(dm.conn), 4);
}

TEST_F(RecordList, CountsReadWithThousandsSeparators) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0"}, {12, "12"}, {999, "999"}, {1000, "1,000"}, {3456, "3,456"}, {1000000, "1,000,000"}};
  // Digits are grouped by threes with commas: 1000000 gives "1,000,000".
  for (const auto& [count, text] : cases) EXPECT_EQ(CountText(count), text);
}

// Deletions come back last first, each whole, under their own IDs and with every value; a
// record whose deletion failed is not doubled, and another database forgets what was kept.
TEST_F(RecordList, DeletionsAreUndoneLastFirst) {
  // Record 나 also gets GID 7 and an SDATE, and the sheet is taken after reopening so it can be
  // compared once everything is restored.
  for (const char* name : {"가", "나", "다", "라"}) AddRecord({{"이름", name}, {"존칭", "님"}});
  dm.conn.Execute("UPDATE addr_rec SET GID=7, SDATE='2020-01-02' WHERE 이름='나'");
  Reopen();
  const std::string before = Sheet();
  RecordHistory deleted(dm);
  EXPECT_FALSE(deleted.CanRestore());
  // Delete removes 2 and 3 as one step. Keep records 4 as a step before the test deletes it
  // itself, and records 1, which is never deleted.
  deleted.Delete({2, 3});
  deleted.Keep({4});
  dm.conn.Execute("DELETE FROM addr_rec WHERE ID=4");
  deleted.Keep({1});  // a deletion that did not happen after all
  EXPECT_EQ(Records(), "가");
  ASSERT_TRUE(deleted.CanRestore());
  // Restoring 1 returns its id but does not add a second 가.
  EXPECT_EQ(deleted.RestoreLast(), std::vector<std::int64_t>{1});
  EXPECT_EQ(Records(), "가");
  EXPECT_EQ(deleted.RestoreLast(), std::vector<std::int64_t>{4});
  EXPECT_EQ(Records(), "가 라");
  EXPECT_EQ(deleted.RestoreLast(), (std::vector<std::int64_t>{2, 3}));
  // 나 comes back under its own ID with GID 7, and the next line shows its SDATE and 존칭 came back
  // too.
  EXPECT_EQ(Records(), "가 나7 다 라");
  EXPECT_EQ(Records("SDATE='2020-01-02' AND 존칭='님'"), "나7");
  Reopen();
  // The sheet matches the one taken before the deletions, so every ID and value returned as it
  // was.
  EXPECT_EQ(Sheet(), before);
  EXPECT_FALSE(deleted.CanRestore());

  deleted.Delete({1});
  Reopen();  // the same file again, on a new connection: what was kept went with the old one
  EXPECT_FALSE(deleted.CanRestore());
  // With nothing kept, RestoreLast returns an empty list and record 1 stays deleted.
  EXPECT_EQ(deleted.RestoreLast(), std::vector<std::int64_t>{});
  EXPECT_EQ(Records(), "나7 다 라");
}

}  // namespace
}  // namespace addressbook::testing
