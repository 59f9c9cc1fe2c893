#include "postcodedb/road_search.h"

#include <map>
#include <vector>

#include "dbengine/connection.h"
#include "dbengine/query.h"
#include "dbengine/value_text.h"
#include "postcodedb/answer_columns.h"
#include "postcodedb/name_key.h"
#include "postcodedb/query.h"
#include "postcodedb/road_schema.h"

namespace postcodedb {
namespace {

// A building's row in AnswerRowColumns, from b (the building), r (its road), rg (its region) and
// a (the area of its lot).
constexpr std::string_view kBuilding =
    "SELECT 0 AS kind, b.postcode, rg.sido, rg.sigungu, rg.eupmyeon, r.name AS road, b.level, "
    "b.main, b.sub, b.main AS main_end, b.sub AS sub_end, 0 AS range_kind, a.dong, a.ri, "
    "b.mountain, b.lot_main, b.lot_sub, b.lot_main AS lot_main_end, b.lot_sub AS lot_sub_end, "
    "b.name, b.apartment";
constexpr std::string_view kFromRoad =
    " FROM road r CROSS JOIN region rg ON rg.id = r.region_id "
    "CROSS JOIN building b ON b.road_id = r.id CROSS JOIN area a ON a.id = b.area_id";
constexpr std::string_view kFromArea =
    " FROM area a CROSS JOIN region rg ON rg.id = a.region_id "
    "CROSS JOIN building b ON b.area_id = a.id CROSS JOIN road r ON r.id = b.road_id";
constexpr std::string_view kFromBuilding =
    " FROM building b CROSS JOIN road r ON r.id = b.road_id "
    "CROSS JOIN region rg ON rg.id = r.region_id CROSS JOIN area a ON a.id = b.area_id";

// A road range's row from x (the range), r and rg: `numbers` gives main, sub, main_end, sub_end
// and range_kind, `from` joins the three.
std::string RoadRangeRow(std::string_view numbers, std::string_view from) {
  return "SELECT 1 AS kind, x.postcode, rg.sido, rg.sigungu, rg.eupmyeon, r.name AS road, "
         "x.level, " +
         std::string(numbers) +
         ", '' AS dong, '' AS ri, 0 AS mountain, 0 AS lot_main, 0 AS lot_sub, "
         "0 AS lot_main_end, 0 AS lot_sub_end, NULL AS name, 0 AS apartment" +
         std::string(from);
}

// A lot range's row from x (the range), a and rg: `numbers` gives mountain, lot_main, lot_sub,
// lot_main_end and lot_sub_end, `from` joins the three.
std::string LotRangeRow(std::string_view numbers, std::string_view from) {
  return "SELECT 2 AS kind, x.postcode, rg.sido, rg.sigungu, rg.eupmyeon, '' AS road, "
         "0 AS level, 0 AS main, 0 AS sub, 0 AS main_end, 0 AS sub_end, 0 AS range_kind, "
         "a.dong, a.ri, " +
         std::string(numbers) + ", NULL AS name, 0 AS apartment" + std::string(from);
}

// The ranges of a road or an area, found by its name; and the ranges of a postcode.
constexpr std::string_view kRoadRanges =
    " FROM road r CROSS JOIN region rg ON rg.id = r.region_id "
    "CROSS JOIN road_range x ON x.road_id = r.id";
constexpr std::string_view kLotRanges =
    " FROM area a CROSS JOIN region rg ON rg.id = a.region_id "
    "CROSS JOIN lot_range x ON x.area_id = a.id";
constexpr std::string_view kPostcodeRoadRanges =
    " FROM road_range x CROSS JOIN road r ON r.id = x.road_id "
    "CROSS JOIN region rg ON rg.id = r.region_id";
constexpr std::string_view kPostcodeLotRanges =
    " FROM lot_range x CROSS JOIN area a ON a.id = x.area_id "
    "CROSS JOIN region rg ON rg.id = a.region_id";

constexpr std::string_view kRoadSpan = "x.main, x.sub, x.main_end, x.sub_end, x.kind AS range_kind";
constexpr std::string_view kRoadNumber =
    ":main AS main, :sub0 AS sub, :main AS main_end, :sub0 AS sub_end, 0 AS range_kind";
constexpr std::string_view kLotSpan =
    "x.mountain, x.main AS lot_main, x.sub AS lot_sub, x.main_end AS lot_main_end, "
    "x.sub_end AS lot_sub_end";
constexpr std::string_view kLotNumber =
    "x.mountain, :main AS lot_main, :sub0 AS lot_sub, :main AS lot_main_end, "
    ":sub0 AS lot_sub_end";

// The number typed lies in range x: between its bounds, and of its kind (odd, even, or any).
std::string InRange(bool sub, bool kinds) {
  std::string condition = " AND x.main <= :main AND x.main_end >= :main";
  if (sub)
    condition +=
        " AND (x.main < :main OR x.sub <= :sub) AND (x.main_end > :main OR x.sub_end >= :sub)";
  if (kinds) condition += " AND (x.kind IN (0, 3) OR x.kind = 2 - :main % 2)";
  return condition;
}

class SearchStatement {
 public:
  explicit SearchStatement(const TQuery& query) : FQuery(query) {
    Value("name", query.Name);
    if (query.Number) {
      Value("main", query.Number->Main);
      if (query.Number->Sub) Value("sub", *query.Number->Sub);
      Value("sub0", query.Number->Sub.value_or(0));
    }
    ReadRegion();
  }

