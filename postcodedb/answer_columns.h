#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dbengine/sql_function.h"

namespace dbengine {
class TADOConnection;
}

namespace postcodedb {

// What a row of the current database's answers describes.
enum class TAnswerKind { Building = 0, RoadRange = 1, LotRange = 2 };

// The columns every row the current database answers with carries, whatever it describes, in
// the order the composing functions take them: kind (TAnswerKind), postcode, sido, sigungu,
// eupmyeon, road, level, main, sub, main_end, sub_end, range_kind, dong, ri, mountain, lot_main,
// lot_sub, lot_main_end, lot_sub_end, name, apartment.
std::string_view AnswerRowColumns();

// The columns shown for rows of AnswerRowColumns: 우편번호 (five
// digits), 주소 (the road address, or a range's run of numbers) and 지번주소 (a building's lot
// address; for a run of a road's numbers the area it lies in when the row names one; else empty).
// They call the functions DefineAddressFunctions defines.
std::string AnswerColumns();

// road_text and lot_text, which compose 주소 and 지번주소 from the AnswerRowColumns by the rules of
// RoadAddress, LotAddress and RangeAddress.
struct TAddressFunction {
  const char* Name;
  int ArgumentCount;
  dbengine::TSqlFunction Function;
};
const std::vector<TAddressFunction>& AddressFunctions();

// Defines road_text and lot_text on the connection, which compose 주소 and 지번주소 from the
// AnswerRowColumns by the rules of RoadAddress, LotAddress and RangeAddress.
void DefineAddressFunctions(dbengine::TADOConnection& db);

}  // namespace postcodedb
