// The text index narrows a find to candidate rows; it must never leave out a row that holds the
// word, must follow every change of the table, and must leave a file it cannot go into as it was.
#include "dbengine/text_index.h"

#include <gtest/gtest.h>

#include <set>

#include "dbengine/errors.h"
#include "dbengine/query.h"
#include "dbengine/tests/test_database.h"

namespace dbengine {
namespace {

const char* const kCreate =
    "CREATE TABLE addr_rec (ID Counter Primary Key, 이름 TEXT(32), 주소 TEXT(255), 전화 TEXT(20))";

const TTextIndex& Index() {
  static const TTextIndex index("addr_rec", {{"이름", ""}, {"주소", ""}, {"전화", "- "}});
  return index;
}

// The IDs whose indexed text the expression holds for, ascending.
std::set<long long> Candidates(TADOConnection& conn, const std::string& match) {
  TADOQuery query;
  query.Connection = &conn;
  query.SQL.Add("SELECT ID FROM addr_rec WHERE " + Index().Condition("m"));
  query.Parameters.ParamByName("m").Value = match;
  query.Open();
  std::set<long long> ids;
  for (; !query.Eof(); query.Next()) ids.insert(std::stoll(query.Fields(0).AsString()));
  return ids;
}

std::set<long long> Find(TADOConnection& conn, const std::string& word) {
  const std::optional<std::string> match = ContainsMatch(word);
  EXPECT_TRUE(match) << word;
  return match ? Candidates(conn, *match) : std::set<long long>{};
}

TEST(TextIndex, ContainsMatchQuotesEveryRunOfThreeAndRefusesShorterWords) {
  struct {
    std::string word;
    std::optional<std::string> match;
  } cases[] = {
      {"", std::nullopt},
      {"김", std::nullopt},
      {"서울", std::nullopt},
      {"홍길동", "\"홍길동\""},
      {"서울시청", "\"서울시\" AND \"울시청\""},
      {"aaaa", "\"aaa\""},  // each run once
      {"a\"b'c", "\"a\"\"b\" AND \"\"\"b'\" AND \"b'c\""},
      {"%_*", "\"%_*\""},
  };
  for (const auto& c : cases) EXPECT_EQ(ContainsMatch(c.word), c.match) << c.word;
}

TEST(TextIndex, FindsEveryRowHoldingTheWordAndFollowsEveryChange) {
  testing::DatabaseFixture db({kCreate});
  db.conn.Execute(
      "INSERT INTO addr_rec (이름,주소,전화) VALUES ('홍길동','서울 중구 충무로','010-1234-5678'),"
      "('김철수','부산 해운대구',NULL),('HONG gil','Seoul','02 555 1234')");
  ASSERT_FALSE(Index().Exists(db.conn));
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  ASSERT_TRUE(Index().Make(db.conn, [&](std::uint64_t done, std::uint64_t total) {
    reports.emplace_back(done, total);
    return true;
  }));
  EXPECT_TRUE(Index().Exists(db.conn));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{3}, std::uint64_t{3}));

  EXPECT_EQ(Find(db.conn, "홍길동"), (std::set<long long>{1}));
  EXPECT_EQ(Find(db.conn, "중구 충"), (std::set<long long>{1}));
  EXPECT_EQ(Find(db.conn, "hong"), (std::set<long long>{3}));  // either case
  // The telephone is indexed without its hyphens and blanks.
  EXPECT_EQ(Find(db.conn, "01012345678"), (std::set<long long>{1}));
  EXPECT_EQ(Find(db.conn, "5551234"), (std::set<long long>{3}));