  void Value(const std::string& name, dbengine::TParamValue value) {
    FValues[name] = std::move(value);
  }
  bool HasNumber() const { return FQuery.Number.has_value(); }
  bool HasSub() const { return FQuery.Number && FQuery.Number->Sub; }
  const std::string& Region() const { return FRegion; }

  // A tier of answers, after those of the tiers before it.
  void Tier(const std::string& arm) { FTiers.push_back(Limited(arm)); }
  // One tier of arms whose answers may overlap, each answer once.
  void MergedTier(const std::vector<std::string>& arms) {
    std::string tier = "SELECT * FROM (";
    for (std::size_t i = 0; i < arms.size(); ++i)
      tier += (i > 0 ? " UNION " : "") + Limited(arms[i]);
    FTiers.push_back(tier + ")");
  }

  void Set(dbengine::TADOQuery& query) const {
    std::string sql = "SELECT " + AnswerColumns() + " FROM (";
    for (std::size_t i = 0; i < FTiers.size(); ++i) sql += (i > 0 ? " UNION ALL " : "") + FTiers[i];
    sql += ") LIMIT " + std::to_string(kMaxAnswers);
    query.SQL.Clear();
    query.SQL.Add(sql);
    for (int i = 0; i < query.Parameters.Count(); ++i)
      query.Parameters[i].Value = FValues.at(query.Parameters[i].Name);
  }

 private:
  static std::string Limited(const std::string& arm) {
    return "SELECT * FROM (" + arm + " LIMIT " + std::to_string(kMaxAnswers) + ")";
  }

  // The leading 시도, 시군구 and 읍면 as conditions on rg.
  void ReadRegion() {
    if (!FQuery.SidoKey.empty()) {
      FRegion += " AND rg.sido_key = :sido";
      Value("sido", FQuery.SidoKey);
    }
    for (std::size_t i = 0; i < FQuery.Sigungu.size(); ++i) {
      const std::string name = "sigungu" + std::to_string(i + 1);
      // A word of the 시군구: 분당구 narrows to 성남시 분당구.
      FRegion += " AND instr(' ' || rg.sigungu || ' ', ' ' || :" + name + " || ' ') > 0";
      Value(name, FQuery.Sigungu[i]);
    }
    if (!FQuery.Eupmyeon.empty()) {
      FRegion += " AND rg.eupmyeon = :eupmyeon";
      Value("eupmyeon", FQuery.Eupmyeon);
    }
  }

