/*
 * Checks how a TAddressRow becomes text: the road address with its bracketed reference part, the
 * lot address, the run of numbers of a road or lot range, the area alone, and the guess of 공동주택
 * from a building name. The builder A fills one row by chained setters, and each table pairs a row
 * with the exact strings expected. Every case is checked in a loop that streams a label, so a
 * failure names its case.
 */
#include "postcodedb/address_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace postcodedb {
namespace {

// Builds a Building row of a case.
struct A {
  // The row under construction. Fields no setter touches keep TAddressRow's defaults, and several
  // cases rely on that.
  TAddressRow Row;

  // An empty eupmyeon is the case of an address outside any 읍면, as in the 서울 and 세종 rows.
  A(std::string sido, std::string sigungu, std::string eupmyeon = "") {
    Row.Sido = std::move(sido);
    Row.Sigungu = std::move(sigungu);
    Row.Eupmyeon = std::move(eupmyeon);
  }
  // A sub of 0 means no sub-number: 175 is written "175", while 12 with 3 is written "12-3".
  // Underground puts "지하" before the number and Aerial puts "공중" there.
  A& Road(std::string name, int main, int sub = 0, TRoadLevel level = TRoadLevel::Ground) {
    Row.RoadName = std::move(name);
    Row.BuildingMain = main;
    Row.BuildingSub = sub;
    Row.Level = level;
    return *this;
  }
  // The call takes mountain last, but TLot's aggregate holds it third (dong, ri, mountain, main,
  // sub), so the braces reorder it.
  A& Lot(std::string legalDong, std::string ri, int main, int sub = 0, bool mountain = false) {
    Row.Lot = {std::move(legalDong), std::move(ri), mountain, main, sub};
    return *this;
  }
  // When a row is marked 공동주택, the building name is preferred in brackets ("두물머리" over "두물머리아파트").
  // The registered name is used only when the building name is empty ("개포빌라").
  A& Names(std::string building, std::string registered = "") {
    Row.BuildingName = std::move(building);
    Row.RegisteredBuildingName = std::move(registered);
    return *this;
  }
  // Leaving this uncalled keeps the row's default. That default is the state the "no mark" cases
  // test, where the name alone decides.
  A& Apartment(bool apartment) {
    Row.Apartment = apartment;
    return *this;
  }
};

struct TCompositionCase {
  const char* What;
  A Address;
  std::string Road;
  std::string Lot;
};

constexpr TRoadLevel kUnderground = TRoadLevel::Underground;
constexpr TRoadLevel kAerial = TRoadLevel::Aerial;

// A 동 or 가 goes into the brackets, but a 리 never does: the 가평읍 case leaves 읍내리 out even though it
// stands as the 법정동. An apartment name follows after a comma. Brackets that would be empty are
// dropped, as 올림픽로 715 shows.
const std::vector<TCompositionCase> kCases = {
    {"a 동 and a building that is not 공동주택",
     A("서울특별시", "종로구")
         .Road("세종대로", 175)
         .Lot("세종로", "", 1, 57)
         .Names("정부서울청사", "정부서울청사")
         .Apartment(false),
     "서울특별시 종로구 세종대로 175 (세종로)", "서울특별시 종로구 세종로 1-57"},
    {"읍면 and 리, marked 공동주택: its name alone in brackets",
     A("경기도", "양평군", "양서면")
         .Road("양수로", 12, 3)
         .Lot("양서면", "양수리", 45, 2)
         .Names("두물머리", "두물머리아파트")
         .Apartment(true),
     "경기도 양평군 양서면 양수로 12-3 (두물머리)", "경기도 양평군 양서면 양수리 45-2"},
    {"a 가 is a 동; underground",
     A("서울특별시", "중구")
         .Road("세종대로", 2, 0, kUnderground)
         .Lot("태평로1가", "", 31)
         .Names("시청역"),
     "서울특별시 중구 세종대로 지하 2 (태평로1가)", "서울특별시 중구 태평로1가 31"},
    {"above the road, 산 lot, two-word 시군구",
     A("경기도", "성남시 분당구").Road("판교역로", 235, 0, kAerial).Lot("삼평동", "", 12, 0, true),
     "경기도 성남시 분당구 판교역로 공중 235 (삼평동)", "경기도 성남시 분당구 삼평동 산 12"},
    {"no mark, an apartment by its name",
     A("서울특별시", "강남구").Road("삼성로", 11).Lot("개포동", "", 12).Names("개포우성아파트"),
     "서울특별시 강남구 삼성로 11 (개포동, 개포우성아파트)", "서울특별시 강남구 개포동 12"},
    {"no mark, a building of another use",
     A("서울특별시", "강남구")
         .Road("테헤란로", 152)
         .Lot("역삼동", "", 737)
         .Names("강남파이낸스센터"),
     "서울특별시 강남구 테헤란로 152 (역삼동)", "서울특별시 강남구 역삼동 737"},
    {"the ministry's mark outweighs the name",
     A("서울특별시", "강남구")
         .Road("삼성로", 11)
         .Lot("개포동", "", 12)
         .Names("개포우성아파트", "개포우성아파트")
         .Apartment(false),
     "서울특별시 강남구 삼성로 11 (개포동)", "서울특별시 강남구 개포동 12"},
    {"marked 공동주택 with only the register's name",
     A("서울특별시", "강남구")
         .Road("삼성로", 11, 2)
         .Lot("개포동", "", 12, 1)
         .Names("", "개포빌라")
         .Apartment(true),
     "서울특별시 강남구 삼성로 11-2 (개포동, 개포빌라)", "서울특별시 강남구 개포동 12-1"},
    {"marked 공동주택 without a name",
     A("서울특별시", "강남구").Road("삼성로", 11).Lot("개포동", "", 12).Apartment(true),
     "서울특별시 강남구 삼성로 11 (개포동)", "서울특별시 강남구 개포동 12"},
    {"세종 has no 시군구", A("세종특별자치시", "").Road("한누리대로", 2130).Lot("보람동", "", 1),
     "세종특별자치시 한누리대로 2130 (보람동)", "세종특별자치시 보람동 1"},
    {"읍면 and 리, no reference part; 산 lot",
     A("강원특별자치도", "평창군", "대관령면")
         .Road("올림픽로", 715)
         .Lot("대관령면", "횡계리", 12, 0, true),
     "강원특별자치도 평창군 대관령면 올림픽로 715", "강원특별자치도 평창군 대관령면 횡계리 산 12"},
    {"읍 whose lot names the 리 as its 법정동",
     A("경기도", "가평군", "가평읍")
         .Road("가화로", 40)
         .Lot("읍내리", "", 230)
         .Names("가평현대아파트"),
     "경기도 가평군 가평읍 가화로 40 (가평현대아파트)", "경기도 가평군 가평읍 읍내리 230"},
};

// Both compositions run on the same row, so a case checks road and lot text together.
TEST(AddressComposition, RoadAndLotAddressesInTheLegalOrder) {
  for (const TCompositionCase& c : kCases) {
    EXPECT_EQ(RoadAddress(c.Address.Row), c.Road) << c.What;
    EXPECT_EQ(LotAddress(c.Address.Row), c.Lot) << c.What;
  }
}

// Ranges show their run of numbers where the address's number stands; an area alone its names.
TEST(AddressComposition, RangesAndAreasInTheSameOrder) {
  // The address is taken by value, so the shared gangnam and yangseo bases stay untouched. The end
  // numbers go to the building fields for a RoadRange and to the lot fields otherwise.
  auto range = [](A address, TRowKind kind, int mainEnd, int subEnd, TRangeKind which) {
    address.Row.Kind = kind;
    address.Row.Range = which;
    (kind == TRowKind::RoadRange ? address.Row.BuildingMainEnd : address.Row.LotMainEnd) = mainEnd;
    (kind == TRowKind::RoadRange ? address.Row.BuildingSubEnd : address.Row.LotSubEnd) = subEnd;
    return address.Row;
  };
  const A gangnam = A("서울특별시", "강남구").Road("가로수길", 2).Lot("신사동", "", 501);
  const A yangseo = A("경기도", "양평군", "양서면").Road("양수로", 1).Lot("양서면", "양수리", 1);
  // Single shows its start only, and All shows "start~end" with no word after it. Even and Odd
  // append 짝수 and 홀수. An end sub of 0 is left out ("5~45") and a nonzero one kept ("38-2"). A lot
  // range keeps 산 before its run.
  const std::pair<TAddressRow, std::string> cases[] = {
      {range(gangnam, TRowKind::RoadRange, 38, 2, TRangeKind::Even),
       "서울특별시 강남구 가로수길 2~38-2 짝수"},
      {range(A(gangnam).Road("가로수길", 5), TRowKind::RoadRange, 45, 0, TRangeKind::Odd),
       "서울특별시 강남구 가로수길 5~45 홀수"},
      {range(A(gangnam).Road("개포로", 420, 0, kUnderground), TRowKind::RoadRange, 420, 0,
             TRangeKind::Single),
       "서울특별시 강남구 개포로 지하 420"},
      {range(yangseo, TRowKind::RoadRange, 200, 0, TRangeKind::All),
       "경기도 양평군 양서면 양수로 1~200"},
      {range(gangnam, TRowKind::LotRange, 540, 12, TRangeKind::All),
       "서울특별시 강남구 신사동 501~540-12"},
      {range(A(yangseo).Lot("양서면", "양수리", 1, 0, true), TRowKind::LotRange, 99, 5,
             TRangeKind::All),
       "경기도 양평군 양서면 양수리 산 1~99-5"},
  };
  for (const auto& [row, text] : cases) EXPECT_EQ(RangeAddress(row), text);
  // The area stops at the 리 or 동, so the lot number and the 산 mark are both dropped.
  EXPECT_EQ(AreaAddress(A(yangseo).Lot("양서면", "양수리", 45, 2, true).Row),
            "경기도 양평군 양서면 양수리");
  EXPECT_EQ(AreaAddress(gangnam.Row), "서울특별시 강남구 신사동");
}

TEST(AddressComposition, ApartmentNamesForFilesWithoutTheMark) {
  // The words "아파트" or "APT" in either case, or a known apartment brand, count as an apartment. A
  // name that also says 상가, 오피스텔, 몰 or 빌딩 does not, and neither does the empty name.
  const std::vector<std::pair<std::string, bool>> names = {
      {"개포주공아파트", true},    {"아파트 101동", true},
      {"한신APT", true},           {"Hanshin apt", true},
      {"래미안블레스티지", true},  {"논현 e편한세상", true},
      {"개포자이", true},          {"현대아파트상가", false},
      {"힐스테이트 상가", false},  {"롯데캐슬오피스텔", false},
      {"용산아이파크몰", false},   {"자이빌딩", false},
      {"호텔더디자이너스", false}, {"연립주택", false},
      {"강남파이낸스센터", false}, {"", false},
  };
  for (const auto& [name, apartment] : names) {
    EXPECT_EQ(LooksLikeApartmentName(name), apartment) << name;
  }
}

}  // namespace
}  // namespace postcodedb
