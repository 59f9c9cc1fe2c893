/*
 * Builds address-list databases for tests, opens Zeravu on them, and reads back what the grid
 * shows and what the file holds. MakeListDatabase and StartOnMany write through a Tdm of their own
 * and close it before OpenOn starts the form. Stored then reads the same file through another
 * connection, using the path OpenOn kept.
 */
#include "zeravu/tests/list_fixture.h"

#include <gtest/gtest.h>

#include "addressbook/find_index.h"
#include "dbengine/query.h"

namespace zeravu::testing {

std::string ListFixture::MakeListDatabase(const std::vector<ListRecord>& records,
                                          const std::string& fileName,
                                          const std::vector<ListGroup>& groups, bool index) {
  const std::string made = MakeAddressDatabase(dir.Path(fileName));
  Tdm maker;
  EXPECT_TRUE(maker.OpenDB(made, fileName));
  for (const ListRecord& r : records) {
    maker.conn.Execute(
        "INSERT INTO addr_rec (선택,이름,주소,상세주소,회사,우편번호,전화,휴대폰) VALUES "
        "(:t,:n,:a,:d,:c,:z,:p,:m)",
        {{"t", r.Ticked},
         {"n", r.Name},
         {"a", r.Address},
         {"d", r.Detail},
         {"c", r.Company},
         {"z", r.Postcode},
         {"p", r.Phone},
         {"m", r.Mobile}});
  }
  for (const ListGroup& group : groups) {
    maker.conn.Execute("INSERT INTO GROUP_ID (그룹명) VALUES (:g)", {{"g", group.Name}});
    // Each member is matched by name and given the largest GID, which is the group just inserted,
    // so a name listed in two groups ends in the later one.
    for (const std::string& member : group.Members)
      maker.conn.Execute("UPDATE addr_rec SET GID=(SELECT max(GID) FROM GROUP_ID) WHERE 이름=:n",
                         {{"n", member}});
  }
  if (index) {
    EXPECT_TRUE(addressbook::FindIndex().Make(maker.conn, {}));
  }
  // The maker's connection is closed before Zeravu opens the file.
  maker.CloseDB();
  return made;
}

TFMain& ListFixture::OpenOn(const std::string& database) {
  path = database;
  TFMain& form = Start({kToken, "1", path});
  // The first tick of the start-up timer carries out the command-line mode that opens the member
  // table, which the next check needs.
  form.tmActTimer();
  EXPECT_TRUE(dm.adoTblMember.Active()) << path;
  return form;
}

TFMain& ListFixture::StartOnMany(int count, const std::string& fileName) {
  const std::string made = MakeAddressDatabase(dir.Path(fileName));
  Tdm maker;
  EXPECT_TRUE(maker.OpenDB(made, fileName));
  // The recursive k counts 1 to count. With count 3 it inserts unticked records 사람1, 사람2 and 사람3,
  // at 서울 1번지 to 서울 3번지.
  maker.conn.Execute(
      "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<:count) "
      "INSERT INTO addr_rec (선택,이름,주소) SELECT FALSE, '사람' || i, '서울 ' || i || '번지' "
      "FROM k",
      {{"count", count}});
  maker.CloseDB();
  return OpenOn(made);
}

void ListFixture::Restart() {
  // Every scripted screen expectation must have come before the form is dropped.
  screen.VerifyAllMet();
  main.reset();
  dm.adoTblMember.Close();
  dm.CloseDB();
}

std::vector<std::string> ListFixture::Column(int col) const {
  std::vector<std::string> values;
  const ui::TwwDBGrid& grid = main->wwDBGMember;
  for (int row = 0; row < grid.RowCount(); ++row) values.push_back(grid.CellText(row, col));
  return values;
}

std::vector<std::string> ListFixture::Stored(const std::string& where) const {
  Tdm reader;
  EXPECT_TRUE(reader.OpenDB(path, "x"));
  dbengine::TADOQuery query;
  query.Connection = &reader.conn;
  // `where` goes into the statement as given, and ID order is the order the records were added.
  query.SQL.Add("SELECT 이름 FROM addr_rec WHERE " + where + " ORDER BY ID");
  query.Open();
  std::vector<std::string> names;
  for (; !query.Eof(); query.Next()) names.push_back(query.Fields(0).AsString());
  return names;
}

}  // namespace zeravu::testing
