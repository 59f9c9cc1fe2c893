/*
 * Lets SQL queries compose address text: two SQL functions take the fixed list of answer columns
 * as arguments, rebuild a TAddressRow from them by position, and hand it to the address_text
 * composers. The enum's order must match kColumns, since RowOf reads each argument by its enum
 * index and kColumnCount is the argument count each function is defined with. AnswerColumns writes
 * the select list calling those functions, so DefineAddressFunctions must have run on the
 * connection before such a query.
 */
#include "postcodedb/answer_columns.h"

#include "dbengine/connection.h"
#include "postcodedb/address_row.h"
#include "postcodedb/address_text.h"

namespace postcodedb {
namespace {

// Argument positions of the names in kColumns; a new column goes into both at the same place,
// before kColumnCount.
enum {
  kKind,
  kPostcode,
  kSido,
  kSigungu,
  kEupmyeon,
  kRoad,
  kLevel,
  kMain,
  kSub,
  kMainEnd,
  kSubEnd,
  kRangeKind,
  kDong,
  kRi,
  kMountain,
  kLotMain,
  kLotSub,
  kLotMainEnd,
  kLotSubEnd,
  kName,
  kApartment,
  kColumnCount
};

// Passed whole as the argument list of both functions, so this order decides which index each
// value arrives at.
constexpr std::string_view kColumns =
    "kind, postcode, sido, sigungu, eupmyeon, road, level, main, sub, main_end, sub_end, "
    "range_kind, dong, ri, mountain, lot_main, lot_sub, lot_main_end, lot_sub_end, name, "
    "apartment";

int Int(const dbengine::TFunctionArguments& a, int column) {
  return static_cast<int>(a.Integer(column));
}

TAddressRow RowOf(const dbengine::TFunctionArguments& a) {
  TAddressRow row;
  // A kind value other than the three leaves row.Kind as TAddressRow starts it.
  switch (static_cast<TAnswerKind>(a.Integer(kKind))) {
    case TAnswerKind::Building:
      row.Kind = TRowKind::Building;
      break;
    case TAnswerKind::RoadRange:
      row.Kind = TRowKind::RoadRange;
      break;
    case TAnswerKind::LotRange:
      row.Kind = TRowKind::LotRange;
      break;
  }
  row.Sido = a.Text(kSido);
  row.Sigungu = a.Text(kSigungu);
  row.Eupmyeon = a.Text(kEupmyeon);
  row.RoadName = a.Text(kRoad);
  row.Level = static_cast<TRoadLevel>(Int(a, kLevel));
  row.BuildingMain = Int(a, kMain);
  row.BuildingSub = Int(a, kSub);
  row.BuildingMainEnd = Int(a, kMainEnd);
  row.BuildingSubEnd = Int(a, kSubEnd);
  row.Range = static_cast<TRangeKind>(Int(a, kRangeKind));
  row.Lot.LegalDong = a.Text(kDong);
  row.Lot.Ri = a.Text(kRi);
  row.Lot.Mountain = a.Integer(kMountain) != 0;
  row.Lot.Main = Int(a, kLotMain);
  row.Lot.Sub = Int(a, kLotSub);
  row.LotMainEnd = Int(a, kLotMainEnd);
  row.LotSubEnd = Int(a, kLotSubEnd);
  row.BuildingName = a.Text(kName);
  // Settled when the database was built, from the ministry's mark or the name.
  row.Apartment = a.Integer(kApartment) != 0;
  return row;
}

}  // namespace

std::string_view AnswerRowColumns() {
  return kColumns;
}

std::string AnswerColumns() {
  const std::string arguments(kColumns);
  // %05d pads the postcode with leading zeros to five digits: 6236 shows as "06236".
  return "printf('%05d', postcode) AS 우편번호, road_text(" + arguments + ") AS 주소, lot_text(" +
         arguments + ") AS 지번주소";
}

const std::vector<TAddressFunction>& AddressFunctions() {
  // Built once, on the first call; the lambdas capture nothing.
  static const std::vector<TAddressFunction> functions = {
      {"road_text", kColumnCount,
       [](const dbengine::TFunctionArguments& a) {
         // A Building row gets its full road address; both range kinds go to RangeAddress, which
         // tells them apart.
         const TAddressRow row = RowOf(a);
         return dbengine::TParamValue(row.Kind == TRowKind::Building ? RoadAddress(row)
                                                                     : RangeAddress(row));
       }},
      {"lot_text", kColumnCount,
       [](const dbengine::TFunctionArguments& a) {
         const TAddressRow row = RowOf(a);
         if (row.Kind == TRowKind::Building) return dbengine::TParamValue(LotAddress(row));
         // A run of a road's numbers may know the area it lies in; a lot range is shown whole as
         // 주소.
         if (row.Kind == TRowKind::RoadRange && !row.Lot.LegalDong.empty())
           return dbengine::TParamValue(AreaAddress(row));
         // Empty for a lot range and for a road range with no 법정동.
         return dbengine::TParamValue("");
       }},
  };
  return functions;
}

void DefineAddressFunctions(dbengine::TADOConnection& db) {
  // Each function is registered with kColumnCount arguments, matching the column list
  // AnswerColumns passes.
  for (const TAddressFunction& function : AddressFunctions())
    db.DefineFunction(function.Name, function.ArgumentCount, function.Function);
}

}  // namespace postcodedb
