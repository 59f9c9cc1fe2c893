/*
 * Reads the postal service's road-range and lot-range files through testing::ReadAll, which yields
 * TAddressRow values, and compares them with rows built by hand. It covers UTF-8 with or without a
 * byte-order mark, LF or CRLF endings, and code page 949. A malformed row must fail with the line
 * number and a reason naming the fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/scratch_dir.h"
#include "postcodedb/input_error.h"
#include "postcodedb/tests/row_fixtures.h"

namespace postcodedb {
namespace {

using platform::testing::ScratchDir;
using testing::Cp949;
using testing::kBom;
using testing::kLotHeader;
using testing::kRoadHeader;
using testing::Lines;
using testing::LotRangeLines;
using testing::ReadAll;
using testing::RoadRangeLines;

// Fills the fields a road range sets, so the expected rows spell out every bound and the range's
// kind.
TAddressRow RoadRange(std::string postcode, std::string sido, std::string sigungu,
                      std::string eupmyeon, std::string road, TRoadLevel level, int main, int sub,
                      int mainEnd, int subEnd, TRangeKind kind) {
  TAddressRow row;
  row.Kind = TRowKind::RoadRange;
  row.Postcode = std::move(postcode);
  row.Sido = std::move(sido);
  row.Sigungu = std::move(sigungu);
  row.Eupmyeon = std::move(eupmyeon);
  row.RoadName = std::move(road);
  row.Level = level;
  row.BuildingMain = main;
  row.BuildingSub = sub;
  row.BuildingMainEnd = mainEnd;
  row.BuildingSubEnd = subEnd;
  row.Range = kind;
  return row;
}

// Every lot range the files give is expected with TRangeKind::All, since no odd or even kind is
// read for lots.
TAddressRow LotRange(std::string postcode, std::string sido, std::string sigungu,
                     std::string eupmyeon, TLot first, int mainEnd, int subEnd,
                     std::string adminDong) {
  TAddressRow row;
  row.Kind = TRowKind::LotRange;
  row.Postcode = std::move(postcode);
  row.Sido = std::move(sido);
  row.Sigungu = std::move(sigungu);
  row.Eupmyeon = std::move(eupmyeon);
  row.Lot = std::move(first);
  row.LotMainEnd = mainEnd;
  row.LotSubEnd = subEnd;
  row.AdminDong = std::move(adminDong);
  row.Range = TRangeKind::All;
  return row;
}

TEST(RangeFiles, RoadAndLotRangesWithTheirBoundsAndKinds) {
  ScratchDir dir;
  // The ranges are UTF-8; whether a byte-order mark leads them does not matter.
  const std::string roads =
      dir.Write("도로명범위.txt", Lines({kRoadHeader}) + Lines(RoadRangeLines()));
  const std::string lots = dir.Write(
      "지번범위.txt", std::string(kBom) + Lines({kLotHeader}) + Lines(LotRangeLines(), "\r\n"));
  // Rows follow the order of the file list and then the order of the lines, roads first here
  // because they are given first.
  const std::vector<TAddressRow> expected = {
      RoadRange("06035", "서울특별시", "강남구", "", "가로수길", TRoadLevel::Ground, 5, 0, 45, 0,
                TRangeKind::Odd),
      RoadRange("06035", "서울특별시", "강남구", "", "가로수길", TRoadLevel::Ground, 2, 0, 38, 2,
                TRangeKind::Even),
      RoadRange("12501", "경기도", "양평군", "양서면", "양수로", TRoadLevel::Ground, 1, 0, 200, 0,
                TRangeKind::All),
      // A single address: the empty end is the start.
      RoadRange("06324", "서울특별시", "강남구", "", "개포로", TRoadLevel::Underground, 420, 0, 420,
                0, TRangeKind::Single),
      LotRange("12501", "경기도", "양평군", "양서면", {"양서면", "양수리", false, 1, 0}, 99, 5,
               "양서면"),
      LotRange("06035", "서울특별시", "강남구", "", {"신사동", "", false, 501, 0}, 540, 12,
               "신사동"),
      LotRange("25342", "강원특별자치도", "평창군", "대관령면", {"대관령면", "횡계리", true, 1, 0},
               30, 0, "대관령면"),
  };
  // Equality covers every field, including the empty 읍면 of the 서울 rows and the administrative dong
  // of each lot range.
  EXPECT_EQ(ReadAll({roads, lots}), expected);
  // An older edition in code page 949 reads the same.
  const std::string cp949Roads =
      dir.Write("roads-949.txt", Cp949(Lines({kRoadHeader}) + Lines(RoadRangeLines())));
  // The first four expected rows are exactly the road ranges, which is all this file holds.
  EXPECT_EQ(ReadAll({cp949Roads}),
            std::vector<TAddressRow>(expected.begin(), expected.begin() + 4));
}

TEST(RangeFiles, ABadRangeStopsAtItsLine) {
  struct TCase {
    std::string Header;
    std::string Row;
    std::string Reason;
  };
  const std::vector<TCase> cases = {
      {kRoadHeader, "06035|서울특별시|Seoul|강남구|Gangnam-gu|||가로수길|Garosu-gil|0|45|0|5|0|1",
       "the range ends before it starts"},
      {kRoadHeader, "06035|서울특별시|Seoul|강남구|Gangnam-gu|||가로수길|Garosu-gil|0|5|0|45|0|4",
       "범위종류 '4' is not one of the codes 0 to 3"},
      {kRoadHeader, "06035|서울특별시|Seoul|강남구|Gangnam-gu|||가로수길|Garosu-gil|0|5|0|45|0",
       "14 fields where 15 are expected"},
      {kLotHeader,
       "06035|서울특별시|Seoul|강남구|Gangnam-gu|신사동|Sinsa-dong||0|신사동|501|3|501|2",
       "the range ends before it starts"},
      {kLotHeader, "06035|서울특별시|Seoul|강남구|Gangnam-gu|신사동|Sinsa-dong||0|신사동||0|540|0",
       "시작주번지 '' is not a number"},
  };
  for (const TCase& c : cases) {
    // A fresh directory for each case keeps one case's file from being read by the next.
    ScratchDir dir;
    const std::string path = dir.Write("range.txt", Lines({c.Header, c.Row}));
    const EInputError e = testing::ReadError({path});
    EXPECT_EQ(e.Line, 2) << c.Row;
    EXPECT_EQ(e.Reason, c.Reason) << c.Row;
  }
}

}  // namespace
}  // namespace postcodedb
