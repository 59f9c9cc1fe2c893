/*
 * Composes the display text of address rows: road addresses with their reference part, lot
 * addresses, the area a lot lies in, and runs of numbers for range rows. RoadPart and LotPart
 * build the part before the number, Number and Run write the numbers, and Append joins every piece
 * with one space, skipping empty ones. Whether a building's name goes into the reference part is
 * decided by IsApartment, which falls back to LooksLikeApartmentName when the row has no mark.
 */
#include "postcodedb/address_text.h"
#include "platform/ascii_case.h"

#include <algorithm>
#include <array>

namespace postcodedb {
namespace {

// Matched anywhere in the name (find), unlike kOtherUses, which count only at the end.
constexpr std::array<std::string_view, 14> kApartmentBrands = {
    "래미안",   "힐스테이트", "아이파크", "푸르지오", "e편한세상", "이편한세상", "롯데캐슬",
    "센트레빌", "더샵",       "꿈에그린", "하늘채",   "데시앙",    "스위첸",     "해링턴플레이스"};

// Checked before any sign of an apartment, so "래미안상가" answers false although it holds a brand.
constexpr std::array<std::string_view, 12> kOtherUses = {"빌딩", "상가",   "오피스텔", "센터",
                                                         "사옥", "호텔",   "병원",     "학교",
                                                         "교회", "주차장", "몰",       "백화점"};

// Names shorter than three bytes never count; otherwise only the last three bytes are compared,
// through SameText.
bool EndsWithApt(std::string_view name) {
  if (name.size() < 3) return false;
  return platform::SameText(name.substr(name.size() - 3), "apt");
}

// Looks at every occurrence, and one not starting 아파트상가 is enough: "아파트상가 옆 아파트" answers true
// through its second occurrence, while a name whose only occurrence is 아파트상가 answers false.
bool HoldsApartmentWord(std::string_view name) {
  for (std::size_t at = name.find("아파트"); at != std::string_view::npos;
       at = name.find("아파트", at + 1)) {
    if (!name.substr(at).starts_with("아파트상가")) return true;
  }
  return false;
}

// (12, 3) gives "12-3"; (12, 0) gives "12", as does any sub of zero or below.
std::string Number(int main, int sub) {
  std::string text = std::to_string(main);
  if (sub > 0) {
    text += '-';
    text += std::to_string(sub);
  }
  return text;
}

// Skipping empty parts keeps a row without 읍면 or 리 from getting a double space.
void Append(std::string& text, std::string_view part) {
  if (part.empty()) return;
  if (!text.empty()) text += ' ';
  text += part;
}

// True only when there is no 읍면 and no 리, and the 법정동 is present and not taken by IsEupmyeonName
// for a 읍/면 name.
bool LiesInDong(const TAddressRow& row) {
  return row.Eupmyeon.empty() && row.Lot.Ri.empty() && !row.Lot.LegalDong.empty() &&
         !IsEupmyeonName(row.Lot.LegalDong);
}

// Falls back to RegisteredBuildingName when BuildingName is empty.
std::string_view ApartmentName(const TAddressRow& row) {
  return row.BuildingName.empty() ? row.RegisteredBuildingName : row.BuildingName;
}

}  // namespace

bool LooksLikeApartmentName(std::string_view name) {
  for (std::string_view other : kOtherUses) {
    if (name.ends_with(other)) return false;
  }
  if (HoldsApartmentWord(name) || EndsWithApt(name) || name.ends_with("자이")) return true;
  return std::any_of(kApartmentBrands.begin(), kApartmentBrands.end(),
                     [&](std::string_view brand) { return name.find(brand) != name.npos; });
}

// The stored mark wins even when it is false; the name is consulted only when the row carries no
// mark.
bool IsApartment(const TAddressRow& row) {
  if (row.Apartment) return *row.Apartment;
  return LooksLikeApartmentName(row.BuildingName);
}

namespace {

// 시도 시군구 [읍면] 도로명 [지하|공중]: the road address before its number.
std::string RoadPart(const TAddressRow& row) {
  std::string text;
  Append(text, row.Sido);
  Append(text, row.Sigungu);
  Append(text, row.Eupmyeon);
  Append(text, row.RoadName);
  if (row.Level == TRoadLevel::Underground) Append(text, "지하");
  if (row.Level == TRoadLevel::Aerial) Append(text, "공중");
  return text;
}

// 시도 시군구 [읍면] 법정동 [리] [산]: the lot address before its number.
std::string LotPart(const TAddressRow& row) {
  std::string text;
  Append(text, row.Sido);
  Append(text, row.Sigungu);
  // A row whose 읍면 repeats its 법정동 prints it once; an empty 읍면 differs but Append drops it.
  if (row.Eupmyeon != row.Lot.LegalDong) Append(text, row.Eupmyeon);
  Append(text, row.Lot.LegalDong);
  Append(text, row.Lot.Ri);
  if (row.Lot.Mountain) Append(text, "산");
  return text;
}

// (10, 0, 20, 0) gives "10~20"; (10, 0, 10, 0) gives "10", with no '~'.
std::string Run(int main, int sub, int mainEnd, int subEnd) {
  std::string text = Number(main, sub);
  if (mainEnd != main || subEnd != sub) {
    text += '~';
    text += Number(mainEnd, subEnd);
  }
  return text;
}

}  // namespace

std::string RoadAddress(const TAddressRow& row) {
  std::string text = RoadPart(row);
  Append(text, Number(row.BuildingMain, row.BuildingSub));

  std::string reference;
  // With 법정동 X and apartment Y the text ends " (X, Y)"; with only one of them, " (X)" or " (Y)".
  if (LiesInDong(row)) reference = row.Lot.LegalDong;
  if (IsApartment(row) && !ApartmentName(row).empty()) {
    if (!reference.empty()) reference += ", ";
    reference += ApartmentName(row);
  }
  if (!reference.empty()) text += " (" + reference + ")";
  return text;
}

std::string LotAddress(const TAddressRow& row) {
  std::string text = LotPart(row);
  Append(text, Number(row.Lot.Main, row.Lot.Sub));
  return text;
}

// Works on a copy so the mountain flag can be cleared and 산 never appears in the area text.
std::string AreaAddress(const TAddressRow& row) {
  TAddressRow area = row;
  area.Lot.Mountain = false;
  return LotPart(area);
}

std::string RangeAddress(const TAddressRow& row) {
  // Only LotRange uses the lot numbers; every other kind is written as a road range, with 홀수 or 짝수
  // when the range says so.
  if (row.Kind == TRowKind::LotRange) {
    std::string text = LotPart(row);
    Append(text, Run(row.Lot.Main, row.Lot.Sub, row.LotMainEnd, row.LotSubEnd));
    return text;
  }
  std::string text = RoadPart(row);
  Append(text, Run(row.BuildingMain, row.BuildingSub, row.BuildingMainEnd, row.BuildingSubEnd));
  if (row.Range == TRangeKind::Odd) Append(text, "홀수");
  if (row.Range == TRangeKind::Even) Append(text, "짝수");
  return text;
}

}  // namespace postcodedb
