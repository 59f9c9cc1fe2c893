/*
 * Builds databases with BuildRoadDatabase from per-building files, range files or the ministry's
 * zip archive, then queries them as a program would. The query side runs in a fixed order:
 * IsRoadDatabase, then PrepareRoadSearch, then SetRoadSearch, then the answers are opened. The
 * tests check which answers come back and in what order. They also check that a failed build
 * leaves the target as it was, and that a rebuild keeps the file's mode.
 */
#include "postcodedb/road_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dbengine/connection.h"
#include "dbengine/jet_connection_string.h"
#include "dbengine/query.h"
#include "platform/testing/scratch_dir.h"
#include "platform/testing/shared_data.h"
#include "postcodedb/address_text.h"
#include "postcodedb/input_error.h"
#include "postcodedb/input_set.h"
#include "postcodedb/road_search.h"
#include "postcodedb/tests/row_fixtures.h"
#include "postcodedb/tests/zip_writer.h"

namespace postcodedb {
namespace {

using platform::testing::ScratchDir;
using testing::Cp949;
using testing::kBom;
using testing::Lines;

// One answer row. The defaulted == and the << operator let gtest compare vectors of answers and
// print them.
struct TAnswer {
  std::string Postcode;
  std::string Road;
  std::string Lot;
  friend bool operator==(const TAnswer&, const TAnswer&) = default;
  friend std::ostream& operator<<(std::ostream& out, const TAnswer& a) {
    return out << "{" << a.Postcode << " | " << a.Road << " | " << a.Lot << "}";
  }
};

// What the search finds for `text`, best first.
std::vector<TAnswer> Search(const std::string& database, const std::string& text) {
  dbengine::TADOConnection db;
  db.ConnectionString = dbengine::JetConnectionString(database);
  db.Open();
  // EXPECT rather than ASSERT, so the search still runs and reports its own result.
  EXPECT_TRUE(IsRoadDatabase(db));
  // Must come before SetRoadSearch, because the answer columns are composed by the functions it
  // defines.
  PrepareRoadSearch(db);
  dbengine::TADOQuery answers;
  answers.Connection = &db;
  answers.CursorType = dbengine::ctOpenForwardOnly;
  std::vector<TAnswer> found;
  // False means the text asks for nothing, and that gives the same empty list as a search that
  // finds nothing.
  if (!SetRoadSearch(answers, text)) return found;
  // Forward-only, since the rows are read once, in the search's order.
  for (answers.Open(); !answers.Eof(); answers.Next()) {
    found.push_back({answers.FieldByName("우편번호").AsString(),
                     answers.FieldByName("주소").AsString(),
                     answers.FieldByName("지번주소").AsString()});
  }
  return found;
}

std::string Build(const ScratchDir& dir, const std::vector<std::string>& inputs,
                  const std::string& name = "road.mdb") {
  // The database is written at the given path inside the scratch directory, replacing any file
  // already there.
  BuildRoadDatabase(TInputSet(inputs), dir.Path(name));
  return dir.Path(name);
}

// One file of each of the postal service's layouts, in either of the encodings they have had.
std::vector<std::string> PostalFiles(const ScratchDir& dir, bool cp949) {
  auto file = [&](const std::string& name, const std::string& header,
                  const std::vector<std::string>& lines) {
    const std::string text = Lines({header}) + Lines(lines);
    // Code page 949 files get no byte-order mark, while UTF-8 ones get one, as each edition is
    // written.
    return dir.Write(name, cp949 ? Cp949(text) : std::string(kBom) + text);
  };
  return {file("서울특별시.txt", std::string(testing::kBuildingHeader), testing::BuildingLines()),
          file("도로명범위.txt", testing::kRoadHeader, testing::RoadRangeLines()),
          file("지번범위.txt", testing::kLotHeader, testing::LotRangeLines())};
}

struct TSearchCase {
  const char* Text;
  std::vector<TAnswer> Expected;
};

// Buildings by road and by lot, bulk-delivery names, and the ranges: a number inside a run of
// its kind, a 동 that has only ranges, and a postcode only ranges have.
const std::vector<TSearchCase> kPostalCases = {
    {"세종대로 지하 2",
     {{"04524", "서울특별시 중구 세종대로 지하 2 (태평로1가)", "서울특별시 중구 태평로1가 31"}}},
    {"시청우체국",
     {{"04524", "서울특별시 중구 세종대로 지하 2 (태평로1가)", "서울특별시 중구 태평로1가 31"}}},
    {"양평군 양수로 12-3",
     {{"12501", "경기도 양평군 양서면 양수로 12-3 (두물머리아파트)",
       "경기도 양평군 양서면 양수리 45-2"}}},
    {"양수리 45",
     {{"12501", "경기도 양평군 양서면 양수로 12-3 (두물머리아파트)",
       "경기도 양평군 양서면 양수리 45-2"}}},
    {"올림픽로 715",
     {{"25342", "강원특별자치도 평창군 대관령면 올림픽로 715",
       "강원특별자치도 평창군 대관령면 횡계리 산 12"}}},
    {"가로수길 7", {{"06035", "서울특별시 강남구 가로수길 7", ""}}},
    {"가로수길 38-2", {{"06035", "서울특별시 강남구 가로수길 38-2", ""}}},
    {"가로수길 38-3", {}},
    {"가로수길 47", {}},
    {"양수로 150", {{"12501", "경기도 양평군 양서면 양수로 150", ""}}},
    {"개포로 지하 420", {{"06324", "서울특별시 강남구 개포로 지하 420", ""}}},
    {"개포로 지하 421", {}},
    {"신사동 520", {{"06035", "서울특별시 강남구 신사동 520", ""}}},
    {"양수리 50", {{"12501", "경기도 양평군 양서면 양수리 50", ""}}},
    {"횡계리 산 20", {{"25342", "강원특별자치도 평창군 대관령면 횡계리 산 20", ""}}},
    {"신사동", {{"06035", "서울특별시 강남구 신사동 501~540-12", ""}}},
    {"06035",
     {{"06035", "서울특별시 강남구 가로수길 2~38-2 짝수", ""},
      {"06035", "서울특별시 강남구 가로수길 5~45 홀수", ""},
      {"06035", "서울특별시 강남구 신사동 501~540-12", ""}}},
    {"부산 가로수길 7", {}},
};

class PostalFilesInEither : public ::testing::TestWithParam<bool> {};

TEST_P(PostalFilesInEither, EncodingAnswerTheSameSearches) {
  ScratchDir dir;
  const std::string database = Build(dir, PostalFiles(dir, GetParam()));
  // Range answers carry an empty lot address. 가로수길 7 lies in the odd run 5~45, while 38-3 is past
  // the even run's end 38-2 and 47 is past 45. "부산" narrows the search to a 시도 that has none of
  // these rows.
  for (const TSearchCase& c : kPostalCases) {
    EXPECT_EQ(Search(database, c.Text), c.Expected) << "query: " << c.Text;
  }
}

// The generator names the two instances Utf8 and Cp949 rather than numbering them.
INSTANTIATE_TEST_SUITE_P(Encodings, PostalFilesInEither, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Cp949" : "Utf8"; });

// The ministry's files straight from the zip archive they come in: the further lots of a
// building find it, withdrawn addresses are gone, and the ministry's mark of 공동주택 decides
// the reference part.
TEST(RoadDatabase, TheMinistrysArchiveWithItsRelatedLots) {
  ScratchDir dir;
  const std::string archive = dir.Path("202312_도로명주소.zip");
  // The entry names inside the archive are code page 949 bytes as well as the contents.
  testing::WriteZip(
      archive, {{Cp949("rnaddrkor_서울특별시.txt"), Cp949(Lines(testing::MinistryAddressLines()))},
                {Cp949("jibun_rnaddrkor_서울특별시.txt"),
                 Cp949(Lines(testing::MinistryRelatedLotLines()))}});
  const std::string database = Build(dir, {archive});
  const TAnswer sejong{"03172", "서울특별시 종로구 세종대로 175 (세종로)",
                       "서울특별시 종로구 세종로 1-57"};
  const TAnswer dumulmeori{"12501", "경기도 양평군 양서면 양수로 12-3 (두물머리)",
                           "경기도 양평군 양서면 양수리 45-2"};
  // 산 46 is not the building's own lot 45-2, so it finds the building only through the related-lot
  // file. 수원시 fails because the building lies in 성남시 분당구. 177 has no row.
  const std::vector<TSearchCase> cases = {
      {"세종대로 175", {sejong}},
      {"세종대로 177", {}},
      {"정부서울청사", {sejong}},
      {"양수리 산 46", {dumulmeori}},
      {"양수리 45-2", {dumulmeori}},
      {"두물머리", {dumulmeori}},
      {"분당구 판교역로 235",
       {{"13494", "경기도 성남시 분당구 판교역로 공중 235 (삼평동)",
         "경기도 성남시 분당구 삼평동 산 12"}}},
      {"수원시 판교역로 235", {}},
  };
  for (const TSearchCase& c : cases) {
    EXPECT_EQ(Search(database, c.Text), c.Expected) << "query: " << c.Text;
  }
}

// Exact matches come before partial names, and a typed text is searched as it is.
TEST(RoadDatabase, ExactMatchesFirstThenPartialNames) {
  ScratchDir dir;
  const std::string header = std::string(testing::kBuildingHeader);
  auto line = [](const std::string& postcode, const std::string& road, int main,
                 const std::string& name, const std::string& dong, int lot) {
    // The lot number also ends the building management number, which keeps it distinct for each
    // line.
    return postcode + "|서울특별시|Seoul|강남구|Gangnam-gu|||116803100001|" + road + "|x|0|" +
           std::to_string(main) + "|0|11680101001" + std::to_string(lot) + "||" + name +
           "|1168010100|" + dong + "||" + dong + "|0|" + std::to_string(lot) + "|01|0||";
  };
  const std::string database = Build(
      dir, {dir.Write("서울.txt",
                      std::string(kBom) +
                          Lines({header, line("06001", "논현로8길", 5, "논현타워", "논현동", 1),
                                 line("06002", "논현로", 5, "", "논현동", 2),
                                 line("06003", "학동로", 9, "it's 100%_논현", "역삼동", 3),
                                 line("06004", "학동로", 11, "논현로빌딩", "역삼동", 4)}))});
  auto postcodes = [&](const std::string& text) {
    std::vector<std::string> found;
    for (const TAnswer& answer : Search(database, text)) found.push_back(answer.Postcode);
    return found;
  };
  // The exact road and number comes first (06002). 논현로8길 follows as a road whose name holds "논현로".
  EXPECT_EQ(postcodes("논현로 5"), (std::vector<std::string>{"06002", "06001"}));
  // 06004 is found by its building name 논현로빌딩, while 06003's name does not hold "논현로".
  EXPECT_EQ(postcodes("논현로"), (std::vector<std::string>{"06002", "06001", "06004"}));
  // Two characters: names that start or end with them.
  EXPECT_EQ(postcodes("논현"), (std::vector<std::string>{"06001", "06002", "06003", "06004"}));
  // The quote, the percent sign and the underscore match only themselves, so exactly one building
  // is found.
  EXPECT_EQ(postcodes("it's 100%_논현"), (std::vector<std::string>{"06003"}));
  // "현타워" is found inside 논현타워, and the two-character "타워" is found at the end of the name.
  EXPECT_EQ(postcodes("현타워"), (std::vector<std::string>{"06001"}));
  EXPECT_EQ(postcodes("타워"), (std::vector<std::string>{"06001"}));
  EXPECT_EQ(postcodes("없는로 1"), (std::vector<std::string>{}));
}

// A fault anywhere stops the build with the file and line, and whatever was at the target stays.
TEST(RoadDatabase, BadInputStopsTheBuildAndLeavesTheOldDatabase) {
  ScratchDir dir;
  std::vector<std::string> lines = testing::BuildingLines();
  lines[1].replace(0, 5, "0452");  // a postcode of four digits
  const std::string bad = dir.Write(
      "bad.txt", std::string(kBom) + Lines({std::string(testing::kBuildingHeader)}) + Lines(lines));
  const std::string sixDigit = dir.Write("zip.csv", Cp949("ZIPCODE,SIDO,GUGUN,DONG,BUNJI,SEQ\n"
                                                          "110-062,서울,종로구,신문로2가,,1\n"));
  const std::string good = PostalFiles(dir, false)[0];
  // The target already holds text that is no database, and every case must leave that text
  // unchanged.
  const std::string target = dir.Write("road.mdb", "the old database");
  struct {
    std::vector<std::string> Inputs;
    std::string Message;
  } cases[] = {
      {{good, bad}, bad + ": line 3: "},
      {{good, sixDigit},
       sixDigit + ": the six-digit list builds a database of its own; give it alone"},
  };
  for (const auto& c : cases) {
    try {
      BuildRoadDatabase(TInputSet(c.Inputs), target);
      ADD_FAILURE() << "built from " << c.Inputs.back();
    } catch (const EInputError& error) {
      // rfind at position 0 returning 0 means the message starts with the expected prefix,
      // whatever detail follows it.
      EXPECT_EQ(std::string(error.what()).rfind(c.Message, 0), 0u) << error.what();
    }
    EXPECT_EQ(dir.Read("road.mdb"), "the old database");
  }
  // Only the inputs and the untouched target may remain, so a failed build leaves no other file
  // behind.
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Root()))
    left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"bad.txt", "zip.csv", "서울특별시.txt", "도로명범위.txt",
                                         "지번범위.txt", "road.mdb"}));
}

