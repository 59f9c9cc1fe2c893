/*
 * Turns each address row of the current files into inserts, through statements prepared once in
 * the constructor, so the tables must exist before a RoadLoader is made. Regions, roads and areas
 * get ids from hash maps keyed by a tab-joined text built in FKey. A row is inserted the first
 * time its key is met, and later rows reuse its id. Each building and range also widens one line
 * of the ordered listing map, which the build later writes out. FCounts tallies the rows put in.
 */
#include "postcodedb/road_loader.h"

#include <algorithm>

#include "dbengine/connection.h"
#include "postcodedb/address_text.h"
#include "postcodedb/input_set.h"
#include "postcodedb/name_key.h"
#include "postcodedb/sido.h"

namespace postcodedb {
namespace {

void Prepare(dbengine::TADOCommand& command, dbengine::TADOConnection& db, const char* sql) {
  command.Connection = &db;
  command.SetCommandText(sql);
  command.Prepared = true;
}

// Runs the command with these values for its placeholders, in order.
void Run(dbengine::TADOCommand& command, std::initializer_list<dbengine::TParamValue> values) {
  int index = 0;
  for (const dbengine::TParamValue& value : values) command.Parameters[index++].Value = value;
  command.Execute();
}

// Reads the text as a decimal number, digit by digit, so leading zeros drop: "01234" gives 1234.
int PostcodeNumber(const std::string& postcode) {
  int number = 0;
  for (char c : postcode) number = number * 10 + (c - '0');
  return number;
}

// An empty text is stored as NULL, which the partial indexes and the name collection leave out.
dbengine::TParamValue TextOrNull(const std::string& text) {
  return text.empty() ? dbengine::TParamValue() : dbengine::TParamValue(text);
}

dbengine::TParamValue KeyOrNull(const std::string& text) {
  return text.empty() ? dbengine::TParamValue() : dbengine::TParamValue(NameKey(text));
}

}  // namespace

RoadLoader::RoadLoader(dbengine::TADOConnection& db) {
  Prepare(FRegion, db, "INSERT INTO region VALUES (:id, :sido, :sido_key, :sigungu, :eupmyeon)");
  Prepare(FRoad, db, "INSERT INTO road VALUES (:id, :region, :name, :name_key)");
  Prepare(FArea, db, "INSERT INTO area VALUES (:id, :region, :dong, :ri, :name_key)");
  Prepare(FBuilding, db,
          "INSERT INTO building VALUES (:id, :postcode, :road, :level, :main, :sub, :area, "
          ":mountain, :lot_main, :lot_sub, :name, :name_key, :bulk, :bulk_key, :apartment)");
  Prepare(FLot, db, "INSERT INTO lot VALUES (:building, :area, :mountain, :main, :sub)");
  Prepare(FRoadRange, db,
          "INSERT INTO road_range VALUES (NULL, :postcode, :road, :level, :main, :sub, "
          ":main_end, :sub_end, :kind)");
  Prepare(FLotRange, db,
          "INSERT INTO lot_range VALUES (NULL, :postcode, :area, :mountain, :main, :sub, "
          ":main_end, :sub_end)");
}

void RoadLoader::Add(const TAddressRow& row) {
  switch (row.Kind) {
    case TRowKind::Building:
      AddBuilding(row);
      break;
    case TRowKind::RoadRange:
      AddRoadRange(row);
      break;
    case TRowKind::LotRange:
      AddLotRange(row);
      break;
    case TRowKind::SixDigit:
      // CheckKinds refuses a six-digit input before the build starts; this stops any six-digit row
      // that still arrives.
      throw ERowRefused("a six-digit list row among the current files");
  }
}

// An id is the map's size plus one, so ids run 1, 2, 3 in first-seen order with no gaps. The cap
// is checked only for a new key, so once the map is full, known keys still resolve and only a new
// one throws. The caller must set FKey first.
std::int64_t RoadLoader::IdOf(TIds& ids, std::size_t cap, const char* what, bool& added) {
  auto found = ids.find(FKey);
  added = found == ids.end();
  if (!added) return found->second;
  if (ids.size() >= cap)
    throw ERowRefused("more than " + std::to_string(cap) + " " + what + " in one build");
  const auto id = static_cast<std::int64_t>(ids.size()) + 1;
  ids.emplace(FKey, id);
  return id;
}

std::int64_t RoadLoader::RegionId(const TAddressRow& row) {
  FKey.assign(row.Sido).append(1, '\t').append(row.Sigungu).append(1, '\t').append(row.Eupmyeon);
  bool added = false;
  const std::int64_t id = IdOf(FRegions, kMaxRegions, "regions", added);
  if (added) Run(FRegion, {id, row.Sido, SidoKey(row.Sido), row.Sigungu, row.Eupmyeon});
  return id;
}

std::int64_t RoadLoader::RoadId(std::int64_t region, const std::string& name) {
  // The key holds the region id, so one road name in two regions gets two ids and two rows.
  FKey.assign(std::to_string(region)).append(1, '\t').append(name);
  bool added = false;
  const std::int64_t id = IdOf(FRoads, kMaxRoads, "roads", added);
  if (added) Run(FRoad, {id, region, name, NameKey(name)});
  return id;
}

std::int64_t RoadLoader::AreaId(std::int64_t region, const std::string& dong,
                                const std::string& ri) {
  FKey.assign(std::to_string(region)).append(1, '\t').append(dong).append(1, '\t').append(ri);
  bool added = false;
  const std::int64_t id = IdOf(FAreas, kMaxAreas, "areas", added);
  if (added) Run(FArea, {id, region, dong, ri, NameKey(ri.empty() ? dong : ri)});
  return id;
}

// The first time a key is seen, its run is stored as given. Later rows widen it to the lowest
// start and the highest end, and the area is set only while it is still 0. Buildings 5 and 12,
// then a range from 1 to 30, for one road and postcode give Main 1, MainEnd 30 and the area of
// building 5.
void RoadLoader::List(const TListingKey& key, int main, int mainEnd, std::int64_t area) {
  auto found = FListing.find(key);
  if (found == FListing.end()) {
    if (FListing.size() >= kMaxListing)
      throw ERowRefused("more than " + std::to_string(kMaxListing) +
                        " postcode areas in one build");
    FListing.emplace(key, TListingRun{main, mainEnd, area});
    return;
  }
  TListingRun& run = found->second;
  run.Main = std::min(run.Main, main);
  run.MainEnd = std::max(run.MainEnd, mainEnd);
  if (run.Area == 0) run.Area = area;
}

void RoadLoader::AddBuilding(const TAddressRow& row) {
  const std::int64_t region = RegionId(row);
  const std::int64_t road = RoadId(region, row.RoadName);
  const std::int64_t area = AreaId(region, row.Lot.LegalDong, row.Lot.Ri);
  // A building without its own name takes its registered name; when both are empty, NULL is
  // stored.
  const std::string& name =
      row.BuildingName.empty() ? row.RegisteredBuildingName : row.BuildingName;
  // The counter is raised before use, so building ids start at 1 and always equal the count so
  // far.
  const auto id = static_cast<std::int64_t>(++FCounts.Buildings);
  const int postcode = PostcodeNumber(row.Postcode);
  List({postcode, TAnswerKind::RoadRange, road}, row.BuildingMain, row.BuildingMain, area);
  Run(FBuilding,
      {id, postcode, road, static_cast<int>(row.Level), row.BuildingMain, row.BuildingSub, area,
       row.Lot.Mountain, row.Lot.Main, row.Lot.Sub, TextOrNull(name), KeyOrNull(name),
       TextOrNull(row.BulkDeliveryName), KeyOrNull(row.BulkDeliveryName), IsApartment(row)});
  for (const TLot& lot : row.RelatedLots) {
    // Each further lot may name its own dong and ri, so it gets its own area id, which is added if
    // new.
    Run(FLot, {id, AreaId(region, lot.LegalDong, lot.Ri), lot.Mountain, lot.Main, lot.Sub});
    ++FCounts.RelatedLots;
  }
}

void RoadLoader::AddRoadRange(const TAddressRow& row) {
  const std::int64_t road = RoadId(RegionId(row), row.RoadName);
  const int postcode = PostcodeNumber(row.Postcode);
  // A range passes area 0, so a road line's area comes only from its buildings.
  List({postcode, TAnswerKind::RoadRange, road}, row.BuildingMain, row.BuildingMainEnd, 0);
  Run(FRoadRange, {postcode, road, static_cast<int>(row.Level), row.BuildingMain, row.BuildingSub,
                   row.BuildingMainEnd, row.BuildingSubEnd, static_cast<int>(row.Range)});
  ++FCounts.RoadRanges;
}

void RoadLoader::AddLotRange(const TAddressRow& row) {
  const std::int64_t area = AreaId(RegionId(row), row.Lot.LegalDong, row.Lot.Ri);
  const int postcode = PostcodeNumber(row.Postcode);
  // For a lot range, the place and the area are the same id.
  List({postcode, TAnswerKind::LotRange, area}, row.Lot.Main, row.LotMainEnd, area);
  Run(FLotRange,
      {postcode, area, row.Lot.Mountain, row.Lot.Main, row.Lot.Sub, row.LotMainEnd, row.LotSubEnd});
  ++FCounts.LotRanges;
}

}  // namespace postcodedb