  // Inserts, updates of indexed columns and deletes all reach the index through its triggers.
  db.conn.Execute("INSERT INTO addr_rec (이름,주소) VALUES ('박영희','대구 수성구')");
  db.conn.Execute("UPDATE addr_rec SET 주소='광주 북구' WHERE 이름='김철수'");
  db.conn.Execute("DELETE FROM addr_rec WHERE 이름='홍길동'");
  EXPECT_EQ(Find(db.conn, "박영희"), (std::set<long long>{4}));
  EXPECT_EQ(Find(db.conn, "해운대"), std::set<long long>{});
  EXPECT_EQ(Find(db.conn, "광주 북"), (std::set<long long>{2}));
  EXPECT_EQ(Find(db.conn, "홍길동"), std::set<long long>{});
  // The index forgot each row as it was indexed: SQLite finds nothing amiss in it.
  db.conn.Execute("INSERT INTO addr_rec_find(addr_rec_find, rank) VALUES ('integrity-check', 0)");

  Index().Drop(db.conn);
  EXPECT_FALSE(Index().Exists(db.conn));
  db.conn.Execute("INSERT INTO addr_rec (이름) VALUES ('그후')");  // no trigger left behind
}

// Words of one or two characters are looked up by the runs of three that begin with them, which
// the index's vocabulary lists: a word at the very end of a column too. Words whose letters SQLite
// folds beyond ASCII, and words that begin too many runs, are not narrowed.
TEST(TextIndex, ShortWordsGoThroughTheRunsTheyBegin) {
  testing::DatabaseFixture db({kCreate});
  db.conn.Execute(
      "INSERT INTO addr_rec (이름,주소) VALUES ('홍길동','서울'),('Ωmega','x'),('김','부산')");
  // 250 runs that begin with q: q followed by 250 different Han characters.
  db.conn.Execute(
      "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<249) "
      "INSERT INTO addr_rec (이름) SELECT 'q' || char(19968 + i) || 'x' FROM k");
  ASSERT_TRUE(Index().Make(db.conn, {}));
  const auto found = [&](const std::string& word) -> std::optional<std::set<long long>> {
    const std::optional<std::string> match = Index().WordMatch(db.conn, word);
    if (!match) return std::nullopt;
    if (match->empty()) return std::set<long long>{};
    return Candidates(db.conn, *match);
  };
  EXPECT_EQ(found("길동"), (std::set<long long>{1}));
  EXPECT_EQ(found("동"), (std::set<long long>{1}));    // the last character of the name
  EXPECT_EQ(found("서울"), (std::set<long long>{1}));  // a whole column of two
  EXPECT_EQ(found("김"), (std::set<long long>{3}));    // a whole column of one
  EXPECT_EQ(found("MEG"), (std::set<long long>{2}));
  EXPECT_EQ(found("없어"), std::set<long long>{});  // begins no run: nothing holds it
  EXPECT_EQ(found("Ω"), std::nullopt);              // folded beyond ASCII
  EXPECT_EQ(found("q"), std::nullopt);              // more runs than are worth a look-up
  EXPECT_EQ(found("q\xE4\xB8\x80"), (std::set<long long>{4}));
}

TEST(TextIndex, ACancelOrAReadOnlyFileLeavesTheFileAsItWas) {
  testing::DatabaseFixture db({kCreate});
  db.conn.Execute(
      "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM k WHERE i<50000) "
      "INSERT INTO addr_rec (이름,주소) SELECT 'n' || i, 'a' || i FROM k");
  int reports = 0;
  EXPECT_THROW(Index().Make(db.conn, [&](std::uint64_t, std::uint64_t) { return ++reports < 2; }),
               platform::ECancelled);
  EXPECT_EQ(reports, 2);
  EXPECT_FALSE(Index().Exists(db.conn));
  EXPECT_FALSE(db.conn.InTransaction());

  TADOConnection reader;
  reader.ConnectionString =
      "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + db.Path() + ";Mode=Read";
  reader.Open();
  ASSERT_TRUE(reader.ReadOnly());
  EXPECT_FALSE(Index().Make(reader, {}));
  EXPECT_FALSE(Index().Exists(reader));
}

}  // namespace
}  // namespace dbengine