// A rebuild takes the old database's place whole, keeping its mode; progress ends at 100% and
// never goes back.
TEST(RoadDatabase, ARebuildReplacesTheDatabaseWholeAndReportsItsProgress) {
  ScratchDir dir;
  const std::vector<std::string> files = PostalFiles(dir, false);
  // The first build holds buildings only, so finding the range 가로수길 7 later proves the rebuild's
  // content took the database's place.
  const std::string database = Build(dir, {files[0]});
  chmod(database.c_str(), 0640);
  std::vector<int> percents;
  std::vector<std::string> steps;
  BuildRoadDatabase(TInputSet(files), database, [&](const TBuildProgress& progress) {
    percents.push_back(progress.Percent());
    // Consecutive repeats are folded, so steps counts distinct stages in order.
    if (!progress.Step.empty() && (steps.empty() || steps.back() != progress.Step))
      steps.push_back(progress.Step);
  });
  EXPECT_EQ(Search(database, "가로수길 7").size(), 1u);
  struct stat st {};
  ASSERT_EQ(stat(database.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_FALSE(percents.empty());
  // Sorted means the percent never decreases. It reaches 100 exactly once, as the last report.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
  EXPECT_EQ(std::count(percents.begin(), percents.end(), 100), 1);
  EXPECT_GE(steps.size(), 4u);
}

// The genuine slice of the per-building file: every row is in the database with the values it
// gives, and each kind of query finds the building the file gives the postcode of.
TEST(GenuineRoadDatabase, EveryRowImportedAndEveryKindOfQueryFindsItsPostcode) {
  const std::string slice = "postcode-kr-road/building-db-seoul-20231205-first5000.txt";
  // Without the shared data file the test is skipped rather than failed.
  ZARIZE_SKIP_WITHOUT_SHARED_DATA(slice);
  ScratchDir dir;
  const std::string path = platform::testing::SharedDataPath(slice);
  const std::string database = Build(dir, {path});
  const std::vector<TAddressRow> rows = testing::ReadAll({path});
  // The slice's first 5000 lines include the header, so 4999 buildings are expected.
  ASSERT_EQ(rows.size(), 4999u);

  // The buildings in the order they were read, composed from the database.
  dbengine::TADOConnection db;
  db.ConnectionString = dbengine::JetConnectionString(database);
  db.Open();
  PrepareRoadSearch(db);
  dbengine::TADOQuery stored;
  stored.Connection = &db;
  stored.CursorType = dbengine::ctOpenForwardOnly;
  // road_text and lot_text are the functions PrepareRoadSearch defines. Each building passes its
  // own numbers as both the start and the end of the range. printf('%05d') pads the postcode to
  // five digits, so 06101 keeps its leading zero.
  stored.SQL.Add(
      "SELECT printf('%05d', b.postcode), road_text(0, b.postcode, rg.sido, "
      "rg.sigungu, rg.eupmyeon, r.name, b.level, b.main, b.sub, b.main, b.sub, 0, "
      "a.dong, a.ri, b.mountain, b.lot_main, b.lot_sub, b.lot_main, b.lot_sub, b.name, "
      "b.apartment), lot_text(0, b.postcode, rg.sido, rg.sigungu, rg.eupmyeon, r.name, "
      "b.level, b.main, b.sub, b.main, b.sub, 0, a.dong, a.ri, b.mountain, b.lot_main, "
      "b.lot_sub, b.lot_main, b.lot_sub, b.name, b.apartment), ifnull(b.name, '') "
      "FROM building b JOIN road r ON r.id = b.road_id JOIN region rg ON rg.id = "
      "r.region_id JOIN area a ON a.id = b.area_id ORDER BY b.id");
  // The comparison goes index by index, so building ids must follow the order in which the file
  // was read.
  std::size_t index = 0;
  for (stored.Open(); !stored.Eof(); stored.Next(), ++index) {
    ASSERT_LT(index, rows.size());
    const TAddressRow& row = rows[index];
    EXPECT_EQ(stored.Fields(0).AsString(), row.Postcode) << index;
    EXPECT_EQ(stored.Fields(1).AsString(), RoadAddress(row)) << index;
    EXPECT_EQ(stored.Fields(2).AsString(), LotAddress(row)) << index;
    EXPECT_EQ(stored.Fields(3).AsString(), row.BuildingName) << index;
  }
  // The database holds no more and no fewer buildings than the file.
  EXPECT_EQ(index, rows.size());

  // Each query names one building of the file; it must come first, with the file's postcode.
  struct TQueryCase {
    const char* Text;
    const char* Road;
    int Main, Sub;
  } cases[] = {
      {"학동로42길 55-5", "학동로42길", 55, 5},
      {"학동로 42길 55-5", "학동로42길", 55, 5},
      {"학동로42길55-5", "학동로42길", 55, 5},
      {"논현로 8 길 67", "논현로8길", 67, 0},
      {"개포로 지하 420", "개포로", 420, 0},
      {"개포로17길 9-3", "개포로17길", 9, 3},
      {"강남구 개포로17길 9-3", "개포로17길", 9, 3},
      {"서울 강남구 개포로17길 9-3", "개포로17길", 9, 3},
      {"서울특별시 강남구 논현로 604", "논현로", 604, 0},
      {"개포동 1245-5", "개포로17길", 9, 3},
      {"G-heim", "개포로17길", 9, 3},
      {"래미안블레스티지", "선릉로", 8, 0},
  };
  for (const TQueryCase& c : cases) {
    // The expected answer is taken from the file's own row for that road and number, not written
    // by hand.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const TAddressRow& r) {
      return r.RoadName == c.Road && r.BuildingMain == c.Main && r.BuildingSub == c.Sub;
    });
    ASSERT_NE(row, rows.end()) << c.Road << " " << c.Main << "-" << c.Sub;
    const std::vector<TAnswer> found = Search(database, c.Text);
    ASSERT_FALSE(found.empty()) << c.Text;
    EXPECT_EQ(found[0], (TAnswer{row->Postcode, RoadAddress(*row), LotAddress(*row)})) << c.Text;
  }
  // A postcode lists its buildings, each with that postcode.
  const std::vector<TAnswer> byPostcode = Search(database, rows[0].Postcode);
  // Every building of the file with the first row's postcode is listed, and each answer carries
  // that postcode.
  EXPECT_EQ(byPostcode.size(), static_cast<std::size_t>(std::count_if(
                                   rows.begin(), rows.end(), [&](const TAddressRow& r) {
                                     return r.Postcode == rows[0].Postcode;
                                   })));
  for (const TAnswer& answer : byPostcode) EXPECT_EQ(answer.Postcode, rows[0].Postcode);
}

}  // namespace
}  // namespace postcodedb
