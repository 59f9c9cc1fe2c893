/*
 * Tests how find-box text becomes a SQL condition. FindWords splits the text into distinct words,
 * up to kMaxFindWords of them. FindConditionFor makes one OR group per word over seven columns and
 * joins the groups by AND, binding each word to named LIKE parameters. The FindInDatabase fixture
 * runs these conditions on a scratch Jet database, with and without a FindIndex narrowing the
 * words. The same table of cases must find the same records both ways, also after rows change once
 * the index has been made.
 */
#include "addressbook/find_condition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addressbook/data_module.h"
#include "addressbook/find_index.h"
#include "dbengine/connection.h"
#include "dbengine/database_creation.h"
#include "dbengine/query.h"
#include "platform/testing/scratch_dir.h"

namespace addressbook {
namespace {

using ::testing::ElementsAre;
using Parameters = std::vector<std::pair<std::string, std::string>>;

// Words are split at ASCII blanks, tabs, newlines and the full-width blank. A repeated word is
// kept once, at its first place, and punctuation stays inside a word.
TEST(FindCondition, WordsOfTheFindBox) {
  struct {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {" \t ", {}},
      {"홍길동", {"홍길동"}},
      {" 홍  길동 ", {"홍", "길동"}},
      {"홍\u3000길동", {"홍", "길동"}},  // the full-width blank of Korean input
      {"a\tb\nc", {"a", "b", "c"}},
      {"서울 서울 강남", {"서울", "강남"}},
      {"100% O'Brien a_b", {"100%", "O'Brien", "a_b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(FindWords(c.text), c.words) << c.text;

  std::string many;
  // Forty distinct words "w0" to "w39". The last one kept being "w31" shows that the earliest
  // words win and the limit is thirty-two.
  for (int i = 0; i < 40; ++i) many.append("w").append(std::to_string(i)).append(" ");
  const std::vector<std::string> words = FindWords(many);
  ASSERT_EQ(words.size(), kMaxFindWords);
  EXPECT_EQ(words.back(), "w31");
}

TEST(FindCondition, ConditionTextAndValues) {
  const std::string like = " ESCAPE '\\'";
  // Text of blanks alone gives an empty condition, equal to a default FindCondition.
  EXPECT_EQ(FindConditionFor("  "), FindCondition());
  EXPECT_EQ(FindConditionFor("홍길동").Sql,
            "(이름 LIKE :w1" + like + " OR 회사 LIKE :w1" + like + " OR 주소 LIKE :w1" + like +
                " OR 상세주소 LIKE :w1" + like + " OR 우편번호 LIKE :w1" + like +
                " OR 전화 LIKE :w1" + like + " OR 휴대폰 LIKE :w1" + like + ")");
  // "010-12" holds digits, so it also gets :n2 = "%01012%" with its hyphen removed. That parameter
  // is compared with postcode, phone and mobile after REPLACE strips hyphens and blanks from them,
  // and it takes the place of :w2 for those columns. "강남" has no digits, so it gets only :w1.
  const FindCondition number = FindConditionFor("강남 010-12");
  EXPECT_EQ(number.Sql, "(이름 LIKE :w1" + like + " OR 회사 LIKE :w1" + like + " OR 주소 LIKE :w1" +
                            like + " OR 상세주소 LIKE :w1" + like + " OR 우편번호 LIKE :w1" + like +
                            " OR 전화 LIKE :w1" + like + " OR 휴대폰 LIKE :w1" + like +
                            ") AND (이름 LIKE :w2" + like + " OR 회사 LIKE :w2" + like +
                            " OR 주소 LIKE :w2" + like + " OR 상세주소 LIKE :w2" + like +
                            " OR REPLACE(REPLACE(우편번호,'-',''),' ','') LIKE :n2" + like +
                            " OR REPLACE(REPLACE(전화,'-',''),' ','') LIKE :n2" + like +
                            " OR REPLACE(REPLACE(휴대폰,'-',''),' ','') LIKE :n2" + like + ")");
  EXPECT_EQ(number.Parameters,
            (Parameters{{":w1", "%강남%"}, {":w2", "%010-12%"}, {":n2", "%01012%"}}));

  struct {
    std::string text;
    Parameters parameters;
  } cases[] = {
      {"100%", {{":w1", "%100\\%%"}}},
      {"a_b", {{":w1", "%a\\_b%"}}},
      {"C:\\temp", {{":w1", "%C:\\\\temp%"}}},
      {"O'Brien", {{":w1", "%O'Brien%"}}},
      {"--", {{":w1", "%--%"}}},  // hyphens alone are no number
      {"5", {{":w1", "%5%"}, {":n1", "%5%"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindConditionFor(c.text).Parameters, c.parameters) << c.text;
}

// The address table of a scratch database, with records that each hold one kind of text.
class FindInDatabase : public ::testing::Test {
 protected:
  // Creates an empty database file in the scratch folder, opens it through the Jet OLE DB
  // provider, then makes the address table and the eight rows that the cases below know as ids 1
  // to 8. Row 8 is NULL in every searched column but the name, so only an empty find shows it.
  void SetUp() override {
    const std::string path = scratch.Path("find.db");
    dbengine::CreateEmptyDatabase(path);
    conn.ConnectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + path + "\"";
    conn.Open();
    conn.Execute(kCreateAddressTable);
    const char* rows[] = {
        "'홍길동','자리즈','서울특별시 강남구 논현로 508','101동 202호','06035','02-555-1234',"
        "'010-1234-5678','영업부'",
        "'김영희','Acme Corp','부산광역시 해운대구 해운대해변로 264','','48099','','',''",
        "'박지성','100% 상사','서울 중구 세종대로 110','','04524','','',''",
        "'O''Brien','','','','','','',''",
        "'이순신','','경기 성남시','a_b 건물','','','',''",
        "'강감찬','','','C:\\temp','','','',''",
        "'John Smith','','','','','','',''",
        "'빈칸',NULL,NULL,NULL,NULL,NULL,NULL,NULL",
    };
    for (const char* row : rows) {
      conn.Execute(
          "INSERT INTO addr_rec (이름,회사,주소,상세주소,우편번호,전화,휴대폰,부서) VALUES (" +
          std::string(row) + ")");
    }
  }

  // The ids of the records the find text shows, its words bound to the condition's parameters.
  std::vector<int> Found(const std::string& text, bool indexed = false) {
    WordNarrowing narrow;
    // With indexed set, each word is also handed to the find index through WordMatch.
    if (indexed)
      narrow = [this](std::string_view word) { return FindIndex().WordMatch(conn, word); };
    const FindCondition condition = FindConditionFor(text, narrow);
    dbengine::TADOQuery query;
    query.Connection = &conn;
    query.SQL.Add("SELECT ID FROM addr_rec" +
                  (condition.Sql.empty() ? "" : " WHERE " + condition.Sql) + " ORDER BY ID");
    for (const auto& [name, value] : condition.Parameters)
      query.Parameters.ParamByName(name.substr(1)).Value = value;
    query.Open();
    std::vector<int> ids;
    for (; !query.Eof(); query.Next()) ids.push_back(std::stoi(query.Fields(0).AsString()));
    return ids;
  }

  platform::testing::ScratchDir scratch;
  dbengine::TADOConnection conn;
};

struct FindCase {
  std::string text;
  std::vector<int> ids;
};
// Every word must match some searched column, and matching ignores Latin case. A typed % or _ is
// taken literally, so "%" finds only "100% 상사" and "a%b" finds nothing. Digits match a stored
// number with its hyphens removed on both sides: "5551234" finds 02-555-1234, and "060-35" finds
// 06035. "구" finds the three records whose address has 강남구, 해운대구 or 중구.
const FindCase kFindCases[] = {
    {"", {1, 2, 3, 4, 5, 6, 7, 8}},
    {"홍길동", {1}},
    {"강남 508", {1}},
    {"자리즈 010", {1}},
    {"서울", {1, 3}},
    {"홍길동 부산", {}},
    {"john", {7}},
    {"SMITH jOhN", {7}},
    {"acme", {2}},
    {"100%", {3}},
    {"%", {3}},
    {"_", {5}},
    {"a_b", {5}},
    {"a%b", {}},
    {"'", {4}},
    {"O'Brien", {4}},
    {"\\", {6}},
    {"C:\\temp", {6}},
    {"01012345678", {1}},
    {"5551234", {1}},
    {"555-1234", {1}},
    {"060-35", {1}},
    {"04524", {3}},
    {"영업부", {}},  // 부서 is not looked in
    {"없는말", {}},
    {"해운대해변로", {2}},
    {"강남", {1}},
    {"AC", {2}},
    {"구", {1, 2, 3}},
    {"없다", {}},
    {"해운대 264", {2}},
    {"ACME corp", {2}},
    {"세종대로 110 상사", {3}},
};

TEST_F(FindInDatabase, EveryWordMatchesSomeColumn) {
  for (const auto& c : kFindCases) EXPECT_EQ(Found(c.text), c.ids) << c.text;
}

// Through the index the same records are found, long words narrowed by it and short ones looked
// for as they are, also in records stored after the index was made.
TEST_F(FindInDatabase, TheIndexFindsTheSameRecords) {
  // The index has to be made before it can narrow anything.
  ASSERT_TRUE(FindIndex().Make(conn, {}));
  const WordNarrowing narrow = [this](std::string_view word) {
    return FindIndex().WordMatch(conn, word);
  };
  // Long words, and "서울" as well, are looked up through the index table addr_rec_find.
  EXPECT_NE(FindConditionFor("해운대 264", narrow).Sql.find("addr_rec_find"), std::string::npos);
  EXPECT_NE(FindConditionFor("서울", narrow).Sql.find("addr_rec_find"), std::string::npos);
  // "0" is a condition false for every row.
  EXPECT_EQ(FindConditionFor("없다", narrow).Sql, "0");             // no indexed text has it
  EXPECT_EQ(FindConditionFor("Ω", narrow), FindConditionFor("Ω"));  // folded beyond ASCII
  for (const auto& c : kFindCases) EXPECT_EQ(Found(c.text, true), c.ids) << c.text;
  // Row 9 is added and row 5's address is changed after the index was made. Both ways must go by
  // the current values, so the old "경기 성남시" no longer finds record 5, and the blanks in "011 222
  // 3333" are ignored by the number match.
  conn.Execute("INSERT INTO addr_rec (이름,휴대폰) VALUES ('나중','011 222 3333')");
  conn.Execute("UPDATE addr_rec SET 주소='제주시 연동' WHERE 이름='이순신'");
  for (const bool indexed : {false, true}) {
    EXPECT_EQ(Found("0112223333", indexed), std::vector<int>{9}) << indexed;
    EXPECT_EQ(Found("011-222", indexed), std::vector<int>{9}) << indexed;
    EXPECT_EQ(Found("제주시 연동", indexed), std::vector<int>{5}) << indexed;
    EXPECT_EQ(Found("경기 성남시", indexed), std::vector<int>{}) << indexed;
  }
}

}  // namespace
}  // namespace addressbook
