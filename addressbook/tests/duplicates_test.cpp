/*
 * Tests the duplicate check of the address book from the bottom up. First come the evening
 * functions, which reduce names, postcodes and addresses to forms that can be compared. Then come
 * the pairwise ProbableDuplicates rule, DuplicateFinder, which gathers records added under ids
 * into sets, and DuplicateSetsIn, which reads a database's records, reports progress and can be
 * cancelled. Pairs are handed to the rule through Record::Fields. The finder tests add records and
 * compare Sets() with nested id lists: in every case shown, a set lists its ids rising, sets come
 * in the order of their smallest id, and lone records appear in no set.
 */
#include "addressbook/duplicates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addressbook/address_evening.h"
#include "addressbook/tests/address_db_fixture.h"

namespace addressbook {
namespace {

using ::testing::ElementsAre;

// Holds the four text columns the duplicate rule looks at. Fields hands them over by brace
// initialisation, so its order (name, postcode, address, detail) must match the order of
// DuplicateFields.
struct Record {
  std::string name, postcode, address, detail;
  DuplicateFields Fields() const { return {name, postcode, address, detail}; }
};

// Each inner list holds spellings of one address that must even to the same text: long and short
// province names, full-width and missing blanks, blanks around the text, hyphens of other widths
// or with blanks around them, and Latin letters in another case.
TEST(AddressEvening, ProvinceNamesBlanksAndHyphens) {
  const std::vector<std::vector<std::string>> sameAddress = {
      {"서울특별시 강남구 논현로 508", "서울시 강남구 논현로 508", "서울 강남구 논현로508",
       "서울　강남구　논현로 508", " 서울 특별시 강남구 논현로 508 "},
      {"부산광역시 해운대구 해운대해변로 264", "부산 해운대구 해운대해변로 264"},
      {"경기도 성남시 분당구 판교역로 235", "경기 성남시 분당구 판교역로 235"},
      {"충청북도 청주시 상당구 상당로 82", "충북 청주시 상당구 상당로 82"},
      {"강원특별자치도 춘천시 중앙로 1", "강원도 춘천시 중앙로 1", "강원 춘천시 중앙로 1"},
      {"전북특별자치도 전주시 완산구 효자로 225", "전라북도 전주시 완산구 효자로 225",
       "전북 전주시 완산구 효자로 225"},
      {"제주특별자치도 제주시 문연로 6", "제주도 제주시 문연로 6", "제주 제주시 문연로 6"},
      {"세종특별자치시 한누리대로 2130", "세종시 한누리대로 2130", "세종 한누리대로 2130"},
      {"논현동 50-8", "논현동 50 - 8", "논현동 50－8", "논현동 50‐8"},
      {"101동-202호", "101동 202호", "101동202호"},
      {"Seoul Tower B-1", "seoul tower b1"},
  };
  // Comparing each spelling with its list's first one checks that they meet, without fixing what
  // the common form is. Streaming the spelling names the one that failed.
  for (const auto& spellings : sameAddress) {
    for (const std::string& spelling : spellings)
      EXPECT_EQ(EvenedAddress(spelling), EvenedAddress(spellings.front())) << spelling;
  }
  // The one form fixed outright: the province "서울시" becomes "서울" and every blank goes, so the text
  // evens to "서울강남구논현로508". The first list above gives "서울특별시" the same form.
  EXPECT_EQ(EvenedAddress("서울시 강남구 논현로 508"), "서울강남구논현로508");
  // Names lose every blank, and Latin letters are lowered: " 홍 길동 " gives "홍길동", "John  DOE" gives
  // "johndoe".
  EXPECT_EQ(EvenedName(" 홍 길동 "), "홍길동");
  EXPECT_EQ(EvenedName("John  DOE"), "johndoe");
  // Postcodes lose hyphens and blanks, so "135-080" and "135080" even alike, and " 06 035 " gives
  // "06035".
  EXPECT_EQ(EvenedPostcode("135-080"), EvenedPostcode("135080"));
  EXPECT_EQ(EvenedPostcode(" 06 035 "), "06035");
}

// Each case is a pair the rule must call duplicates. The second case shows that a detail written
// into the address column still matches one kept apart. The third shows a match by name, postcode
// and detail when the addresses themselves differ.
TEST(Duplicates, ProbableDuplicates) {
  struct {
    const char* why;
    Record a, b;
  } cases[] = {
      {"province, blanks",
       {"홍길동", "", "서울특별시 강남구 논현로 508", "101동 202호"},
       {"홍 길동", "", "서울 강남구 논현로508", "101동202호"}},
      {"the address split differently between the two columns",
       {"홍길동", "", "서울 강남구 논현로 508 101동 202호", ""},
       {"홍길동", "", "서울특별시 강남구 논현로 508", "101동 202호"}},
      {"name, postcode and detail where the addresses differ",
       {"홍길동", "135-080", "서울 강남구 논현동 123-4", "101동 202호"},
       {"홍길동", "135080", "서울특별시 강남구 논현로 508", "101동-202호"}},
      {"Latin name in another case",
       {"John Doe", "", "서울 중구 세종대로 110", ""},
       {"john doe", "", "서울특별시 중구 세종대로 110", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ProbableDuplicates(c.a.Fields(), c.b.Fields())) << c.why;
    // Checked both ways round, so the rule may not depend on which record comes first.
    EXPECT_TRUE(ProbableDuplicates(c.b.Fields(), c.a.Fields())) << c.why;
  }
}

// Pairs that come close but must stay apart. A hyphen between digits counts (50-8 is not 508, 12-3
// is not 1-23). A detail on one side only, a different province behind the same short name, a
// missing address or name, and a shared postcode without a detail or with another postcode all
// defeat a match.
TEST(Duplicates, NearMissesAreNotDuplicates) {
  struct {
    const char* why;
    Record a, b;
  } cases[] = {
      {"another building number",
       {"홍길동", "", "서울 강남구 논현로 508", ""},
       {"홍길동", "", "서울 강남구 논현로 509", ""}},
      {"a lot number that only a hyphen tells apart",
       {"홍길동", "", "서울 강남구 논현동 50-8", ""},
       {"홍길동", "", "서울 강남구 논현동 508", ""}},
      {"the hyphen elsewhere",
       {"홍길동", "", "서울 강남구 논현동 12-3", ""},
       {"홍길동", "", "서울 강남구 논현동 1-23", ""}},
      {"another name",
       {"홍길동", "06035", "서울 강남구 논현로 508", "101동"},
       {"홍길순", "06035", "서울 강남구 논현로 508", "101동"}},
      {"another 상세주소",
       {"홍길동", "06035", "서울 강남구 논현로 508", "101동 202호"},
       {"홍길동", "06035", "서울 강남구 논현로 508", "101동 203호"}},
      {"a 상세주소 on one side only",
       {"홍길동", "", "서울 강남구 논현로 508", "101동 202호"},
       {"홍길동", "", "서울 강남구 논현로 508", ""}},
      {"the same province name for another city",
       {"홍길동", "", "경기도 광주시 중앙로 1", ""},
       {"홍길동", "", "광주광역시 중앙로 1", ""}},
      {"the same road in another city",
       {"홍길동", "", "서울 중구 중앙로 1", ""},
       {"홍길동", "", "부산 중구 중앙로 1", ""}},
      {"no address on either", {"홍길동", "", "", ""}, {"홍길동", "", "", ""}},
      {"no 주소, the same 상세주소 and no postcode",
       {"홍길동", "", "", "101동 202호"},
       {"홍길동", "", "", "101동 202호"}},
      {"the same postcode without 상세주소",
       {"홍길동", "06035", "서울 강남구 논현로 508", ""},
       {"홍길동", "06035", "서울 강남구 논현로 510", ""}},
      {"another postcode, the same 상세주소",
       {"홍길동", "06035", "서울 강남구 논현로 508", "101동"},
       {"홍길동", "06036", "서울 강남구 학동로 1", "101동"}},
      {"no name",
       {"", "06035", "서울 강남구 논현로 508", "101동"},
       {"", "06035", "서울 강남구 논현로 508", "101동"}},
  };
  // Only one order is checked here; the rule's symmetry is covered by the test above.
  for (const auto& c : cases) EXPECT_FALSE(ProbableDuplicates(c.a.Fields(), c.b.Fields())) << c.why;
}

// Record 40 matches 20 by address, and 50 matches 20 by name, postcode and detail. 40 and 50 share
// neither rule directly (40 has no postcode, 50 another address), yet they land in one set through
// 20. Records 70 and 80 share a name but nothing else, and with 10 they appear in no set.
TEST(Duplicates, FinderJoinsRecordsLinkedByEitherRule) {
  DuplicateFinder finder;
  const Record records[] = {
      {"김영희", "", "부산 해운대구 해운대해변로 264", ""},                  // 10: alone
      {"홍길동", "135-080", "서울특별시 강남구 논현로 508", "101동 202호"},  // 20
      {"박지성", "", "서울 중구 세종대로 110", ""},                          // 30
      {"홍 길동", "", "서울 강남구 논현로 508", "101동202호"},               // 40: 20 by address
      {"홍길동", "135080", "서울 강남구 논현동 123-4", "101동 202호"},       // 50: 20 by postcode
      {"박지성", "", "서울특별시 중구 세종대로 110", ""},                    // 60: 30
      {"홍길동", "", "", ""},                                                // 70: nothing to match
      {"홍길동", "", "", ""},                                                // 80
  };
  // Ids run 10, 20, …, 80 in the order of the rows, as their trailing comments number them.
  std::int64_t id = 0;
  for (const Record& record : records) finder.Add(id += 10, record.Fields());
  EXPECT_THAT(finder.Sets(), ElementsAre(ElementsAre(20, 40, 50), ElementsAre(30, 60)));
}

TEST(Duplicates, FinderOverAHundredThousandRecords) {
  // Every tenth record comes back later written another way, and its neighbour comes back with
  // another building number, which must stay apart.
  const std::string provinces[][2] = {{"서울특별시", "서울"},
                                      {"경기도", "경기"},
                                      {"전북특별자치도", "전라북도"},
                                      {"제주특별자치도", "제주도"}};
  constexpr int kRecords = 100000;
  DuplicateFinder finder(kRecords);
  std::vector<std::vector<std::int64_t>> expected;
  // First pass: record i has its own name "이름i", the long province name of i % 4, road number i
  // and the detail "1동 1호". The postcode is empty throughout, so only the address rule can join
  // records.
  for (int i = 0; i < kRecords; ++i) {
    const std::string name = "이름" + std::to_string(i);
    const std::string address = provinces[i % 4][0] + " 중앙로 " + std::to_string(i);
    finder.Add(i, {name, "", address, "1동 1호"});
  }
  // For every tenth i, id kRecords + i rewrites record i with a blank in the name, the short
  // province, no blank before the number and none in the detail; it must join record i. Id 2 *
  // kRecords + i copies record i+1's name and province but takes number i+2. For i = 10, record 11
  // is "제주특별자치도 중앙로 11" and its neighbour "제주특별자치도 중앙로 12", which must stay apart.
  for (int i = 0; i < kRecords; i += 10) {
    const std::string name = "이름 " + std::to_string(i);
    finder.Add(kRecords + i,
               {name, "", provinces[i % 4][1] + " 중앙로" + std::to_string(i), "1동1호"});
    const std::string neighbour = "이름" + std::to_string(i + 1);
    finder.Add(
        2 * kRecords + i,
        {neighbour, "", provinces[(i + 1) % 4][0] + " 중앙로 " + std::to_string(i + 2), "1동 1호"});
    // One expected set per tenth i, pushed in rising i, the order Sets must give them in.
    expected.push_back({i, kRecords + i});
  }
  EXPECT_EQ(finder.Sets(), expected);
}

// The sets come from the database in the list's order (GID, then as added), with what the list
// of them shows; near-misses stay out, and a cancel stops the reading.
class DuplicatesInDatabase : public ::testing::Test, public testing::AddressDbFixture {};

// Records 1 and 4 match by address, and 3 and 5 by postcode and detail. Record 2 has another
// building number and record 6 another detail, so neither joins anything.
TEST_F(DuplicatesInDatabase, SetsInListOrderWithWhatTheListShows) {
  NewDatabase("list.mdb");
  const std::vector<std::vector<std::pair<std::string, std::string>>> records = {
      {{"이름", "홍길동"}, {"주소", "서울특별시 강남구 논현로 508"}, {"회사", "자리즈"}},  // 1
      {{"이름", "홍길동"}, {"주소", "서울 강남구 논현로 509"}},                            // 2: no
      {{"이름", "김영희"}, {"우편번호", "48099"}, {"상세주소", "1동"}},                    // 3
      {{"이름", "홍 길동"}, {"주소", "서울 강남구 논현로508"}, {"휴대폰", "010-1"}},       // 4: 1
      {{"이름", "김영희"}, {"우편번호", "48-099"}, {"상세주소", "1 동"}},                  // 5: 3
      {{"이름", "김영희"}, {"우편번호", "48099"}, {"상세주소", "2동"}},                    // 6: no
  };
  for (const auto& values : records) AddRecord(values);
  dm.conn.Execute("UPDATE addr_rec SET GID=1 WHERE ID=1");  // now after the records without one
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  // The callback receives records done and the total, and returning true lets the reading go on.
  const auto sets = DuplicateSetsIn(dm.conn, [&](std::uint64_t done, std::uint64_t total) {
    reports.emplace_back(done, total);
    return true;
  });
  ASSERT_EQ(sets.size(), 2u);
  std::vector<std::vector<std::int64_t>> ids;
  for (const auto& set : sets) {
    ids.emplace_back();
    for (const DuplicateRecord& record : set) ids.back().push_back(record.Id);
  }
  // Records 3 and 5 have no GID, so their set comes first. Within the other set, 4 comes before 1
  // because 1 now has GID 1.
  EXPECT_EQ(ids, (std::vector<std::vector<std::int64_t>>{{3, 5}, {4, 1}}));
  // The records carry the columns the list shows beyond the four compared: 4's mobile, 1's
  // company, and 5's postcode as stored ("48-099"), not evened.
  EXPECT_EQ(sets[1][0].Mobile, "010-1");
  EXPECT_EQ(sets[1][1].Company, "자리즈");
  EXPECT_EQ(sets[0][1].Postcode, "48-099");
  ASSERT_FALSE(reports.empty());
  // The last report counts all six records read out of six.
  EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{6}, std::uint64_t{6}));

  // A callback that returns false makes DuplicateSetsIn throw ECancelled rather than return the
  // sets found so far.
  EXPECT_THROW(DuplicateSetsIn(dm.conn, [](std::uint64_t, std::uint64_t) { return false; }),
               platform::ECancelled);
}

}  // namespace
}  // namespace addressbook