  const TQuery& FQuery;
  std::string FRegion;
  std::vector<std::string> FTiers;
  std::map<std::string, dbengine::TParamValue> FValues;
};

// The road and building number; the ranges covering the number on a road without that building.
void RoadTiers(SearchStatement& s, const TQuery& q) {
  const std::string road = " WHERE r.name_key = :name" + s.Region();
  if (!s.HasNumber()) {
    s.Tier(std::string(kBuilding) + std::string(kFromRoad) + road +
           " ORDER BY r.id, b.main, b.sub");
    s.Tier(RoadRangeRow(kRoadSpan, kRoadRanges) + road +
           " AND NOT EXISTS (SELECT 1 FROM building e WHERE e.road_id = r.id) "
           "ORDER BY r.id, x.main, x.sub");
    return;
  }
  const std::string level = q.Underground ? " AND b.level = 1" : "";
  s.Tier(std::string(kBuilding) + std::string(kFromRoad) + road + " AND b.main = :main" + level +
         " ORDER BY " + (s.HasSub() ? "b.sub <> :sub, " : "") + "b.level, r.id, b.sub");
  s.Tier(RoadRangeRow(kRoadNumber, kRoadRanges) + road + InRange(s.HasSub(), true) +
         (q.Underground ? " AND x.level = 1" : "") +
         " AND NOT EXISTS (SELECT 1 FROM building e WHERE e.road_id = r.id AND e.main = :main) "
         "ORDER BY x.level, r.id");
}

// The 동/리 and lot number, a building's further lots, and the ranges covering the number in an
// area without a building on that lot.
void AreaTiers(SearchStatement& s, const TQuery& q) {
  const std::string area = " WHERE a.name_key = :name" + s.Region();
  if (!s.HasNumber()) {
    s.Tier(std::string(kBuilding) + std::string(kFromArea) + area +
           " ORDER BY a.id, b.lot_main, b.lot_sub");
    s.Tier(LotRangeRow(kLotSpan, kLotRanges) + area +
           " AND NOT EXISTS (SELECT 1 FROM building e WHERE e.area_id = a.id) "
           "ORDER BY a.id, x.mountain, x.main, x.sub");
    return;
  }
  const std::string sub = s.HasSub() ? "b.lot_sub <> :sub, " : "";
  s.Tier(std::string(kBuilding) + std::string(kFromArea) + area + " AND b.lot_main = :main" +
         (q.Mountain ? " AND b.mountain = 1" : "") + " ORDER BY " + sub +
         "b.mountain, a.id, b.lot_sub");
  // The further lots: la is the lot's area, a the building's own.
  s.Tier(std::string(kBuilding) +
         " FROM area la CROSS JOIN region rg ON rg.id = la.region_id "
         "CROSS JOIN lot l ON l.area_id = la.id AND l.main = :main "
         "CROSS JOIN building b ON b.id = l.building_id CROSS JOIN road r ON r.id = b.road_id "
         "CROSS JOIN area a ON a.id = b.area_id WHERE la.name_key = :name" +
         s.Region() + (q.Mountain ? " AND l.mountain = 1" : "") +
         " AND NOT (b.area_id = la.id AND b.lot_main = :main) GROUP BY b.id ORDER BY min(" +
         (s.HasSub() ? "(l.sub <> :sub) * 2 + " : "") + "l.mountain), b.id");
  s.Tier(LotRangeRow(kLotNumber, kLotRanges) + area + InRange(s.HasSub(), false) +
         (q.Mountain ? " AND x.mountain = 1" : "") +
         " AND NOT EXISTS (SELECT 1 FROM building e WHERE e.area_id = a.id AND "
         "e.lot_main = :main) ORDER BY x.mountain, a.id");
}

// A building's name, then a bulk-delivery name (a post-office box is one of these).
void NameTiers(SearchStatement& s) {
  const std::string from = std::string(kBuilding) + std::string(kFromBuilding);
  s.Tier(from + " WHERE b.name_key = :name" + s.Region());
  s.Tier(from + " WHERE b.bulk_key = :name AND b.name_key IS NOT :name" + s.Region());
}

// The buildings of a postcode; where none has it, the ranges that have.
void PostcodeTiers(SearchStatement& s, const TQuery& q) {
  s.Value("postcode", std::stoi(q.Postcode));
  const std::string none =
      " AND NOT EXISTS (SELECT 1 FROM building e WHERE e.postcode = :postcode)";
  s.Tier(std::string(kBuilding) + std::string(kFromBuilding) + " WHERE b.postcode = :postcode" +
         s.Region() + " ORDER BY r.name, b.main, b.sub");
  s.Tier(RoadRangeRow(kRoadSpan, kPostcodeRoadRanges) + " WHERE x.postcode = :postcode" +
         s.Region() + none + " ORDER BY r.name, x.main, x.sub");
  s.Tier(LotRangeRow(kLotSpan, kPostcodeLotRanges) + " WHERE x.postcode = :postcode" + s.Region() +
         none + " ORDER BY a.dong, a.ri, x.mountain, x.main, x.sub");
}

// Only a 시도, 시군구 or 읍면: its buildings, road by road.
void RegionTier(SearchStatement& s) {
  s.Tier(std::string(kBuilding) +
         " FROM region rg CROSS JOIN road r ON r.region_id = rg.id "
         "CROSS JOIN building b ON b.road_id = r.id CROSS JOIN area a ON a.id = b.area_id "
         "WHERE 1" +
         s.Region() + " ORDER BY r.id, b.main, b.sub");
}

// The keys of every name holding what was typed: by the trigram index from three characters on;
// shorter texts as the start or the end of a name, since a scan of every name would be slow.
std::string PartialKeys(SearchStatement& s, const std::string& name) {
  if (dbengine::CharacterCount(name) >= 3) {
    s.Value("contains", "%" + name + "%");
    return "SELECT key FROM name_trigram WHERE key LIKE :contains";
  }
  s.Value("lo", name);
  s.Value("hi", NextKey(name));
  const std::string reversed = ReversedKey(name);
  s.Value("rlo", reversed);
  s.Value("rhi", NextKey(reversed));
  return "SELECT key FROM name WHERE key >= :lo AND key < :hi "
         "UNION SELECT key FROM name WHERE rkey >= :rlo AND rkey < :rhi";
}

// Roads, areas and buildings whose names hold what was typed, leaving out what the exact tiers
// gave. A number typed after a road's name applies to the roads, after an area's to the areas.
void PartialTier(SearchStatement& s, const TQuery& q) {
  const std::string keys = PartialKeys(s, q.Name);
  std::string exact;
  switch (q.Kind) {
    case TQueryKind::Road:
      exact = "r.name_key IS :name";
      break;
    case TQueryKind::Area:
      exact = "a.name_key IS :name";
      break;
    default:
      exact = "b.name_key IS :name OR b.bulk_key IS :name";
      break;
  }
  const std::string rest = s.Region() + " AND NOT (" + exact + ")";
  const bool roadNumber = q.Kind == TQueryKind::Road && s.HasNumber();
  const bool lotNumber = q.Kind == TQueryKind::Area && s.HasNumber();
  std::vector<std::string> arms;
  if (!lotNumber) {
    arms.push_back(std::string(kBuilding) + std::string(kFromRoad) + " WHERE r.name_key IN (" +
                   keys + ")" + (roadNumber ? " AND b.main = :main" : "") + rest);
  }
  if (!roadNumber) {
    arms.push_back(std::string(kBuilding) + std::string(kFromArea) + " WHERE a.name_key IN (" +
                   keys + ")" + (lotNumber ? " AND b.lot_main = :main" : "") + rest);
  }
  if (!s.HasNumber()) {
    const std::string from = std::string(kBuilding) + std::string(kFromBuilding);
    arms.push_back(from + " WHERE b.name_key IN (" + keys + ")" + rest);
    arms.push_back(from + " WHERE b.bulk_key IN (" + keys + ")" + rest);
  }
  s.MergedTier(arms);
}

}  // namespace

bool IsRoadDatabase(dbengine::TADOConnection& db) {
  try {
    dbengine::TADOQuery format;
    format.Connection = &db;
    format.SQL.Add("SELECT value FROM about WHERE name = 'format'");
    format.Open();
    return !format.IsEmpty() && format.Fields(0).AsString() == kRoadDatabaseFormat;
  } catch (const std::exception&) {
    return false;
  }
}

void PrepareRoadSearch(dbengine::TADOConnection& db) {
  DefineAddressFunctions(db);
}

bool SetRoadSearch(dbengine::TADOQuery& query, std::string_view text) {
  const TQuery q = ParseQuery(text);
  SearchStatement s(q);
  switch (q.Kind) {
    case TQueryKind::Empty:
      return false;
    case TQueryKind::Region:
      RegionTier(s);
      break;
    case TQueryKind::Postcode:
      PostcodeTiers(s, q);
      break;
    case TQueryKind::Road:
      RoadTiers(s, q);
      PartialTier(s, q);
      break;
    case TQueryKind::Area:
      AreaTiers(s, q);
      PartialTier(s, q);
      break;
    case TQueryKind::Building:
    case TQueryKind::PoBox:
      NameTiers(s);
      PartialTier(s, q);
      break;
  }
  s.Set(query);
  return true;
}

}  // namespace postcodedb
